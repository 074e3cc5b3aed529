/*
 * Carries one gyroscope reading to the listeners. The source goes to the Event base and the three
 * values are set only at construction, so listeners that share one event read the same numbers.
 */
#include "com/tessarine/core/input/GyroscopeEvent.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::input::GyroscopeEvent)

namespace com {
namespace tessarine {
namespace core {
namespace input {

GyroscopeEvent::GyroscopeEvent(const SPObject& source, float64 x, float64 y, float64 z) : Event(source), x(x), y(y), z(z) {
}

GyroscopeEvent::~GyroscopeEvent() = default;

float64 GyroscopeEvent::getX() const {
    return x;
}

float64 GyroscopeEvent::getY() const {
    return y;
}

float64 GyroscopeEvent::getZ() const {
    return z;
}

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
