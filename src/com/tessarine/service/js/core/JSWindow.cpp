#include "com/tessarine/service/js/core/JSWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "com/tessarine/core/gui/GUICreator.h"
#include "com/tessarine/core/gui/MessageBox.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitVirtualTimeline.h"
#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/JSLocation.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/core/JSPerformance.h"
#include "com/tessarine/service/js/core/JSScreen.h"
#include "com/tessarine/service/js/core/JSTimer.h"
#include "com/tessarine/service/js/core/Window.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "com/tessarine/service/js/utils/ScopedJSString.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::framework::Application;
using com::tessarine::core::framework::SPSystemInfo;
using utils::JSUtilities;

namespace {

// The interface orientation bits of the system information, and what scripts read for them.
const uint32 portrait = 1;
const uint32 portraitUpsideDown = 2;
const uint32 landscapeLeft = 4;
const uint32 landscapeRight = 8;

SPSystemInfo systemInfo() {
    const auto application = Application::getInstance();
    return application ? application->getSystemInfo() : SPSystemInfo();
}

std::shared_ptr<Window> windowOf(JSContextRef ctx, JSObjectRef object) {
    return std::dynamic_pointer_cast<Window>(JSWindow::getWindowNode(ctx, object));
}

std::shared_ptr<WebKitVirtualTimeline> timeline() {
    return WebKitContext::getInstance()->getVirtualTimeline();
}

// ---- Values ----

// The global object as scripts see it (the engine's global this), not the object behind it.
JSValueRef getSelf(const BindingCall& call) {
    return JSContextGetGlobalObject(call.ctx);
}

// The application's pixels over the viewport scale, in single precision as the page lays out.
JSValueRef innerSize(JSContextRef ctx, bool width) {
    const auto application = Application::getInstance();
    if (!application) {
        return JSValueMakeNumber(ctx, 0);
    }
    const float32 pixels =
        static_cast<float32>(width ? application->getWidthInPixels() : application->getHeightInPixels());
    return JSValueMakeNumber(ctx, static_cast<double>(pixels / WebKitContext::getInstance()->getViewportScale()));
}

JSValueRef getInnerWidth(const BindingCall& call) {
    return innerSize(call.ctx, true);
}

JSValueRef getInnerHeight(const BindingCall& call) {
    return innerSize(call.ctx, false);
}

JSValueRef getDevicePixelRatio(const BindingCall& call) {
    const SPSystemInfo info = systemInfo();
    return call.makeNumber(info ? static_cast<double>(info->getScreenScale()) : 1.0);
}

// Games assign it as browsers allow; the device's ratio stays.
void ignoreAssignment(const BindingCall&) {
}

JSValueRef getOrientation(const BindingCall& call) {
    const SPSystemInfo info = systemInfo();
    int degrees = 0;
    switch (info ? info->getOrientation() : portrait) {
    case portraitUpsideDown:
        degrees = 180;
        break;
    case landscapeLeft:
        degrees = -90;
        break;
    case landscapeRight:
        degrees = 90;
        break;
    default:
        break;
    }
    return call.makeNumber(degrees);
}

JSValueRef getHandler(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef*) {
    return JSNode::getEventHandlerOf(ctx, JSWindow::getWindowNode(ctx, object), name);
}

bool setHandler(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef value, JSValueRef* exception) {
    return JSNode::setEventHandlerOf(ctx, JSWindow::getWindowNode(ctx, object), name, value, exception);
}

// The shared setter, then the sensor rules, which run even when the setter refused the value.
bool setSensorHandler(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef value, JSValueRef* exception) {
    const bool handled = setHandler(ctx, object, name, value, exception);
    if (const std::shared_ptr<Window> window = windowOf(ctx, object)) {
        const std::string property = JSUtilities::jsStringToString(name);
        const bool cleared = JSValueIsNull(ctx, value) || JSValueIsUndefined(ctx, value);
        window->sensorHandlerAssigned(property.substr(2), cleared);
    }
    return handled;
}

// ---- Listeners ----

JSValueRef addEventListener(const BindingCall& call) {
    const std::shared_ptr<Window> window = windowOf(call.ctx, call.self);
    const JSValueRef result = JSNode::addEventListenerTo(call, window);
    if (window && call.count > 0) {
        window->sensorListenerAdded(call.string(0));
    }
    return result;
}

JSValueRef removeEventListener(const BindingCall& call) {
    const std::shared_ptr<Window> window = windowOf(call.ctx, call.self);
    const JSValueRef result = JSNode::removeEventListenerFrom(call, window);
    if (window && call.count > 0) {
        window->sensorListenerRemoved(call.string(0));
    }
    return result;
}

// ---- Dialogs ----

// alert(message): logged and shown in a one-button box; the script goes on at once, before any answer.
JSValueRef alert(const BindingCall& call) {
    if (call.count < 1) {
        return call.undefined();
    }
    std::string text = call.string(0);
    // A zero byte would end the line in the system log and the box's text.
    std::replace(text.begin(), text.end(), '\0', '\x01');
    QPLX_LOG_INFO_MODULE("JS", "%s", text);
    const auto application = Application::getInstance();
    const auto creator = application ? application->getGUICreator() : nullptr;
    if (!creator) {
        QPLX_LOG_WARNING_MODULE("JS", "No dialogs here: the alert is only logged");
        return call.undefined();
    }
    try {
        const auto box = creator->createMessageBox(
            "Alert", text, nullptr, com::tessarine::core::gui::MessageBox::ONE_BUTTON, "Yes", "No", "Cancel");
        if (box) {
            box->show();
        }
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "alert could not show its box: %s", failure.what());
    }
    return call.undefined();
}

