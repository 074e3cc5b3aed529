/*
 * Holds a gyroscope's listeners and interval and passes each reading on to the listeners. The
 * platform subclass hands notifyGyroscopeListeners one event, and the listeners all receive that
 * same shared object.
 */
#include "com/tessarine/core/input/AbstractGyroscope.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::input::AbstractGyroscope)

namespace com {
namespace tessarine {
namespace core {
namespace input {

AbstractGyroscope::AbstractGyroscope() : updateInterval(1.0f / 30.0f) {
}

AbstractGyroscope::~AbstractGyroscope() = default;

void AbstractGyroscope::addGyroscopeListener(const SPGyroscopeListener& listener) {
    if (!listener) {
        QPLX_THROW(NullPointerException, "The given listener cannot be null.");
    }
    listeners.add(listener);
}

void AbstractGyroscope::removeGyroscopeListener(const SPGyroscopeListener& listener) {
    listeners.remove(listener);
}

void AbstractGyroscope::removeAllGyroscopeListeners() {
    listeners.clear();
}

// Only the field changes here; a subclass that must act on a new interval while it is running has
// to override this.
void AbstractGyroscope::setUpdateInterval(float32 seconds) {
    updateInterval = seconds;
}

float32 AbstractGyroscope::getUpdateInterval() {
    return updateInterval;
}

void AbstractGyroscope::notifyGyroscopeListeners(const SPGyroscopeEvent& event) {
    // An exception from a listener ends the loop, so the listeners after it miss this reading.
    for (const SPGyroscopeListener& listener : listeners.getCopy()) {
        listener->gyroscopeChanged(event);
    }
}

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
