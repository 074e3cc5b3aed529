/*
 * Adds a notice type and optional data to Event, which takes the source. Both are set once at
 * construction, and all receivers of one event share the same data object, since getData returns a
 * pointer.
 */
#include "com/tessarine/core/framework/ApplicationEvent.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::framework::ApplicationEvent)

namespace com {
namespace tessarine {
namespace core {
namespace framework {

ApplicationEvent::ApplicationEvent(const SPObject& source, EventType type, const SPObject& data)
    : Event(source), type(type), data(data) {
}

ApplicationEvent::~ApplicationEvent() = default;

ApplicationEvent::EventType ApplicationEvent::getType() const {
    return type;
}

SPObject ApplicationEvent::getData() const {
    return data;
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