// ---- Timers ----

// The delay in whole milliseconds: truncated toward zero into the signed 32-bit range, where delays beyond it
// saturate (2^31 and Infinity wait the longest, 2^31 - 1 ms; browsers wrap them instead, and run such a timer at
// once). NaN and negative delays run at the next frame, as 0 does. What is not taken as given is logged.
int32 toDelay(JSContextRef ctx, JSValueRef value, const char* function) {
    JSValueRef exception = nullptr;
    const double delay = JSValueToNumber(ctx, value, &exception);
    if (exception != nullptr) {
        JSUtilities::PrintException(ctx, exception, function, "", false, nullptr);
        return 0;
    }
    if (std::isnan(delay)) {
        QPLX_LOG_WARNING_MODULE("JS", "%s: the delay is not a number; 0 ms is used", function);
        return 0;
    }
    if (delay < 0) {
        QPLX_LOG_WARNING_MODULE("JS", "%s: the delay %g ms is negative; 0 ms is used", function, delay);
        return 0;
    }
    const int32 truncated = JSUtilities::truncateToInt32(delay);
    if (std::trunc(delay) != truncated) {
        QPLX_LOG_WARNING_MODULE("JS", "%s: the delay %g ms is beyond the longest; %d ms is used", function, delay,
                                truncated);
    }
    return truncated;
}

// setTimeout and setInterval (callback, delay): a Timer handle, or undefined without a callback object.
JSValueRef addTimer(const BindingCall& call, bool repeat) {
    const char* function = repeat ? "setInterval" : "setTimeout";
    if (call.count < 2) {
        return call.undefined();
    }
    const int32 delay = toDelay(call.ctx, call.args[1], function);
    const std::shared_ptr<WebKitVirtualTimeline> virtualTimeline = timeline();
    if (!JSValueIsObject(call.ctx, call.args[0]) || !virtualTimeline) {
        QPLX_LOG_WARNING_MODULE("JS", "%s: the callback is not a function; no timer is made", function);
        return call.undefined();
    }
    const JSObjectRef callback = JSValueToObject(call.ctx, call.args[0], nullptr);
    return JSTimer::makeTimerObject(call.ctx, virtualTimeline->addCallback(call.ctx, callback, delay, repeat));
}

JSValueRef setTimeout(const BindingCall& call) {
    return addTimer(call, false);
}

JSValueRef setInterval(const BindingCall& call) {
    return addTimer(call, true);
}

// clearTimeout and clearInterval (handle): removes the handle's timer of either kind; anything else does nothing.
JSValueRef clearTimer(const BindingCall& call) {
    const std::shared_ptr<WebKitVirtualTimeline> virtualTimeline = timeline();
    if (call.count > 0 && JSValueIsObject(call.ctx, call.args[0]) && virtualTimeline) {
        virtualTimeline->removeCallback(
            JSTimer::getTimerId(call.ctx, JSValueToObject(call.ctx, call.args[0], nullptr)));
    }
    return call.undefined();
}

// ---- Animation frames ----

// requestAnimationFrame(callback): one pending request, the latest. The function is kept on the global object,
// where the timeline reads it, whatever this the call had.
JSValueRef requestAnimationFrame(const BindingCall& call) {
    const std::shared_ptr<WebKitVirtualTimeline> virtualTimeline = timeline();
    if (call.count < 1 || !virtualTimeline) {
        return call.undefined();
    }
    JSValueRef exception = nullptr;
    const JSObjectRef callback = JSValueToObject(call.ctx, call.args[0], &exception);
    if (exception != nullptr || callback == nullptr) {
        return call.undefined();
    }
    virtualTimeline->setAnimationFrameCallback(call.ctx, callback);
    static const utils::PropertyName storedName("__requestAnimationFrame");
    JSUtilities::setPropertyAsObject(call.ctx, JSContextGetGlobalObject(call.ctx), storedName, callback, false);
    return call.undefined();
}

