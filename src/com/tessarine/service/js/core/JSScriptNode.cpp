#include "com/tessarine/service/js/core/JSScriptNode.h"

#include <memory>

#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/core/ScriptData.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using utils::JSUtilities;

namespace {

SPScriptData scriptOf(JSContextRef ctx, JSObjectRef object) {
    return std::dynamic_pointer_cast<ScriptData>(JSNode::getNativeNode(ctx, object));
}

JSValueRef getSrc(JSContextRef ctx, JSObjectRef object, JSStringRef, JSValueRef*) {
    const SPScriptData script = scriptOf(ctx, object);
    return JSUtilities::makeJSString(ctx, script ? script->getSrc() : std::string());
}

bool setSrc(JSContextRef ctx, JSObjectRef object, JSStringRef, JSValueRef value, JSValueRef*) {
    if (const SPScriptData script = scriptOf(ctx, object)) {
        script->setSrc(JSUtilities::valueToString(ctx, value));
    }
    return true;
}

JSValueRef getType(JSContextRef ctx, JSObjectRef object, JSStringRef, JSValueRef*) {
    const SPScriptData script = scriptOf(ctx, object);
    return JSUtilities::makeJSString(ctx, script ? script->getAttribute("type", nullptr) : std::string());
}

bool setType(JSContextRef ctx, JSObjectRef object, JSStringRef, JSValueRef value, JSValueRef*) {
    if (const SPScriptData script = scriptOf(ctx, object)) {
        script->setAttribute("type", JSUtilities::valueToString(ctx, value));
    }
    return true;
}

JSValueRef getAsync(JSContextRef ctx, JSObjectRef object, JSStringRef, JSValueRef*) {
    const SPScriptData script = scriptOf(ctx, object);
    return JSValueMakeBoolean(ctx, script && script->isAsync());
}

bool setAsync(JSContextRef ctx, JSObjectRef object, JSStringRef, JSValueRef value, JSValueRef*) {
    if (const SPScriptData script = scriptOf(ctx, object)) {
        script->setAsync(JSValueToBoolean(ctx, value));
    }
    return true;
}

const JSStaticValue scriptValues[] = {
    {"src", getSrc, setSrc, kJSPropertyAttributeNone},
    {"type", getType, setType, kJSPropertyAttributeNone},
    {"async", getAsync, setAsync, kJSPropertyAttributeNone},
    {"onload", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, kJSPropertyAttributeNone},
    {"onerror", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, kJSPropertyAttributeNone},
    {nullptr, nullptr, nullptr, 0},
};

} // namespace

JSScriptNode::JSScriptNode() : JSBindingClass(true) {
    constructorName = "HTMLScriptElement";
}

void JSScriptNode::init() {
    defineClass("Script", scriptValues, nullptr, nullptr, nullptr, JSNode::JSClass()->getClassRef());
}

JSObjectRef JSScriptNode::makeObject(JSContextRef ctx) {
    return makeObjectWithPrivate(ctx, new SPWebKitNode(std::make_shared<ScriptData>()));
}

std::string JSScriptNode::getTagName() {
    return "script";
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
