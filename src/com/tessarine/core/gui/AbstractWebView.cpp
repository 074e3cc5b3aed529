/*
 * Connects native methods to objects in a web page and reports page loads to listeners.
 * addJSObjectBinding installs an object in the current page and remembers it. A page call comes
 * back as a message text, from which processMessageBinary takes a call number that callMethod
 * looks up in methodTable. A result returns to the page as a script. methodTable and objectCounter
 * belong to the current page, while bindings outlives it: each finished load resets the first two
 * and installs the stored bindings again before listeners hear of it.
 */
#include "com/tessarine/core/gui/AbstractWebView.h"

#include <cctype>
#include <cstdint>
#include <exception>
#include <limits>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::gui::AbstractWebView)

namespace com {
namespace tessarine {
namespace core {
namespace gui {

namespace {

// Both message prefixes have this length: eight letters plus "://".
const std::size_t PREFIX_LENGTH = 11;

// Defines window.pevrixjsCheckArgs: replaces each function among a call's
// arguments by {pevrixjsSPFunction: n} and keeps it in this.pevrixjsFunctions,
// numbered per bound object from 0 for the life of the page.
const char* const BOOTSTRAP_SCRIPT =
    "(function(){"
    "window.pevrixjsCheckArgs = function(args) {"
    " for (var i = 0; i < args.length; ++i) {"
    " if (typeof args[i] === 'function') {"
    " if (this.pevrixjsFunctionIndex === undefined) { this.pevrixjsFunctionIndex = 0; }"
    " if (this.pevrixjsFunctions === undefined) { this.pevrixjsFunctions = {}; }"
    " this.pevrixjsFunctions['pevrixjsFunction' + this.pevrixjsFunctionIndex] = args[i];"
    " args[i] = {pevrixjsSPFunction: this.pevrixjsFunctionIndex};"
    " this.pevrixjsFunctionIndex++;"
    " }"
    " }"
    " return args;"
    " };"
    "})();";

// Walks a dotted name from window, making the missing objects, and returns the last.
const char* const NAMESPACE_FUNCTION = "(function(ns) \n"
                                       "{ \n"
                                       "    var parts = ns.split('.'); \n"
                                       "    for (var i = 0, len = parts.length, obj = window; i < len; ++i) { \n"
                                       "        obj[parts[i]] = obj[parts[i]] || {}; \n"
                                       "        obj = obj[parts[i]]; \n"
                                       "    } \n"
                                       "   return obj; \n"
                                       "})";

// The call number at the start of text, read as atoi reads it (blanks, a
// sign, digits up to the first other character, none giving 0), except that
// a number beyond 32 bits is refused instead of overflowing.
bool readCallNumber(const std::string& text, int32& number) {
    std::size_t position = 0;
    while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) {
        ++position;
    }
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    // The negative range reaches one further: -2147483648 is accepted, while 2147483648 is
    // refused.
    const int64_t limit = static_cast<int64_t>(std::numeric_limits<int32>::max()) + (negative ? 1 : 0);
    int64_t value = 0;
    for (; position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])); ++position) {
        value = value * 10 + (text[position] - '0');
        // Checking after each digit keeps value at or below the limit before the next
        // multiplication, so the 64-bit sum cannot overflow however long the text is. On refusal
        // number is left untouched.
        if (value > limit) {
            return false;
        }
    }
    number = static_cast<int32>(negative ? -value : value);
    return true;
}

} // namespace

AbstractWebView::AbstractWebView() = default;

AbstractWebView::~AbstractWebView() = default;

void AbstractWebView::end() {
}

void AbstractWebView::addWebViewListener(const SPWebViewListener& listener) {
    if (!listener) {
        QPLX_THROW(NullPointerException, "The given WebViewListener cannot be null");
    }
    listeners.add(listener);
}

void AbstractWebView::removeWebViewListener(const SPWebViewListener& listener) {
    listeners.remove(listener);
}

void AbstractWebView::addJSObjectBinding(const std::string& name, const std::vector<SPJSObjectBindingMethod>& methods,
                                         const std::string& script) {
    // Registration comes first because it throws for too many methods, and then nothing is stored
    // for later pages. It also raises objectCounter, which the next line records as the binding's
    // index.
    registerJSObjectBinding(name, methods, script);
    bindings[name] = std::make_shared<JSObjectBindingData>(methods, script, objectCounter);
}

void AbstractWebView::removeJSObjectBinding(const std::string& name) {
    const auto found = bindings.find(name);
    if (found == bindings.end()) {
        return;
    }
    // The page keeps its object, but calls to it now find no entry in methodTable and do nothing.
    // The table entry goes first, since its key is read from the binding that is erased next.
    methodTable.erase(found->second->objectIndex);
    bindings.erase(found);
}

void AbstractWebView::setVisualOptions(const SPVisualOptions& options) {
    visualOptions = options;
}

