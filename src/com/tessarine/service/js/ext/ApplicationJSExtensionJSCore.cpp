/*
 * Answers script calls by looking the name up in a table of member handlers and leaves what they
 * decline to ApplicationJSExtension. A handler's bool picks the route: true makes its result,
 * which may be empty, the answer, and false passes the call to the base. Loading and reloading the
 * game are queued on the application scheduler, while the other handlers act at once. The script
 * service is held weakly and locked at each use, so the code copes with it being gone. Between
 * extensionInit and extensionEnd the bridged service's page events come back through pageLoaded
 * and pageFailed as script events.
 */
#include "com/tessarine/service/js/ext/ApplicationJSExtensionJSCore.h"

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/service/js/JavaScriptServiceJSCore.h"
#include "com/tessarine/service/js/TextureReducerRules.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitTexture.h"
#include "com/tessarine/service/js/core/JSAudio.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::js::ext::ApplicationJSExtensionJSCore)

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace ext {

namespace tc = ::com::tessarine::core;

using tc::SPObject;
using tc::graphics::GraphicsContext;
using tc::io::FileSystem;

namespace {

// The first argument as a Number; empty when it is null or of another class.
tc::SPNumber firstNumber(const AbstractJavaScriptExtension::Arguments& arguments) {
    // front() needs at least one element, so both callers test for an empty list first.
    return std::dynamic_pointer_cast<tc::Number>(arguments.front());
}

// Adds a rule for argument: one per entry of an Array (null entries skipped), else one for its text.
void addRules(const SPObject& argument, TextureReducerRules& rules,
              void (TextureReducerRules::*add)(const std::string&)) {
    // A null argument adds no rule, so a script can pass null for the allow rules and still give
    // deny rules after it.
    if (!argument) {
        return;
    }
    // ["a", "b"] leads to two calls of add, plain "a" to one. Nested arrays are not walked: an
    // inner Array is added as the single text its toString gives.
    if (const tc::SPArray entries = std::dynamic_pointer_cast<tc::Array>(argument)) {
        for (const SPObject& entry : *entries) {
            if (entry) {
                (rules.*add)(entry->toString());
            }
        }
    } else {
        (rules.*add)(argument->toString());
    }
}

// A default setter: without any argument the name is not one of this class; a first argument that is null or no
// Number does nothing.
bool setDefault(const AbstractJavaScriptExtension::Arguments& arguments,
                const std::function<void(const tc::Number&)>& apply) {
    // This false travels through the handler to makeCall, which then asks the base.
    if (arguments.empty()) {
        return false;
    }
    if (const tc::SPNumber value = firstNumber(arguments)) {
        apply(*value);
    }
    // True even when the value was ignored, so a null or wrongly typed value still counts as
    // answered and does not reach the base.
    return true;
}

} // namespace

// Only a weak reference is kept from the pointer passed in, so constructing the extension does not
// prolong the service's life.
ApplicationJSExtensionJSCore::ApplicationJSExtensionJSCore(
    const std::shared_ptr<JavaScriptServiceJSCore>& scriptService)
    : scriptService(scriptService), logForwardCalls(false) {
}

ApplicationJSExtensionJSCore::~ApplicationJSExtensionJSCore() = default;

const std::map<std::string, ApplicationJSExtensionJSCore::Handler>& ApplicationJSExtensionJSCore::handlers() {
    // Built on the first call and shared by all instances; the entries are member pointers, so
    // makeCall supplies the instance. A new script function needs a method of the Handler
    // signature and an entry here, matched by exact, case-sensitive name.
    static const std::map<std::string, Handler> table = {
        {"forward", &ApplicationJSExtensionJSCore::forward},
        {"pause", &ApplicationJSExtensionJSCore::pause},
        {"resume", &ApplicationJSExtensionJSCore::resume},
        {"addForceMusic", &ApplicationJSExtensionJSCore::addForceMusic},
        {"setDefaultAntialias", &ApplicationJSExtensionJSCore::setDefaultAntialias},
        {"setDefaultSuperSampling", &ApplicationJSExtensionJSCore::setDefaultSuperSampling},
        {"setDefaultMultiSampling", &ApplicationJSExtensionJSCore::setDefaultMultiSampling},
        {"setDefaultRenderQuality", &ApplicationJSExtensionJSCore::setDefaultRenderQuality},
        {"setDefaultTextureReducerThreshold", &ApplicationJSExtensionJSCore::setDefaultTextureReducerThreshold},
        {"loadPath", &ApplicationJSExtensionJSCore::loadPath},
        {"reload", &ApplicationJSExtensionJSCore::reload},
        {"setLogForwardCalls", &ApplicationJSExtensionJSCore::setLogForwardCalls},
        {"logMemoryInfo", &ApplicationJSExtensionJSCore::logMemoryInfo},
    };
    return table;
}

SPObject ApplicationJSExtensionJSCore::makeCall(const std::string& functionName, const Arguments& arguments,
                                                tc::SPError& error) {
    const auto found = handlers().find(functionName);
    SPObject result;
    // The handler runs only when the name was found. Handlers that answer false do so before
    // changing anything, so the base starts from an untouched state. They get no error parameter;
    // only the base can fill error.
    if (found != handlers().end() && (this->*found->second)(arguments, result)) {
        return result;
    }
    return ApplicationJSExtension::makeCall(functionName, arguments, error);
}

void ApplicationJSExtensionJSCore::makeCallAsync(const std::string& functionName, const Arguments& arguments,
                                                 tc::SPError& error) {
    // The base is asked only when forwardAsync declines, so one call is not handled twice.
    if (!forwardAsync(bridgedService(), functionName, arguments)) {
        ApplicationJSExtension::makeCallAsync(functionName, arguments, error);
    }
}

void ApplicationJSExtensionJSCore::extensionInit() {
    // Logging switched on during an earlier run does not carry over into this one.
    logForwardCalls = false;
    listenToBridge(bridgedService(), true);
    ApplicationJSExtension::extensionInit();
}

void ApplicationJSExtensionJSCore::extensionEnd() {
    logForwardCalls = false;
    // Undoes the listening begun in extensionInit, and does so before the base ends, so that the
    // bridge's page events no longer arrive during the base's own shutdown.
    listenToBridge(bridgedService(), false);
    ApplicationJSExtension::extensionEnd();
}

void ApplicationJSExtensionJSCore::resolveWebDialogPath(const std::string& address, FileSystem::StorageType& storage,
                                                        std::string& path) {
    // path goes in holding the address and is rewritten in place, together with storage. The
    // script service is not involved, so this works after it is gone.
    path = address;
    WebKitContext::getInstance()->resolveLocalResource(storage, path);
}

void ApplicationJSExtensionJSCore::pageLoaded(const SPJavaScriptService& service) {
    // Without a service the event still carries a String, an empty one, so listeners need not
    // expect null.
    notifyEventListeners("forwardpageload", std::make_shared<tc::String>(service ? service->getURL() : std::string()));
}

void ApplicationJSExtensionJSCore::pageFailed(const SPJavaScriptService&, const tc::SPError& error) {
    notifyEventListeners("forwardpagefail", std::make_shared<tc::String>(error ? error->getMessage() : std::string()));
}

std::shared_ptr<JavaScriptServiceJSCore> ApplicationJSExtensionJSCore::getScriptService() const {
    return scriptService.lock();
}

SPJavaScriptService ApplicationJSExtensionJSCore::bridgedService() const {
    // The locked copy keeps the service alive until its bridge has been fetched. The answer is
    // empty both when the service is gone and when it has no bridge, so callers need a single
    // test.
    const std::shared_ptr<JavaScriptServiceJSCore> service = scriptService.lock();
    return service ? service->getBridgeJavaScriptService() : SPJavaScriptService();
}

void ApplicationJSExtensionJSCore::postToScriptService(
    const std::function<void(JavaScriptServiceJSCore&)>& task) const {
    const tc::framework::SPApplication application = tc::framework::Application::getInstance();
    const tc::util::SPScheduler scheduler = application ? application->getScheduler() : tc::util::SPScheduler();
    // Without a scheduler the task is logged and dropped; loadPath and reload still answer true to
    // the script.
    if (!scheduler) {
        QPLX_LOG_ERROR_MODULE("JS", "There is no application scheduler to load the game with.");
        return;
    }
    // The closure holds this weak copy and its own copy of task, not the extension, so it can run
    // after the extension is destroyed and does nothing once the service is gone.
    const std::weak_ptr<JavaScriptServiceJSCore> service = scriptService;
    scheduler->callFunctionAfterDelay(
        [service, task]() {
            if (const std::shared_ptr<JavaScriptServiceJSCore> alive = service.lock()) {
                // A std::exception from the load is logged here instead of unwinding into the
                // scheduler that runs the closure.
                try {
                    task(*alive);
                } catch (const std::exception& e) {
                    QPLX_LOG_ERROR_MODULE("JS", "Native Exception loading the game: %s", e.what());
                }
            }
        },
        0);
}

// ---- The functions ----

bool ApplicationJSExtensionJSCore::forward(const Arguments& arguments, SPObject& result) {
    const SPJavaScriptService bridge = bridgedService();
    if (arguments.empty() || !bridge) {
        return false;
    }
    // A null script runs nothing and leaves result empty, yet counts as answered, unlike a missing
    // argument.
    if (!arguments.front()) {
        return true;
    }
    const std::string script = arguments.front()->toString();
    // Logged before evaluation, so the text is on record even if running it fails.
    if (logForwardCalls) {
        QPLX_LOG_DEBUG_MODULE("JS", "LOGGING FORWARD CALL IN PEVRIXJS -> %s", script);
    }
    result = std::make_shared<tc::String>(bridge->evaluateJavaScriptWithResult(script));
    return true;
}

bool ApplicationJSExtensionJSCore::pause(const Arguments&, SPObject&) {
    WebKitContext::getInstance()->pause();
    // The bridge is optional: the game's context is paused either way. The option set to 1 here is
    // set back to 0 by resume, so the two must stay matched.
    if (const SPJavaScriptService bridge = bridgedService()) {
        bridge->setOption(1);
    }
    return true;
}

bool ApplicationJSExtensionJSCore::resume(const Arguments&, SPObject&) {
    WebKitContext::getInstance()->resume();
    if (const SPJavaScriptService bridge = bridgedService()) {
        bridge->setOption(0);
    }
    return true;
}

bool ApplicationJSExtensionJSCore::addForceMusic(const Arguments& arguments, SPObject&) {
    if (arguments.empty()) {
        return false;
    }
    // Null is accepted and ignored; only a missing argument goes to the base.
    if (arguments.front()) {
        js::core::JSAudio::addForceMusic(arguments.front()->toString());
    }
    return true;
}

// This and the next three setters write static settings of GraphicsContext, so they apply beyond
// this extension and its service.
bool ApplicationJSExtensionJSCore::setDefaultAntialias(const Arguments& arguments, SPObject&) {
    return setDefault(arguments,
                      [](const tc::Number& value) { GraphicsContext::setDefaultAntialias(value.boolValue()); });
}

bool ApplicationJSExtensionJSCore::setDefaultSuperSampling(const Arguments& arguments, SPObject&) {
    return setDefault(arguments,
                      [](const tc::Number& value) { GraphicsContext::setDefaultSuperSampling(value.float32Value()); });
}

bool ApplicationJSExtensionJSCore::setDefaultMultiSampling(const Arguments& arguments, SPObject&) {
    return setDefault(arguments,
                      [](const tc::Number& value) { GraphicsContext::setDefaultMultiSampling(value.int32Value()); });
}

bool ApplicationJSExtensionJSCore::setDefaultRenderQuality(const Arguments& arguments, SPObject&) {
    return setDefault(arguments,
                      [](const tc::Number& value) { GraphicsContext::setDefaultRenderQuality(value.float32Value()); });
}

bool ApplicationJSExtensionJSCore::setDefaultTextureReducerThreshold(const Arguments& arguments, SPObject&) {
    if (arguments.empty()) {
        return false;
    }
    const tc::SPNumber threshold = firstNumber(arguments);
    // A first argument that is no Number ends the call here, leaving the rules alone too, even
    // when they were given.
    if (!threshold) {
        return true;
    }
    GraphicsContext::setDefaultTextureReducerThreshold(threshold->int32Value());
    // With the threshold alone, the rules set earlier stay in force.
    if (arguments.size() < 2) {
        return true;
    }
    // The rules are collected in a fresh object and handed over in one step. For example, (512,
    // ["a", "b"], "c") sets the threshold to 512 and passes two allow rules and one deny rule;
    // (512, null) passes a set with no rules.
    TextureReducerRules rules;
    addRules(arguments[1], rules, &TextureReducerRules::addAllowRule);
    if (arguments.size() >= 3) {
        addRules(arguments[2], rules, &TextureReducerRules::addDenyRule);
    }
    WebKitTexture::setTextureReducerRules(rules);
    return true;
}

bool ApplicationJSExtensionJSCore::loadPath(const Arguments& arguments, SPObject&) {
    FileSystem::StorageType storage = FileSystem::APP_STORAGE;
    std::string path;
    // A single argument is resolved by the context, which may change both storage and path. With
    // two or more, the second names the storage and the path is used as given. Both values are
    // then copied into the task, because these locals are gone when it runs.
    if (arguments.size() == 1) {
        path = getCheckedDefaultValue(arguments, 0, "");
        WebKitContext::getInstance()->resolveLocalResource(storage, path);
    } else if (arguments.size() >= 2) {
        path = getCheckedDefaultValue(arguments, 0, "");
        storage = loadStorageOf(getCheckedDefaultValue(arguments, 1, ""));
    }
    // The game is replaced on the next pass, never inside the script call that asked for it.
    postToScriptService([storage, path](JavaScriptServiceJSCore& service) { service.loadFromPath(storage, path); });
    return true;
}

bool ApplicationJSExtensionJSCore::reload(const Arguments&, SPObject&) {
    // Deferred like loadPath, because the calling script may belong to the very game being
    // reloaded.
    postToScriptService([](JavaScriptServiceJSCore& service) { service.reload(); });
    return true;
}

bool ApplicationJSExtensionJSCore::setLogForwardCalls(const Arguments& arguments, SPObject&) {
    const tc::SPBoolean enabled =
        arguments.empty() ? tc::SPBoolean() : std::dynamic_pointer_cast<tc::Boolean>(arguments.front());
    // Only a Boolean changes the flag: a Number 1, the text "true", null or no argument leaves it
    // as it was, and the call still counts as answered.
    if (enabled) {
        logForwardCalls = enabled->boolValue();
    }
    return true;
}

bool ApplicationJSExtensionJSCore::logMemoryInfo(const Arguments&, SPObject&) {
    WebKitTexture::logMemoryInfo();
    return true;
}

} // namespace ext
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
