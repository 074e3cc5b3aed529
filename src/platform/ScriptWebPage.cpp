/*
 * Runs a page's scripts in a JavaScriptCore context of its own and passes what they do to a
 * delegate. A load queues a task that replaces the context, tells the delegate and asks the reader
 * for the scripts, whose answer leads to runScripts. The working state sits in a shared Engine,
 * which queued tasks, timers and the context's global object reach through weak pointers. The
 * steps of a load compare the generation they were given with the current one, so that a newer
 * load or a close ends them. Code that runs script holds the Engine meanwhile, since a script may
 * lead to the page's destruction.
 */
#include "platform/ScriptWebPage.h"

#include <JavaScriptCore/JavaScript.h>

#include <cmath>
#include <map>
#include <vector>

namespace platform {

namespace {

const int64 NANOSECONDS_PER_MILLISECOND = 1000000;

bool isHighSurrogate(JSChar unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(JSChar unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The text with each surrogate that has no partner made U+FFFD; null when it has none such.
JSStringRef withLoneSurrogatesReplaced(JSStringRef text) {
    const JSChar* const units = JSStringGetCharactersPtr(text);
    const std::size_t count = JSStringGetLength(text);
    std::vector<JSChar> replaced;
    for (std::size_t i = 0; i < count; ++i) {
        // A pair is judged as a whole and then skipped, so its low half is not taken for a lone
        // one. With D83D DE00 D83D, the first two units pass and the third becomes U+FFFD.
        const bool pairs = i + 1 < count && isHighSurrogate(units[i]) && isLowSurrogate(units[i + 1]);
        if (pairs) {
            ++i;
        } else if (isHighSurrogate(units[i]) || isLowSurrogate(units[i])) {
            // The copy is made at the first lone surrogate, so text without one costs no
            // allocation. One unit replaces one unit, so the indexes in both stay equal.
            if (replaced.empty()) {
                replaced.assign(units, units + count);
            }
            replaced[i] = 0xFFFD;
        }
    }
    return replaced.empty() ? nullptr : JSStringCreateWithCharacters(replaced.data(), replaced.size());
}

// The text as UTF-8. The engine's conversion stops at a surrogate without its partner, which a page's script
// can make: such a surrogate becomes U+FFFD and the rest of the text is kept. Zero characters are kept too.
std::string toUTF8(JSStringRef text) {
    if (text == nullptr) {
        return std::string();
    }
    JSStringRef const whole = withLoneSurrogatesReplaced(text);
    JSStringRef const convertible = whole != nullptr ? whole : text;
    // The maximum size counts the terminating zero, so the buffer has at least one byte and
    // &buffer[0] is valid for empty text too.
    std::string buffer(JSStringGetMaximumUTF8CStringSize(convertible), '\0');
    const std::size_t written = JSStringGetUTF8CString(convertible, &buffer[0], buffer.size());
    // The count written includes the terminating zero, which the string must not keep: "abc"
    // writes 4 and leaves 3. Cutting by count rather than at the first zero is what keeps zero
    // characters inside the text.
    buffer.resize(written > 0 ? written - 1 : 0);
    if (whole != nullptr) {
        JSStringRelease(whole);
    }
    return buffer;
}

// The value's string conversion; empty when the conversion throws.
std::string toUTF8(JSContextRef context, JSValueRef value) {
    JSValueRef exception = nullptr;
    // This can run the page's own code, such as an object's toString, which may throw; the
    // exception is dropped here and not reported.
    JSStringRef text = JSValueToStringCopy(context, value, &exception);
    if (text == nullptr) {
        return std::string();
    }
    std::string converted = toUTF8(text);
    JSStringRelease(text);
    return converted;
}

// Null when reading the property throws, as a getter may; callers must test for it before using
// the value.
JSValueRef readProperty(JSContextRef context, JSObjectRef object, const char* name) {
    JSStringRef key = JSStringCreateWithUTF8CString(name);
    JSValueRef exception = nullptr;
    const JSValueRef value = JSObjectGetProperty(context, object, key, &exception);
    JSStringRelease(key);
    return exception == nullptr ? value : nullptr;
}

void writeProperty(JSContextRef context, JSObjectRef object, const char* name, JSValueRef value) {
    JSStringRef key = JSStringCreateWithUTF8CString(name);
    // Not enumerable, so a script that loops over window's properties does not meet the ones added
    // here.
    JSObjectSetProperty(context, object, key, value, kJSPropertyAttributeDontEnum, nullptr);
    JSStringRelease(key);
}

void addFunction(JSContextRef context, JSObjectRef object, const char* name, JSObjectCallAsFunctionCallback callback) {
    JSStringRef key = JSStringCreateWithUTF8CString(name);
    writeProperty(context, object, name, JSObjectMakeFunctionWithCallback(context, key, callback));
    JSStringRelease(key);
}

} // namespace

// Everything the engine's callbacks and the loop's tasks reach: they hold it
// weakly, so a task that runs after the page is gone does nothing.
struct ScriptWebPage::Engine {
    Engine(MainLoop& loop, Delegate& delegate) : loop(loop), delegate(&delegate) {}

    // The order matters: cancelling the timers unprotects their functions, which needs the
    // context, and the context goes before the group it was made in.
    ~Engine() {
        cancelTimers();
        JSGlobalContextRelease(context);
        JSContextGroupRelease(group);
    }

    // A blank page: a new global context whose global object is window, with
    // alert, console and the timers. The last page's context and timers go.
    void createContext(const std::shared_ptr<Engine>& self) {
        // Must come before the old context is released, because the timers' functions belong to
        // it.
        cancelTimers();
        if (context != nullptr) {
            JSGlobalContextRelease(context);
        }
        // The global object gets a class of its own because JavaScriptCore keeps private data only
        // on objects of such classes, and the callbacks find their Engine through that data.
        JSClassDefinition definition = kJSClassDefinitionEmpty;
        definition.className = "Window";
        definition.finalize = &Engine::finalizeGlobal;
        JSClassRef windowClass = JSClassCreate(&definition);
        context = JSGlobalContextCreateInGroup(group, windowClass);
        JSClassRelease(windowClass);

        const JSObjectRef window = JSContextGetGlobalObject(context);
        // Weak, because the Engine owns the context and a shared pointer here would keep both
        // alive in a circle. The global object owns this allocation, and finalizeGlobal deletes
        // it.
        JSObjectSetPrivate(window, new std::weak_ptr<Engine>(self));
        writeProperty(context, window, "window", window);
        addFunction(context, window, "alert", &Engine::alert);
        addFunction(context, window, "setTimeout", &Engine::setTimeout);
        addFunction(context, window, "clearTimeout", &Engine::clearTimeout);
        const JSObjectRef console = JSObjectMake(context, nullptr, nullptr);
        // The number is the level the delegate gets: debug 0, log and info 1, warn 2, error 3.
        addFunction(context, console, "debug", &Engine::console<0>);
        addFunction(context, console, "log", &Engine::console<1>);
        addFunction(context, console, "info", &Engine::console<1>);
        addFunction(context, console, "warn", &Engine::console<2>);
        addFunction(context, console, "error", &Engine::console<3>);
        writeProperty(context, window, "console", console);
    }

    bool isOpen() const { return delegate != nullptr; }

    void reportException(JSValueRef exception, const std::string& file) {
        if (exception == nullptr || !isOpen()) {
            return;
        }
        std::string message = toUTF8(context, exception);
        int32 line = 0;
        std::string source = file;
        if (JSValueIsObject(context, exception)) {
            const JSObjectRef object = JSValueToObject(context, exception, nullptr);
            const JSValueRef lineValue = readProperty(context, object, "line");
            if (lineValue != nullptr && JSValueIsNumber(context, lineValue)) {
                line = static_cast<int32>(JSValueToNumber(context, lineValue, nullptr));
            }
            const JSValueRef sourceValue = readProperty(context, object, "sourceURL");
            if (sourceValue != nullptr && JSValueIsString(context, sourceValue)) {
                source = toUTF8(context, sourceValue);
            }
        }
        delegate->pageScriptException(message, line, source);
    }

    // Runs script under file's name; answers its value, null for an exception (reported).
    JSValueRef run(const std::string& script, const std::string& file) {
        JSStringRef text = JSStringCreateWithUTF8CString(script.c_str());
        JSStringRef source = file.empty() ? nullptr : JSStringCreateWithUTF8CString(file.c_str());
        JSValueRef exception = nullptr;
        // The null object makes window the script's this, and the 1 makes reported lines count
        // from one.
        const JSValueRef value = JSEvaluateScript(context, text, nullptr, source, 1, &exception);
        JSStringRelease(text);
        if (source != nullptr) {
            JSStringRelease(source);
        }
        reportException(exception, file);
        return exception == nullptr ? value : nullptr;
    }

    // Cancels the loop's timers and lets their functions be collected. It must run while the
    // context that set them still exists.
    void cancelTimers() {
        for (const auto& timer : timers) {
            loop.cancelTimer(timer.first);
            JSValueUnprotect(context, timer.second);
        }
        timers.clear();
    }

    void fireTimer(MainLoop::TimerId id) {
        // The entry may be gone already; then there is nothing to call.
        const auto found = timers.find(id);
        if (found == timers.end()) {
            return;
        }
        const JSObjectRef function = found->second;
        // Taken out before the call, so the running timer no longer counts as pending, and a
        // clearTimeout of its own id or a close from inside the function finds no entry and cannot
        // unprotect it a second time. The protection itself lasts until after the call and the
        // report.
        timers.erase(found);
        JSValueRef exception = nullptr;
        JSObjectCallAsFunction(context, function, nullptr, 0, nullptr, &exception);
        reportException(exception, std::string());
        JSValueUnprotect(context, function);
    }

    // The Engine behind a callback's context, or null once it is being destroyed. The pointer
    // returned owns nothing: it stays valid because evaluate, the timer task and the reader's
    // callback hold a shared pointer while script runs.
    static Engine* of(JSContextRef context) {
        return static_cast<std::weak_ptr<Engine>*>(JSObjectGetPrivate(JSContextGetGlobalObject(context)))->lock().get();
    }

    static JSValueRef alert(JSContextRef context, JSObjectRef, JSObjectRef, size_t count, const JSValueRef arguments[],
                            JSValueRef*) {
        Engine* engine = of(context);
        if (engine != nullptr && engine->isOpen()) {
            // The engine's frames are below: whatever the delegate does, nothing unwinds through them.
            try {
                engine->delegate->pageAlert(count > 0 ? toUTF8(context, arguments[0]) : std::string());
            } catch (...) {
            }
        }
        return JSValueMakeUndefined(context);
    }

    // Joins the arguments' texts with single spaces, so console.log("a", 1) gives the line "a 1";
    // without arguments the line is empty.
    template <int32 level>
    static JSValueRef console(JSContextRef context, JSObjectRef, JSObjectRef, size_t count,
                              const JSValueRef arguments[], JSValueRef*) {
        Engine* engine = of(context);
        if (engine != nullptr && engine->isOpen()) {
            std::string line;
            for (size_t index = 0; index < count; ++index) {
                line += (index > 0 ? " " : "") + toUTF8(context, arguments[index]);
            }
            engine->delegate->pageConsoleMessage(level, line);
        }
        return JSValueMakeUndefined(context);
    }

    // Answers the loop's timer id as the script's handle, or 0 when nothing was scheduled: a
    // closed page, a missing first argument or one that is not a function. Source text as the
    // first argument is refused too.
    static JSValueRef setTimeout(JSContextRef context, JSObjectRef, JSObjectRef, size_t count,
                                 const JSValueRef arguments[], JSValueRef*) {
        Engine* engine = of(context);
        if (engine == nullptr || !engine->isOpen() || count == 0 || !JSValueIsObject(context, arguments[0])) {
            return JSValueMakeNumber(context, 0);
        }
        const JSObjectRef function = JSValueToObject(context, arguments[0], nullptr);
        if (!JSObjectIsFunction(context, function)) {
            return JSValueMakeNumber(context, 0);
        }
        double delay = count > 1 ? JSValueToNumber(context, arguments[1], nullptr) : 0;
        // Written as a negation so that NaN, from a missing or non-numeric delay, becomes 0 along
        // with the negative numbers.
        if (!(delay > 0)) {
            delay = 0;
        }
        // Keeps the nanoseconds within 64 bits: 1e12 ms times 1000000 is 1e18, below the limit of
        // about 9.2e18. Infinity ends up here as well. The later cast drops fractions, so 16.7 ms
        // becomes 16000000 ns.
        delay = std::fmin(delay, 1e12);
        const std::weak_ptr<Engine> weak =
            *static_cast<std::weak_ptr<Engine>*>(JSObjectGetPrivate(JSContextGetGlobalObject(context)));
        // The id is known only after addTimer returns, yet the task needs it; the shared cell is
        // filled by then and read when the timer fires.
        auto id = std::make_shared<MainLoop::TimerId>(0);
        *id = engine->loop.addTimer(static_cast<int64>(delay) * NANOSECONDS_PER_MILLISECOND, [weak, id]() {
            if (const std::shared_ptr<Engine> alive = weak.lock()) {
                alive->fireTimer(*id);
            }
        });
        if (*id == 0) {
            return JSValueMakeNumber(context, 0);
        }
        // The map is not visible to the garbage collector, so the function is protected for as
        // long as its entry lives. Code that removes the entry must unprotect it once.
        JSValueProtect(context, function);
        engine->timers[*id] = function;
        return JSValueMakeNumber(context, static_cast<double>(*id));
    }

    static JSValueRef clearTimeout(JSContextRef context, JSObjectRef, JSObjectRef, size_t count,
                                   const JSValueRef arguments[], JSValueRef*) {
        Engine* engine = of(context);
        if (engine != nullptr && count > 0 && JSValueIsNumber(context, arguments[0])) {
            const double number = JSValueToNumber(context, arguments[0], nullptr);
            // The test for at least 1 turns away 0, which setTimeout gives for failure, as well as
            // negative numbers and NaN, before the cast to an id.
            const auto found =
                number >= 1 ? engine->timers.find(static_cast<MainLoop::TimerId>(number)) : engine->timers.end();
            if (found != engine->timers.end()) {
                engine->loop.cancelTimer(found->first);
                JSValueUnprotect(context, found->second);
                engine->timers.erase(found);
            }
        }
        return JSValueMakeUndefined(context);
    }

    // Runs when the collector destroys the global object, so it touches nothing but the weak
    // pointer that createContext put there.
    static void finalizeGlobal(JSObjectRef object) {
        delete static_cast<std::weak_ptr<Engine>*>(JSObjectGetPrivate(object));
    }

    // Must outlive the Engine, whose destructor still cancels timers on it.
    MainLoop& loop;
    // Null once the page is closed, which is what isOpen tests; check it again after anything that
    // runs script or calls the delegate.
    Delegate* delegate;
    JSContextGroupRef group = nullptr;
    JSGlobalContextRef context = nullptr;
    // The functions waiting to run, by the loop's timer id, each protected from collection by its
    // entry.
    std::map<MainLoop::TimerId, JSObjectRef> timers;
    // Raised by every load and by close; a step that carries an older number belongs to a load
    // that no longer counts.
    uint64 generation = 0;
    // Kept here and not in the context, so they survive from one load to the next.
    std::vector<std::string> startScripts;
};

ScriptWebPage::ScriptWebPage(MainLoop& loop, Delegate& delegate, const PageReader& reader)
    : loop(loop), reader(reader), engine(std::make_shared<Engine>(loop, delegate)) {
    // The group has to exist before createContext, which makes the context inside it. The Engine
    // is already shared by then, as the weak pointer in the global object requires.
    engine->group = JSContextGroupCreate();
    engine->createContext(engine);
}

ScriptWebPage::~ScriptWebPage() {
    close();
}

void ScriptWebPage::load(const std::string& newURL) {
    if (!engine->isOpen()) {
        return;
    }
    // Set at once, so getURL gives the new address before the load has started.
    url = newURL;
    const uint64 generation = ++engine->generation;
    const std::weak_ptr<Engine> weak = engine;
    // Using this in the task is sound because the destructor closes the page: the task finds the
    // Engine gone or closed before it touches the page. Two loads in one pass take generations 1
    // and 2, and the first task sees 2 and does nothing.
    loop.post([this, weak, generation]() {
        const std::shared_ptr<Engine> alive = weak.lock();
        if (alive && alive->isOpen() && alive->generation == generation) {
            startLoad(generation);
        }
    });
}

void ScriptWebPage::startLoad(uint64 generation) {
    // Held, with the reader: the delegate may close this page, or let it go, while it is told.
    const std::shared_ptr<Engine> alive = engine;
    const PageReader read = reader;
    const std::string address = url;
    // The new page starts blank: nothing of the last one, bindings neither, stays.
    alive->createContext(alive);
    alive->delegate->pageLoadStarted();
    // The delegate may have loaded another page or closed this one. From here on the code uses its
    // local copies and not the members, as the page itself may be destroyed.
    if (!alive->isOpen() || alive->generation != generation) {
        return;
    }
    const std::weak_ptr<Engine> weak = alive;
    read(address,
         [weak, generation](bool ok, const std::vector<PageScript>& scripts, int32 code, const std::string& message) {
             const std::shared_ptr<Engine> held = weak.lock();
             if (!held || !held->isOpen() || held->generation != generation) {
                 return;
             }
             if (ok) {
                 runScripts(held, generation, scripts);
             } else {
                 held->delegate->pageLoadFailed(code, message);
             }
         });
}

// Static, with the Engine passed in, because a script may lead to the page's destruction. A script
// that throws is reported by run and the next one still runs; finished is told after the last.
void ScriptWebPage::runScripts(const std::shared_ptr<Engine>& engine, uint64 generation,
                               const std::vector<PageScript>& scripts) {
    // The start scripts first, as the page's own first scripts find them: a copy, since one may set others.
    const std::vector<std::string> startScripts = engine->startScripts;
    for (const std::string& script : startScripts) {
        engine->run(script, std::string());
        if (!engine->isOpen() || engine->generation != generation) {
            return;
        }
    }
    for (const PageScript& script : scripts) {
        engine->run(script.text, script.url);
        // A script may close the page, or load another, meanwhile.
        if (!engine->isOpen() || engine->generation != generation) {
            return;
        }
    }
    engine->delegate->pageLoadFinished();
}

void ScriptWebPage::setStartScripts(const std::vector<std::string>& scripts) {
    engine->startScripts = scripts;
}

std::string ScriptWebPage::getURL() const {
    return url;
}

// Answers an empty text for a closed page, an exception and undefined alike; other values are
// converted as String() would, so null gives "null".
std::string ScriptWebPage::evaluate(const std::string& script) {
    if (!engine->isOpen()) {
        return std::string();
    }
    const std::shared_ptr<Engine> alive = engine;
    const JSValueRef value = alive->run(script, std::string());
    if (value == nullptr || JSValueIsUndefined(alive->context, value)) {
        return std::string();
    }
    return toUTF8(alive->context, value);
}

// There is no view to place, so the frame is dropped.
void ScriptWebPage::setFrame(float32, float32, float32, float32) {
}

void ScriptWebPage::setVisible(bool) {
}

// Leaves the context in place, since a script running in it may be what caused the close; it goes
// with the Engine. The raised generation stops loads that are queued or being read. A second close
// does no harm.
void ScriptWebPage::close() {
    engine->delegate = nullptr;
    ++engine->generation;
    engine->cancelTimers();
}

std::size_t ScriptWebPage::getPendingTimerCount() const {
    return engine->timers.size();
}

} // namespace platform
