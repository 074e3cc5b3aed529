/*
 * Backs the script call performance.now() with a native timer. makeObject asks the application for
 * a timer and keeps it in a heap-held pointer as the object's private data. now advances that
 * timer and converts its accumulated time to milliseconds, and finalize frees the holder when the
 * engine collects the object.
 */
#include "com/tessarine/service/js/core/JSPerformance.h"

#include <exception>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/Timer.h"
#include "com/tessarine/service/js/core/BindingCall.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

using com::tessarine::core::util::SPTimer;

// A double, so the division keeps the fraction: 2500000 nanoseconds give 2.5.
const double nanosecondsPerMillisecond = 1000000.0;

void finalize(JSObjectRef object) {
    delete static_cast<SPTimer*>(JSObjectGetPrivate(object));
}

JSValueRef now(const BindingCall& call) {
    // Scripts can call the function on another receiver, whose private data would be of another
    // type, so the class is checked before the cast.
    const bool isPerformance =
        call.self != nullptr && JSValueIsObjectOfClass(call.ctx, call.self, JSPerformance::JSClass()->getClassRef());
    const auto* timer = isPerformance ? static_cast<SPTimer*>(JSObjectGetPrivate(call.self)) : nullptr;
    if (timer == nullptr || !*timer) {
        return JSValueMakeNumber(call.ctx, 0);
    }
    (*timer)->update();
    // In double: a single-precision count of nanoseconds would step by milliseconds after a day.
    return JSValueMakeNumber(call.ctx, static_cast<double>((*timer)->getAccumulatedTime().getNanoseconds()) /
                                           nanosecondsPerMillisecond);
}

const JSStaticFunction performanceFunctions[] = {
    {"now", bindingFunction<now>, kJSPropertyAttributeNone},
    {nullptr, nullptr, 0},
};

} // namespace

void JSPerformance::init() {
    defineClass("Performance", nullptr, performanceFunctions, nullptr, finalize);
}

JSObjectRef JSPerformance::makeObject(JSContextRef ctx) {
    SPTimer timer;
    try {
        const auto application = com::tessarine::core::framework::Application::getInstance();
        timer = application ? application->createTimer() : SPTimer();
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "No timer for performance.now: %s", failure.what());
    }
    // The holder is allocated even when timer stayed empty, so the object is still made.
    return makeObjectWithPrivate(ctx, new SPTimer(timer));
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
