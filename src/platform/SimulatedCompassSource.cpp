/*
 * Passes each heading on to one stored handler within the call to deliverHeading and keeps none
 * for later. Availability and running are separate flags: start does not look at the first.
 */
#include "platform/SimulatedCompassSource.h"

namespace platform {

SimulatedCompassSource::SimulatedCompassSource() : available(false), running(false) {
}

SimulatedCompassSource::~SimulatedCompassSource() = default;

void SimulatedCompassSource::setAvailable(bool available) {
    this->available = available;
}

bool SimulatedCompassSource::isAvailable() const {
    return available;
}

void SimulatedCompassSource::start(const HeadingHandler& handler) {
    this->handler = handler;
    running = true;
}

void SimulatedCompassSource::stop() {
    running = false;
    // Lets go of what the handler captured as well.
    handler = nullptr;
}

bool SimulatedCompassSource::isRunning() const {
    return running;
}

bool SimulatedCompassSource::deliverHeading(float64 trueHeading, float64 magneticHeading, float64 accuracy) {
    if (!running) {
        return false;
    }
    // A copy: the handler may stop this source.
    const HeadingHandler current = handler;
    // The handler may have called stop by the time this returns; the answer is still true, since
    // the heading was handed over.
    current(trueHeading, magneticHeading, accuracy);
    return true;
}

} // namespace platform
