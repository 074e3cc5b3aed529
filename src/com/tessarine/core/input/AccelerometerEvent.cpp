/*
 * Carries one accelerometer reading to the listeners. The source goes to the Event base and the
 * three values are set only at construction, so listeners that share one event read the same
 * numbers.
 */
#include "com/tessarine/core/input/AccelerometerEvent.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::input::AccelerometerEvent)

namespace com {
namespace tessarine {
namespace core {
namespace input {

AccelerometerEvent::AccelerometerEvent(const SPObject& source, float64 x, float64 y, float64 z) : Event(source), x(x), y(y), z(z) {
}

AccelerometerEvent::~AccelerometerEvent() = default;

float64 AccelerometerEvent::getX() const {
    return x;
}

float64 AccelerometerEvent::getY() const {
    return y;
}

float64 AccelerometerEvent::getZ() const {
    return z;
}

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
