/*
 * Connects script reads and writes of a meta element's "name" and "content" to the JSMetaNode
 * behind the object. The accessor templates take member-function pointers, so one getter body and
 * one setter body serve both properties. Writes go through the node's own setters, which also
 * refresh the viewport.
 */
#include "com/tessarine/service/js/core/JSMeta.h"

#include <memory>

#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/JSMetaNode.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using utils::JSUtilities;

namespace {

SPJSMetaNode metaOf(JSContextRef ctx, JSObjectRef object) {
    // The cast gives null both for an object without a node and for a node of another kind, so
    // callers test the result before using it.
    return std::dynamic_pointer_cast<JSMetaNode>(JSNode::getNativeNode(ctx, object));
}

template <const std::string& (JSMetaNode::*read)() const> JSValueRef getText(const BindingCall& call) {
    const SPJSMetaNode meta = metaOf(call.ctx, call.self);
    return call.makeString(meta ? ((*meta).*read)() : std::string());
}

template <void (JSMetaNode::*write)(const std::string&)> void setText(const BindingCall& call) {
    if (const SPJSMetaNode meta = metaOf(call.ctx, call.self)) {
        ((*meta).*write)(call.string(0));
    }
}

const JSStaticValue metaValues[] = {
    {"name", bindingGetter<getText<&JSMetaNode::getName>>, bindingSetter<setText<&JSMetaNode::setName>>,
     kJSPropertyAttributeNone},
    {"content", bindingGetter<getText<&JSMetaNode::getContent>>, bindingSetter<setText<&JSMetaNode::setContent>>,
     kJSPropertyAttributeNone},
    {nullptr, nullptr, nullptr, 0},
};

} // namespace

void JSMeta::init() {
    defineClass("meta", metaValues, nullptr, nullptr, nullptr, JSNode::JSClass()->getClassRef());
}

JSObjectRef JSMeta::makeObject(JSContextRef ctx) {
    // The private data must be a heap-allocated SPWebKitNode, not an SPJSMetaNode: JSNode casts
    // the pointer back to exactly that type, and its finalizer deletes it.
    return makeObjectWithPrivate(ctx, new SPWebKitNode(std::make_shared<JSMetaNode>()));
}

std::string JSMeta::getTagName() {
    return "meta";
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