// cancelRequestAnimationFrame(...): drops the pending request, whatever the arguments.
JSValueRef cancelRequestAnimationFrame(const BindingCall& call) {
    if (const std::shared_ptr<WebKitVirtualTimeline> virtualTimeline = timeline()) {
        virtualTimeline->clearAnimationFrameCallback();
    }
    return call.undefined();
}

// ---- Base64 ----

// btoa(text): the Base64 of the text's UTF-8 bytes (characters above U+00FF are encoded, not refused).
JSValueRef btoa(const BindingCall& call) {
    if (call.count < 1) {
        return call.undefined();
    }
    const std::string text = call.string(0);
    return call.makeString(
        com::tessarine::core::util::StringUtils::base64Encode(com::tessarine::core::Data::New(text)));
}

bool isBase64Character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// True when text is Base64 characters followed by at most two "=": the decoder reads nothing after the first other.
bool isBase64Text(const std::string& text) {
    const auto end = std::find_if_not(text.begin(), text.end(), isBase64Character);
    const auto fill = std::find_if(end, text.end(), [](char c) { return c != '='; });
    return fill == text.end() && text.end() - end <= 2;
}

// atob(text): the decoded bytes read as UTF-8, all of them; text that is not Base64 is logged and decoded up to its
// first character outside Base64.
JSValueRef atob(const BindingCall& call) {
    if (call.count < 1) {
        return call.undefined();
    }
    const std::string text = call.string(0);
    if (!isBase64Text(text)) {
        QPLX_LOG_WARNING_MODULE("JS", "atob: the text is not Base64; only the part before its first other character "
                                      "is decoded");
    }
    const com::tessarine::core::SPData bytes = com::tessarine::core::util::StringUtils::base64Decode(text);
    return JSUtilities::makeJSStringWithZeros(call.ctx, reinterpret_cast<const char*>(bytes->getBytes()),
                                              bytes->getLength());
}

// ---- The rest ----

// getComputedStyle(element): the element's live "style" object; undefined without an object.
JSValueRef getComputedStyle(const BindingCall& call) {
    if (call.count < 1) {
        return call.undefined();
    }
    JSValueRef exception = nullptr;
    const JSObjectRef element = JSValueToObject(call.ctx, call.args[0], &exception);
    if (exception != nullptr || element == nullptr) {
        return call.undefined();
    }
    return JSUtilities::getPropertyAsValue(call.ctx, element, "style");
}

// scrollTo and postMessage: a page without scrolling or other windows answers them with nothing.
JSValueRef doNothing(const BindingCall& call) {
    return call.undefined();
}

void setFunction(JSContextRef ctx, JSObjectRef object, const char* name, JSObjectCallAsFunctionCallback callback) {
    const utils::ScopedJSString text(name);
    JSUtilities::setPropertyAsObject(ctx, object, name, JSObjectMakeFunctionWithCallback(ctx, text.get(), callback),
                                     true);
}

// Runs inside the making of the global context: no script runs and the context is not published yet.
void initialize(JSContextRef ctx, JSObjectRef object) {
    const SPWebKitNode window = std::make_shared<Window>(ctx);
    JSObjectSetPrivate(object, new SPWebKitNode(window));
    JSUtilities::setPropertyAsObject(ctx, object, "screen", JSScreen::JSClass()->makeObject(ctx), false);
    JSUtilities::setPropertyAsObject(ctx, object, "performance", JSPerformance::JSClass()->makeObject(ctx), false);
    JSUtilities::setPropertyAsObject(ctx, object, "location", JSLocation::JSClass()->makeObject(ctx), false);
    setFunction(ctx, object, "webkitRequestAnimationFrame", bindingFunction<requestAnimationFrame>);
    setFunction(ctx, object, "requestAnimationFrame", bindingFunction<requestAnimationFrame>);
    setFunction(ctx, object, "webkitCancelRequestAnimationFrame", bindingFunction<cancelRequestAnimationFrame>);
    setFunction(ctx, object, "cancelRequestAnimationFrame", bindingFunction<cancelRequestAnimationFrame>);
    // The read-only functions are the global object's own, like the four above: as functions of the class, the
    // engine let strict code inside a function replace them (`window.setTimeout = f` went through there).
    setFunction(ctx, object, "alert", bindingFunction<alert>);
    setFunction(ctx, object, "setInterval", bindingFunction<setInterval>);
    setFunction(ctx, object, "setTimeout", bindingFunction<setTimeout>);
    setFunction(ctx, object, "clearInterval", bindingFunction<clearTimer>);
    setFunction(ctx, object, "clearTimeout", bindingFunction<clearTimer>);
    setFunction(ctx, object, "getComputedStyle", bindingFunction<getComputedStyle>);
    setFunction(ctx, object, "scrollTo", bindingFunction<doNothing>);
    setFunction(ctx, object, "postMessage", bindingFunction<doNothing>);
    setFunction(ctx, object, "btoa", bindingFunction<btoa>);
    setFunction(ctx, object, "atob", bindingFunction<atob>);
}

} // namespace

