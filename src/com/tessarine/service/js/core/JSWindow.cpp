#include "com/tessarine/service/js/core/JSWindow.h"

#include <memory>

#include "com/tessarine/service/js/core/JSLocation.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/core/Window.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

// The global object as scripts see it (the engine's global this), not the object behind it.
JSValueRef getSelf(JSContextRef ctx, JSObjectRef, JSStringRef, JSValueRef*) {
    return JSContextGetGlobalObject(ctx);
}

JSValueRef getHandler(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef*) {
    return JSNode::getEventHandlerOf(ctx, JSWindow::getWindowNode(ctx, object), name);
}

bool setHandler(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef value, JSValueRef* exception) {
    return JSNode::setEventHandlerOf(ctx, JSWindow::getWindowNode(ctx, object), name, value, exception);
}

bool setSensorHandler(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef value, JSValueRef* exception) {
    const bool handled = setHandler(ctx, object, name, value, exception);
    // The device-motion and orientation sensors are started and stopped here once the window drives them.
    return handled;
}

JSValueRef addEventListener(JSContextRef ctx, JSObjectRef, JSObjectRef thisObject, size_t argumentCount,
                            const JSValueRef arguments[], JSValueRef* exception) {
    const JSValueRef result =
        JSNode::addEventListenerTo(ctx, JSWindow::getWindowNode(ctx, thisObject), argumentCount, arguments, exception);
    // The sensor start rules of "devicemotion" and "deviceorientation" come here.
    return result;
}

JSValueRef removeEventListener(JSContextRef ctx, JSObjectRef, JSObjectRef thisObject, size_t argumentCount,
                               const JSValueRef arguments[], JSValueRef*) {
    const JSValueRef result =
        JSNode::removeEventListenerFrom(ctx, JSWindow::getWindowNode(ctx, thisObject), argumentCount, arguments);
    // The sensor stop rules of "devicemotion" and "deviceorientation" come here.
    return result;
}

// Runs inside the making of the global context: no script runs and the context is not published yet.
void initialize(JSContextRef ctx, JSObjectRef object) {
    const SPWebKitNode window = std::make_shared<Window>(ctx);
    JSObjectSetPrivate(object, new SPWebKitNode(window));

    // The page's address.
    utils::JSUtilities::setPropertyAsObject(ctx, object, "location", JSLocation::JSClass()->makeObject(ctx), false);

    // "screen", "performance" and the animation-frame functions are set here once their classes exist.
}

} // namespace

JSWindow* JSWindow::sharedInstance = nullptr;

JSWindow::JSWindow() = default;

JSWindow* JSWindow::JSClass() {
    return getSharedInstance(sharedInstance);
}

void JSWindow::init() {
    const JSPropertyAttributes none = kJSPropertyAttributeNone;
    static const JSStaticValue values[] = {
        {"window", getSelf, nullptr, kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete},
        {"self", getSelf, nullptr, none},
        {"top", getSelf, nullptr, none},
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
    static const JSStaticFunction functions[] = {
        {"addEventListener", addEventListener, none},
        {"removeEventListener", removeEventListener, none},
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

void JSWindow::destroySharedInstance() {
    deleteSharedInstance(sharedInstance);
}

SPWebKitNode JSWindow::getWindowNode(JSContextRef ctx, JSObjectRef object) {
    JSWindow* windows = sharedInstance;
    // Only the global object of this class holds a window; other objects' private data is theirs.
    if (object == nullptr || windows == nullptr || windows->classRef == nullptr ||
        !JSValueIsObjectOfClass(ctx, object, windows->classRef)) {
        return SPWebKitNode();
    }
    const auto* held = static_cast<SPWebKitNode*>(JSObjectGetPrivate(object));
    return held != nullptr ? *held : SPWebKitNode();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
