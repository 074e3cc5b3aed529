/*
 * Keeps the listeners and the update interval for accelerometer implementations, and hands each
 * event given to notifyAccelerometerListeners on to the listeners.
 */
#include "com/tessarine/core/input/AbstractAccelerometer.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::input::AbstractAccelerometer)

namespace com {
namespace tessarine {
namespace core {
namespace input {

// Starts at thirty updates a second, about 0.033 seconds apart, until setUpdateInterval replaces
// it.
AbstractAccelerometer::AbstractAccelerometer() : updateInterval(1.0f / 30.0f) {
}

AbstractAccelerometer::~AbstractAccelerometer() = default;

void AbstractAccelerometer::addAccelerometerListener(const SPAccelerometerListener& listener) {
    if (!listener) {
        QPLX_THROW(NullPointerException, "The given listener cannot be null.");
    }
    listeners.add(listener);
}

void AbstractAccelerometer::removeAccelerometerListener(const SPAccelerometerListener& listener) {
    listeners.remove(listener);
}

void AbstractAccelerometer::removeAllAccelerometerListeners() {
    listeners.clear();
}

// Only stores the value, in seconds between updates; no listener is told of the change.
void AbstractAccelerometer::setUpdateInterval(float32 seconds) {
    updateInterval = seconds;
}

float32 AbstractAccelerometer::getUpdateInterval() {
    return updateInterval;
}

void AbstractAccelerometer::notifyAccelerometerListeners(const SPAccelerometerEvent& event) {
    // Walks a copy, so a listener may add or remove listeners from inside its callback; one
    // removed midway still gets this event.
    for (const SPAccelerometerListener& listener : listeners.getCopy()) {
        listener->accelerometerChanged(event);
    }
}

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