SPVisualOptions AbstractWebView::getVisualOptions() const {
    return visualOptions;
}

void AbstractWebView::injectBootstrap() {
    // The flag stands for the current page only; injectJSObjectBindings clears it, because a newly
    // loaded page has no argument checker.
    if (!bootstrapInjected) {
        evaluateJavaScript(BOOTSTRAP_SCRIPT);
        bootstrapInjected = true;
    }
}

void AbstractWebView::registerJSObjectBinding(const std::string& name,
                                              const std::vector<SPJSObjectBindingMethod>& methods,
                                              const std::string& script) {
    injectBootstrap();
    // Incremented before use, so the first object gets 1 and index 0 is never given out. A message
    // without digits reads as call number 0 and therefore finds no object.
    const int32 objectIndex = ++objectCounter;
    // Callable before the page sees them: a page in a process of its own runs on while each method is installed,
    // and may call one at once. An object with too many methods is never callable.
    if (methods.size() <= static_cast<std::size_t>(MAX_METHODS_PER_OBJECT)) {
        std::map<int32, SPJSObjectBindingMethod> objectMethods;
        for (std::size_t index = 0; index < methods.size(); ++index) {
            // The key is the method's position in the vector, the same position that
            // bindingStatements puts into the call number; the two must stay in step.
            objectMethods[static_cast<int32>(index)] = methods[index];
        }
        methodTable[objectIndex] = objectMethods;
    }
    for (const std::string& statement : bindingStatements(name, methods, script, objectIndex)) {
        evaluateJavaScript(statement);
    }
    // Checked last, so the first 100 methods are already in the page when this throws, and the
    // object index is used up.
    if (methods.size() > static_cast<std::size_t>(MAX_METHODS_PER_OBJECT)) {
        QPLX_THROW(IllegalStateException, "registerJSObjectBinding found too many methods in a single object");
    }
}

std::vector<std::string> AbstractWebView::bindingStatements(const std::string& name,
                                                            const std::vector<SPJSObjectBindingMethod>& methods,
                                                            const std::string& script, int32 objectIndex) {
    // A script that is not empty follows each method's statement, so it runs once per method, with
    // the bound object as this.
    const std::string suffix = script.empty() ? std::string() : "(function(){" + script + "}).call(" + name + ");";
    const std::string object = std::string(NAMESPACE_FUNCTION) + "('" + quoteForScript(name) + "')";
    std::vector<std::string> statements;
    // The cap keeps call numbers apart: index 100 in object 1 would give 1 * 100 + 100 = 200,
    // which reads back as method 0 of object 2.
    for (std::size_t index = 0; index < methods.size() && index < static_cast<std::size_t>(MAX_METHODS_PER_OBJECT);
         ++index) {
        // The pointers in methods must not be null, since name and asynchronous are read here
        // without a check.
        const SPJSObjectBindingMethod& method = methods[index];
        const int32 methodIndex = static_cast<int32>(index);
        // Method 3 of object 2 gets the number 2 * 100 + 3 = 203. The namespace function is
        // repeated in each statement, so none depends on an earlier one having run.
        statements.push_back(
            object + "['" + quoteForScript(method->name) + "'] = " +
            getJSObjectBindingMethodScript(objectIndex * MAX_METHODS_PER_OBJECT + methodIndex, method->asynchronous) +
            " " + suffix);
    }
    return statements;
}

std::vector<std::string> AbstractWebView::getJSObjectBindingScripts() {
    // The argument checker goes first, ahead of the binding scripts. This method only builds
    // texts: it evaluates nothing and leaves the counter and the table alone.
    std::vector<std::string> scripts{BOOTSTRAP_SCRIPT};
    for (const auto& binding : bindings) {
        const int32 objectIndex = binding.second->objectIndex;
        // Only what the page can call now: a stored binding is callable under the index it was last given.
        if (methodTable.count(objectIndex) == 0) {
            continue;
        }
        for (const std::string& statement :
             bindingStatements(binding.first, binding.second->methods, binding.second->script, objectIndex)) {
            scripts.push_back(statement);
        }
    }
    return scripts;
}

void AbstractWebView::callMethod(int32 objectIndex, int32 methodIndex, const std::string& argumentsJSON,
                                 const SPData& data) {
    // Looked up with find rather than [], which would add an empty entry for each unknown number a
    // page sends.
    const auto object = methodTable.find(objectIndex);
    if (object == methodTable.end()) {
        return;
    }
    const auto method = object->second.find(methodIndex);
    if (method == object->second.end()) {
        return;
    }
    // Hold the method: it may remove its own binding while it runs.
    const SPJSObjectBindingMethod called = method->second;
    SPError error;
    SPString result;
    // The page waits inside alert, with the engine's frames below this call:
    // nothing may unwind through them.
    try {
        // The method reports failure through error or by throwing; either way the function returns
        // before the result step, and a result set alongside an error is dropped.
        result = called->function(argumentsJSON, data, error);
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "callMethod Error: %s", failure.what());
        return;
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("JS", "callMethod Error: %s", "Unknown");
        return;
    }
    if (error) {
        QPLX_LOG_ERROR_MODULE("JS", "callMethod Error: %s", error->getMessage());
        return;
    }
    // No result means no script is run. A result's text must be valid JSON, because the page
    // passes it to JSON.parse.
    if (result) {
        evaluateJavaScript(getResultScript(result->getText()));
    }
}

