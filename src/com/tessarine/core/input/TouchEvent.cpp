/*
 * Carries one touch phase to the listeners. Both lists are copied, so later changes to the Input's
 * active list do not reach the event, but the copies share their Touch objects, which show any
 * later update.
 */
#include "com/tessarine/core/input/TouchEvent.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::input::TouchEvent)

namespace com {
namespace tessarine {
namespace core {
namespace input {

TouchEvent::TouchEvent(const SPObject& source, Type type, const std::vector<SPTouch>& allTouches,
                       const std::vector<SPTouch>& touches)
    : Event(source), type(type), allTouches(allTouches), touches(touches) {
}

TouchEvent::~TouchEvent() = default;

TouchEvent::Type TouchEvent::getType() const {
    return type;
}

// The reference points into the event and is valid only while the event lives.
const std::vector<SPTouch>& TouchEvent::getAllTouches() const {
    return allTouches;
}

const std::vector<SPTouch>& TouchEvent::getTouches() const {
    return touches;
}

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
