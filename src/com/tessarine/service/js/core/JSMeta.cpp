#include "com/tessarine/service/js/core/JSMeta.h"

#include <memory>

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
    return std::dynamic_pointer_cast<JSMetaNode>(JSNode::getNativeNode(ctx, object));
}

template <const std::string& (JSMetaNode::*read)() const>
JSValueRef getText(JSContextRef ctx, JSObjectRef object, JSStringRef, JSValueRef*) {
    const SPJSMetaNode meta = metaOf(ctx, object);
    return JSUtilities::makeJSString(ctx, meta ? ((*meta).*read)() : std::string());
}

template <void (JSMetaNode::*write)(const std::string&)>
bool setText(JSContextRef ctx, JSObjectRef object, JSStringRef, JSValueRef value, JSValueRef*) {
    if (const SPJSMetaNode meta = metaOf(ctx, object)) {
        ((*meta).*write)(JSUtilities::valueToString(ctx, value));
    }
    return true;
}

const JSStaticValue metaValues[] = {
    {"name", getText<&JSMetaNode::getName>, setText<&JSMetaNode::setName>, kJSPropertyAttributeNone},
    {"content", getText<&JSMetaNode::getContent>, setText<&JSMetaNode::setContent>, kJSPropertyAttributeNone},
    {nullptr, nullptr, nullptr, 0},
};

} // namespace

void JSMeta::init() {
    defineClass("meta", metaValues, nullptr, nullptr, nullptr, JSNode::JSClass()->getClassRef());
}

JSObjectRef JSMeta::makeObject(JSContextRef ctx) {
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