void AbstractWebView::processMessage(const std::string& message) {
    // A text message takes the same path as a binary one, with an empty data pointer.
    processMessageBinary(message, SPData());
}

void AbstractWebView::processMessageBinary(const std::string& header, const SPData& data) {
    // A shorter text would make substr throw. The prefix is skipped by length, not compared, so
    // the caller must already have recognised it.
    if (header.size() < PREFIX_LENGTH) {
        return;
    }
    const std::string rest = header.substr(PREFIX_LENGTH);
    // The first bracket separates the number from the arguments: "203[1,2]" gives "203" and
    // "[1,2]", with the bracket kept because it opens the JSON array.
    const std::size_t bracket = rest.find('[');
    if (bracket == std::string::npos) {
        return;
    }
    int32 number = 0;
    if (!readCallNumber(rest.substr(0, bracket), number)) {
        return;
    }
    // Undoes the numbering of bindingStatements: 203 / 100 is object 2 and 203 % 100 is method 3.
    // A negative number gives indexes that are not in the table, so callMethod ignores it.
    callMethod(number / MAX_METHODS_PER_OBJECT, number % MAX_METHODS_PER_OBJECT, rest.substr(bracket), data);
}

void AbstractWebView::injectJSObjectBindings() {
    // All page state is reset before anything is installed. Indexes restart at 1, and entries of
    // the previous page must not answer calls from this one.
    objectCounter = 0;
    methodTable.clear();
    bootstrapInjected = false;
    injectBootstrap();
    // A copy: a binding's script runs page code, which may reach native
    // methods that change the stored bindings.
    const auto stored = bindings;
    for (const auto& binding : stored) {
        registerJSObjectBinding(binding.first, binding.second->methods, binding.second->script);
        // The copied map shares its data objects with bindings, so this updates the stored entry
        // too; removeJSObjectBinding and getJSObjectBindingScripts rely on that index.
        binding.second->objectIndex = objectCounter;
    }
}

void AbstractWebView::notifyWebViewListenersLoadStarted() {
    for (const SPWebViewListener& listener : listeners.getCopy()) {
        listener->loadStarted(getSPThis<WebView>());
    }
}

void AbstractWebView::notifyWebViewListenersLoadFinished() {
    // Must precede the loop, so that a listener running script in loadFinished finds the bound
    // objects in the page.
    injectJSObjectBindings();
    for (const SPWebViewListener& listener : listeners.getCopy()) {
        listener->loadFinished(getSPThis<WebView>());
    }
}

void AbstractWebView::notifyWebViewListenersLoadFailed(const SPError& error) {
    for (const SPWebViewListener& listener : listeners.getCopy()) {
        listener->loadFailed(getSPThis<WebView>(), error);
    }
}

std::string AbstractWebView::quoteForScript(const std::string& text) {
    std::string quoted;
    quoted.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char byte = text[index];
        switch (byte) {
        case '\\':
            // Backslashes are doubled so that JSON escapes survive: a backslash and n in the JSON
            // reach JSON.parse as those two characters, not as a raw line break.
            quoted += "\\\\";
            break;
        case '\'':
            quoted += "\\'";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        default:
            // U+2028 and U+2029 end a line inside a script literal too.
            if (static_cast<unsigned char>(byte) == 0xE2 && index + 2 < text.size() &&
                static_cast<unsigned char>(text[index + 1]) == 0x80 &&
                (static_cast<unsigned char>(text[index + 2]) == 0xA8 ||
                 static_cast<unsigned char>(text[index + 2]) == 0xA9)) {
                // In UTF-8 these two characters are the bytes E2 80 A8 and E2 80 A9, so the third
                // byte decides. A sequence cut short at the end of the text is copied byte by
                // byte.
                quoted += static_cast<unsigned char>(text[index + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                // Skips the two remaining bytes of the character; the loop itself steps over the
                // first.
                index += 2;
            } else {
                quoted += byte;
            }
        }
    }
    return quoted;
}

std::string AbstractWebView::getResultScript(const std::string& result) {
    // The text is quoted for the script literal and then parsed as JSON: {"a":"it's"} has its
    // apostrophe escaped here, and the page gets an object whose a is "it's".
    return "window.__PevrixJSResult = JSON.parse('" + quoteForScript(result) + "');";
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
