/*
 * Carries one tap to the gesture listeners. The type and a copy of the position are set only at
 * construction, so the listeners that share the event see the same tap.
 */
#include "com/tessarine/core/input/GestureEvent.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::input::GestureEvent)

namespace com {
namespace tessarine {
namespace core {
namespace input {

GestureEvent::GestureEvent(const SPObject& source, Type type, const Point2D& position)
    : Event(source), type(type), position(position) {
}

GestureEvent::~GestureEvent() = default;

GestureEvent::Type GestureEvent::getType() const {
    return type;
}

Point2D GestureEvent::getPosition() const {
    return position;
}

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
