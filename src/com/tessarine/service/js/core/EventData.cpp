/*
 * Fills a new event record with its defaults and takes its time stamp from the system's wall
 * clock, which can be set back between two events.
 */
#include "com/tessarine/service/js/core/EventData.h"

#include <chrono>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

EventData::EventData()
    : propagationStopped(false), bubbles(true), cancelable(true), pageX(0.0f), pageY(0.0f), target(nullptr),
      currentTarget(nullptr), identifier(0), timeStamp(now()), references(nullptr) {}

uint64 EventData::now() {
    const int64 microseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Fractions of a millisecond are cut off: 1234567890 microseconds give 1234 * 1000 + 567 =
    // 1234567.
    return static_cast<uint64>(microseconds / 1000000) * 1000u + static_cast<uint64>(microseconds % 1000000) / 1000u;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