void JSWindow::init() {
    networkListener = std::make_shared<NetworkListenerHelper>(this);
    if (const SPSystemInfo info = systemInfo()) {
        info->addNetworkStateListener(networkListener);
    } else {
        QPLX_LOG_DEBUG_MODULE("JS", "No system information: the window hears no network changes");
    }

    const JSPropertyAttributes none = kJSPropertyAttributeNone;
    const JSPropertyAttributes readOnly = kJSPropertyAttributeReadOnly;
    static const JSStaticValue values[] = {
        {"window", bindingGetter<getSelf>, nullptr, kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete},
        {"self", bindingGetter<getSelf>, nullptr, none},
        {"top", bindingGetter<getSelf>, nullptr, none},
        {"innerWidth", bindingGetter<getInnerWidth>, nullptr, readOnly},
        {"innerHeight", bindingGetter<getInnerHeight>, nullptr, readOnly},
        {"devicePixelRatio", bindingGetter<getDevicePixelRatio>, bindingSetter<ignoreAssignment>, none},
        {"orientation", bindingGetter<getOrientation>, nullptr, readOnly},
        {"onload", getHandler, setHandler, none},
        {"ontouchstart", getHandler, setHandler, none},
        {"ontouchend", getHandler, setHandler, none},
        {"ontouchmove", getHandler, setHandler, none},
        {"ontouchcancel", getHandler, setHandler, none},
        {"onmousedown", getHandler, setHandler, none},
        {"onmousemove", getHandler, setHandler, none},
        {"onmouseup", getHandler, setHandler, none},
        {"onmousecancel", getHandler, setHandler, none},
        {"onqplxappfinish", getHandler, setHandler, none},
        {"onerror", getHandler, setHandler, none},
        {"ondeviceorientation", getHandler, setSensorHandler, none},
        {"ondevicemotion", getHandler, setSensorHandler, none},
        {nullptr, nullptr, nullptr, 0},
    };
    // The read-only functions are set by initialize.
    static const JSStaticFunction functions[] = {
        {"addEventListener", bindingFunction<addEventListener>, none},
        {"removeEventListener", bindingFunction<removeEventListener>, none},
        {nullptr, nullptr, 0},
    };
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = "Window";
    definition.staticValues = values;
    definition.staticFunctions = functions;
    definition.initialize = initialize;
    // Not createClass: the global object keeps the automatic prototype (see the class).
    classRef = JSClassCreate(&definition);
}

void JSWindow::releaseClass() {
    if (networkListener) {
        if (const SPSystemInfo info = systemInfo()) {
            info->removeNetworkStateListener(networkListener);
        }
        networkListener.reset();
    }
    JSAbstractObject::releaseClass();
}

void JSWindow::notifyNetworkStateChanged(bool reachable) {
    const char* type = reachable ? "online" : "offline";
    const WebKitContext* context = WebKitContext::getInstance();
    if (!context->isInitialized()) {
        return;
    }
    for (const SPWebKitNode& node : {context->getDocument(), context->getWindowNode(), context->getBody()}) {
        if (node) {
            node->notifyEventListeners(type, 0, nullptr);
        }
    }
}

SPWebKitNode JSWindow::getWindowNode(JSContextRef ctx, JSObjectRef object) {
    JSWindow* windows = madeInstance();
    // Only the global object of this class holds a window; other objects' private data is theirs.
    if (object == nullptr || windows == nullptr || windows->classRef == nullptr ||
        !JSValueIsObjectOfClass(ctx, object, windows->classRef)) {
        return SPWebKitNode();
    }
    const auto* held = static_cast<SPWebKitNode*>(JSObjectGetPrivate(object));
    return held != nullptr ? *held : SPWebKitNode();
}

JSWindow::NetworkListenerHelper::NetworkListenerHelper(JSWindow* window) : window(window) {
}

void JSWindow::NetworkListenerHelper::notifyNetworkStateChanged(bool reachable) {
    window->notifyNetworkStateChanged(reachable);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
