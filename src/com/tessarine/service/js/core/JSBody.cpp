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

void JSBody::init() {
    defineClass("HTMLBodyElement", nullptr, nullptr, initialize, finalize, JSNode::JSClass()->getClassRef());
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
