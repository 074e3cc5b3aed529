/*
 * Wraps a timer's number in a script object: makeTimerObject copies the id to the heap, getTimerId
 * reads it back, and finalize frees it.
 */
#include "com/tessarine/service/js/core/JSTimer.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

void finalize(JSObjectRef object) {
    // Frees only the number; the timer itself is not touched.
    delete static_cast<int32*>(JSObjectGetPrivate(object));
}

} // namespace

void JSTimer::init() {
    defineClass("Timer", nullptr, nullptr, nullptr, finalize);
}

JSObjectRef JSTimer::makeTimerObject(JSContextRef ctx, int32 id) {
    return JSClass()->makeObjectWithPrivate(ctx, new int32(id));
}

int32 JSTimer::getTimerId(JSContextRef ctx, JSObjectRef object) {
    JSTimer* timers = JSClass();
    // Tested before the cast, as other classes keep other types in their private data.
    if (object == nullptr || !JSValueIsObjectOfClass(ctx, object, timers->classRef)) {
        return 0;
    }
    const auto* id = static_cast<const int32*>(JSObjectGetPrivate(object));
    return id != nullptr ? *id : 0;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
