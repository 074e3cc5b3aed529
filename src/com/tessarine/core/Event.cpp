/*
 * Holds a shared reference to the event's source, which keeps that object alive at least as long
 * as the event.
 */
#include "com/tessarine/core/Event.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::Event)

namespace com {
namespace tessarine {
namespace core {

Event::Event(const SPObject& source) {
    // Rejecting an empty source here means getSource never answers empty.
    if (!source) {
        QPLX_THROW(NullPointerException, "The given source pointer cannot be null.");
    }
    this->source = source;
}

Event::~Event() = default;

SPObject Event::getSource() const {
    return source;
}

} // namespace core
} // namespace tessarine
} // namespace com
