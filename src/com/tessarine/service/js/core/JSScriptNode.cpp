/*
 * Exposes a script element's source, type and async flag to scripts. Each getter and setter first
 * goes from the script object to its ScriptData through scriptOf, then reads or writes there, so
 * no state lives in this binding. makeObject creates the pair of script object and ScriptData, and
 * the Node class, set as parent in init, supplies the lookup of the native node and the event
 * handlers.
 */
#include "com/tessarine/service/js/core/JSScriptNode.h"

#include <memory>

#include "com/tessarine/service/js/core/BindingCall.h"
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

// Empty when the object has no native node or one of another kind; the getters then answer an
// empty string or false and the setters do nothing.
SPScriptData scriptOf(JSContextRef ctx, JSObjectRef object) {
    return std::dynamic_pointer_cast<ScriptData>(JSNode::getNativeNode(ctx, object));
}

JSValueRef getSrc(const BindingCall& call) {
    const SPScriptData script = scriptOf(call.ctx, call.self);
    return call.makeString(script ? script->getSrc() : std::string());
}

void setSrc(const BindingCall& call) {
    if (const SPScriptData script = scriptOf(call.ctx, call.self)) {
        script->setSrc(call.string(0));
    }
}

JSValueRef getType(const BindingCall& call) {
    const SPScriptData script = scriptOf(call.ctx, call.self);
    return call.makeString(script ? script->getAttribute("type", nullptr) : std::string());
}

void setType(const BindingCall& call) {
    // Type is kept as a plain attribute, so setting it here and setting the attribute "type" on
    // the node reach the same value.
    if (const SPScriptData script = scriptOf(call.ctx, call.self)) {
        script->setAttribute("type", call.string(0));
    }
}

JSValueRef getAsync(const BindingCall& call) {
    const SPScriptData script = scriptOf(call.ctx, call.self);
    return call.makeBoolean(script && script->isAsync());
}

void setAsync(const BindingCall& call) {
    if (const SPScriptData script = scriptOf(call.ctx, call.self)) {
        script->setAsync(call.boolean(0));
    }
}

// The two handlers use the callbacks of JSNode directly, without the BindingCall wrappers.
const JSStaticValue scriptValues[] = {
    {"src", bindingGetter<getSrc>, bindingSetter<setSrc>, kJSPropertyAttributeNone},
    {"type", bindingGetter<getType>, bindingSetter<setType>, kJSPropertyAttributeNone},
    {"async", bindingGetter<getAsync>, bindingSetter<setAsync>, kJSPropertyAttributeNone},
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
    // Held as a pointer to the base node type, not to ScriptData, because scriptOf reads it back
    // through JSNode and casts down from there.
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
