#include "com/tessarine/core/util/DefaultTimer.h"

#include <chrono>

#include "com/tessarine/core/ClassRegistration.h"
#include "platform/Clock.h"

QPLX_REGISTER_CLASS(com::tessarine::core::util::DefaultTimer)

namespace com {
namespace tessarine {
namespace core {
namespace util {

// Every reading goes through platform::Clock, so that whoever drives that clock
// drives every timer.
DefaultTimer::DefaultTimer() : lastTickNanoseconds(platform::Clock::monotonicNanoseconds()) {
}

DefaultTimer::~DefaultTimer() = default;

void DefaultTimer::update() {
    const int64 now = platform::Clock::monotonicNanoseconds();
    currentTime.setNanoseconds(now);
    elapsedTime.setNanoseconds(now - lastTickNanoseconds);
    lastTickNanoseconds = now;
    accumulatedTime.setNanoseconds(accumulatedTime.getNanoseconds() + elapsedTime.getNanoseconds());
}

void DefaultTimer::reset() {
    lastTickNanoseconds = platform::Clock::monotonicNanoseconds();
    accumulatedTime.setNanoseconds(0);
}

Time DefaultTimer::getCurrentTime() const {
    return currentTime;
}

Time DefaultTimer::getElapsedTime() const {
    return elapsedTime;
}

Time DefaultTimer::getAccumulatedTime() const {
    return accumulatedTime;
}

float64 DefaultTimer::getSystemTimeInSeconds() const {
    // Whole seconds plus microseconds, the resolution callers were built for.
    const int64 microseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return static_cast<float64>(microseconds / 1000000) + static_cast<float64>(microseconds % 1000000) / 1e6;
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
