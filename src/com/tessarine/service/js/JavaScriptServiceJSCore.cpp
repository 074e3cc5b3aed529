/*
 * Configures the embedded script engine at start-up and forwards script, location and option calls
 * to it. init fetches the shared WebKitContext, passes settings to it and to the static bindings,
 * and then initialises the global context. Until init runs the context pointer is null, so
 * evaluation, reset and location calls need init first. Attributes arrive through set: extensions
 * wait there for the launch, debugService and debugType for the frame tick. gameRunning gates
 * rendering and window events, and reset clears it. end closes the context and withdraws the input
 * listeners.
 */
#include "com/tessarine/service/js/JavaScriptServiceJSCore.h"

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/ServiceContext.h"
#include "com/tessarine/core/input/Input.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitTexture.h"
#include "com/tessarine/service/js/core/JSAudio.h"
#include "com/tessarine/service/js/core/JSCanvas.h"
#include "com/tessarine/service/js/ext/ApplicationJSExtensionJSCore.h"

QPLX_REGISTER_CLASS(com::tessarine::service::js::JavaScriptServiceJSCore)

namespace com {
namespace tessarine {
namespace service {
namespace js {

using com::tessarine::core::framework::Application;
using com::tessarine::core::io::FileSystem;

namespace {

const char* const NATIVE_EVAL_TAG = "Native Eval";
const char* const NATIVE_EVAL_FILE = "native_eval";
// Aspect fill, the last scale mode a configuration may choose.
const int32 LAST_CONFIGURABLE_SCALE_MODE = 2;

} // namespace

JavaScriptServiceJSCore::JavaScriptServiceJSCore()
    : initialized(false), gameRunning(false), context(nullptr), debugType(0) {}

JavaScriptServiceJSCore::~JavaScriptServiceJSCore() = default;

uint32 JavaScriptServiceJSCore::getVersionMajor() {
    return 0;
}

uint32 JavaScriptServiceJSCore::getVersionMinor() {
    return 0;
}

uint32 JavaScriptServiceJSCore::getVersionRevision() {
    return 162;
}

// Spells out the three numbers above (0, 0 and 162) as literal text, so a change to one of them
// must be made here as well.
std::string JavaScriptServiceJSCore::getVersion() {
    return "jsservice-0.0.162";
}

// The parameter is not called context as in the header, because that name would hide the member
// assigned below. All settings are applied before initGlobalContext, so they are in place when the
// context starts.
void JavaScriptServiceJSCore::init(const com::tessarine::core::framework::SPServiceContext& serviceContext) {
    application = Application::getInstance();
    frameTimer = application->createTimer();
    context = WebKitContext::getInstance();

    const com::tessarine::core::SPNumber scaleMode = serviceContext->getCheckedValue<com::tessarine::core::Number>("scaleMode", false);
    if (scaleMode) {
        const int32 mode = scaleMode->int32Value();
        // 0 fill, 1 aspect fit and 2 aspect fill may be chosen; any other value keeps the initial mode.
        if (mode >= 0 && mode <= LAST_CONFIGURABLE_SCALE_MODE) {
            WebKitTexture::setDefaultScaleMode(mode);
        }
    }
    const com::tessarine::core::SPArray forceMusic = serviceContext->getCheckedValue<com::tessarine::core::Array>("forceMusic", false);
    if (forceMusic) {
        for (uint32 i = 0; i < forceMusic->size(); ++i) {
            const com::tessarine::core::SPObject name = forceMusic->get(i);
            // A null entry registers an empty name instead of being dereferenced; an entry that is
            // not a string is registered by its toString text.
            core::JSAudio::addForceMusic(name ? name->toString() : std::string());
        }
    }
    context->setDecipherKey(
        serviceContext->getCheckedDefaultValue<com::tessarine::core::String>("decipher", com::tessarine::core::String(""))->getText());
    context->initGlobalContext();
    // Set last: if a step above throws, the flag stays false and end() refuses to run on a
    // half-prepared service.
    initialized = true;
}

void JavaScriptServiceJSCore::end() {
    if (!initialized) {
        QPLX_THROW(com::tessarine::core::IllegalStateException, "Trying to end JavaScriptServiceJSCore with non initialized state");
    }
    context->endGlobalContext();
    listenToInput(false);
    // Clearing the flag makes a second end() without a new init throw.
    initialized = false;
}

void JavaScriptServiceJSCore::dependenciesSolved(const com::tessarine::core::framework::SPServiceContext&) {
    // Asks for the application directly rather than through the member, which init fills, so this
    // works whether or not init has run. Events can therefore arrive while context is still null,
    // which hasSceneRenderer allows for.
    Application::getInstance()->addApplicationListener(getSPThis<com::tessarine::core::framework::ApplicationListener>());
}

void JavaScriptServiceJSCore::set(const std::string& attributeName, const com::tessarine::core::SPObject& value) {
    if (attributeName == "debugService") {
        debugService = std::dynamic_pointer_cast<debug::DebugService>(value);
        // A null value switches the debug service off without an error; a non-null value of
        // another class throws, but the earlier service has been dropped by then.
        if (value && !debugService) {
            QPLX_THROW(com::tessarine::core::IllegalArgumentException,
                       "The given '" + attributeName + "' attributeName does not inherit from DebugService.");
        }
    } else if (attributeName == "debugType") {
        const com::tessarine::core::SPNumber number = std::dynamic_pointer_cast<com::tessarine::core::Number>(value);
        if (number) {
            // 0 makes applicationTick time the drawing alone; any other value makes it time the
            // whole span from one frame to the next.
            debugType = number->uint32Value();
        }
    } else if (attributeName == "bridgeJavaScriptService") {
        // Kept to detect a repeat. Linking A to B runs A.set(B), then B.set(A), then A.set(B)
        // again; in that third call previous already equals B, so the exchange stops.
        const std::shared_ptr<JavaScriptService> previous = bridgeService;
        bridgeService = std::dynamic_pointer_cast<JavaScriptService>(value);
        if (!bridgeService) {
            QPLX_THROW(com::tessarine::core::IllegalArgumentException,
                       "The given '" + attributeName + "' attributeName does not inherit from JavaScriptService.");
        }
        // The bridge is told of this service in turn; a bridge that tells back (another engine service, or this
        // one) finds itself known already, which ends the exchange instead of recursing without end.
        const com::tessarine::core::SPObject bridge =
            std::dynamic_pointer_cast<com::tessarine::core::Object>(bridgeService);
        // bridge is null when the other service is not also an Object; the link then stays
        // one-sided.
        if (bridge && bridgeService != previous) {
            bridge->set("bridgeJavaScriptService", getSPThis<com::tessarine::core::Object>());
        }
    } else if (attributeName == "extension") {
        const SPJavaScriptExtension extension = std::dynamic_pointer_cast<JavaScriptExtension>(value);
        if (!extension) {
            QPLX_LOG_WARNING_MODULE("JS", "JSGameServiceJSCore Received an extension with null parameter");
            return;
        }
        // The list is handed to the context in applicationLaunched, so adding here does not expose
        // anything by itself. Duplicates are not filtered out.
        extensions.push_back(extension);
    } else if (attributeName == "webglScreenCanvasMode") {
        const com::tessarine::core::SPNumber number = std::dynamic_pointer_cast<com::tessarine::core::Number>(value);
        if (number) {
            core::JSCanvas::setWebGLScreenCanvasMode(number->int32Value());
        }
    } else {
        QPLX_THROW(com::tessarine::core::IllegalArgumentException, "The given '" + attributeName + "' attributeName is unknown.");
    }
}

com::tessarine::core::SPObject JavaScriptServiceJSCore::get(const std::string& key) const {
    if (key == "webglScreenCanvasMode") {
        // The mode is held by the canvas binding and not by this object, so all instances of the
        // service read and write the same value.
        return com::tessarine::core::Int32::New(core::JSCanvas::getWebGLScreenCanvasMode());
    }
    return Object::get(key);
}

void JavaScriptServiceJSCore::evaluateJavaScript(const std::string& script) {
    context->evaluateJavaScript(script, NATIVE_EVAL_TAG, NATIVE_EVAL_FILE, nullptr);
}

std::string JavaScriptServiceJSCore::evaluateJavaScriptWithResult(const std::string& script) {
    // No error slot is passed, so the caller receives the text alone; evaluateJavaScriptAsync with
    // a callback is the variant that also reports the error.
    return context->evaluateJavaScriptAndGetResult(script, "", "", nullptr);
}

// Despite the name, the script runs before this method returns in both branches; just the callback
// is postponed.
void JavaScriptServiceJSCore::evaluateJavaScriptAsync(const std::string& script, const EvaluationCallback& callback) {
    if (callback.empty()) {
        context->evaluateJavaScript(script, "forward", "", nullptr);
        return;
    }
    com::tessarine::core::SPError error;
    const std::string result = context->evaluateJavaScriptAndGetResult(script, NATIVE_EVAL_TAG, NATIVE_EVAL_FILE, &error);
    // The lambda copies the callback, result and error, because the caller's references and these
    // locals are gone when it runs. It does not capture this, so the service may be destroyed in
    // the meantime. The zero delay still goes through the scheduler, so the caller is not
    // re-entered from inside its own call.
    application->getScheduler()->callFunctionAfterDelay([callback, result, error]() { callback(result, error); }, 0);
}

void JavaScriptServiceJSCore::loadFromTemporaryStorage(const std::string& path) {
    loadFromPath(FileSystem::TEMPORARY_STORAGE, path);
}

// Once gameRunning is false, applicationTick returns early and tellWindow stays silent. Settings,
// attributes and the input listeners are left as they are.
void JavaScriptServiceJSCore::reset() {
    context->resetGlobalContext();
    gameRunning = false;
}

void JavaScriptServiceJSCore::show() {}

void JavaScriptServiceJSCore::show(const com::tessarine::core::Rectangle&) {}

void JavaScriptServiceJSCore::hide() {}

// Goes straight to the context and does not add to the extensions list, which is why
// applicationLaunched can call it while looping over that list.
void JavaScriptServiceJSCore::addJavaScriptExtension(const SPJavaScriptExtension& extension) {
    if (extension) {
        context->addJavaScriptExtension(extension);
    }
}

void JavaScriptServiceJSCore::setBaseLocation(FileSystem::StorageType storage, const std::string& path) {
    context->setBaseLocation(storage, path);
}

std::string JavaScriptServiceJSCore::getURL() {
    return context->getLocationURL();
}

void JavaScriptServiceJSCore::setOption(int32) {}

void JavaScriptServiceJSCore::setWebGLEnabled(bool enabled) {
    core::JSCanvas::setWebGLEnabled(enabled);
}

SPJavaScriptExtension JavaScriptServiceJSCore::createApplicationJSExtension() {
    // Each call builds a new extension, which receives a shared pointer to this service; the
    // service must therefore already be owned by one.
    return std::make_shared<ext::ApplicationJSExtensionJSCore>(getSPThis<JavaScriptServiceJSCore>());
}

std::shared_ptr<JavaScriptService> JavaScriptServiceJSCore::getBridgeJavaScriptService() const {
    return bridgeService;
}

bool JavaScriptServiceJSCore::isGameRunning() const {
    return gameRunning;
}

void JavaScriptServiceJSCore::listenToInput(bool listen) {
    // The application is null before init, in which case there is nothing to listen to and the
    // call does nothing.
    const std::shared_ptr<com::tessarine::core::input::Input> input = application ? application->getInput() : nullptr;
    if (!input) {
        return;
    }
    if (listen) {
        input->addTouchListener(getSPThis<com::tessarine::core::input::TouchListener>());
        input->addGestureListener(getSPThis<com::tessarine::core::input::GestureListener>());
    } else {
        // Removal passes the same listener pointers that were added, so both branches must stay in
        // step: a listener type added above has to be removed here too.
        input->removeTouchListener(getSPThis<com::tessarine::core::input::TouchListener>());
        input->removeGestureListener(getSPThis<com::tessarine::core::input::GestureListener>());
    }
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
