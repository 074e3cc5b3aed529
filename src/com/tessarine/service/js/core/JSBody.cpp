#include "com/tessarine/service/js/core/JSBody.h"

#include "com/tessarine/service/js/core/JSNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

// The Node class's callbacks do the work; the body's own have nothing to add.
void initialize(JSContextRef, JSObjectRef) {}
void finalize(JSObjectRef) {}

} // namespace

JSBody* JSBody::sharedInstance = nullptr;

JSBody::JSBody() = default;

JSBody* JSBody::JSClass() {
    return getSharedInstance(sharedInstance);
}

void JSBody::init() {
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = "HTMLBodyElement";
    definition.parentClass = JSNode::JSClass()->getClassRef();
    definition.initialize = initialize;
    definition.finalize = finalize;
    classRef = createClass(definition);
}

void JSBody::destroySharedInstance() {
    deleteSharedInstance(sharedInstance);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
