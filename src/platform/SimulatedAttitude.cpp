/*
 * Holds the last three angles handed to set and gives them back as they were: nothing here checks
 * a range, wraps an angle or smooths.
 */
#include "platform/SimulatedAttitude.h"

namespace platform {

SimulatedAttitude::SimulatedAttitude() : pitch(0.0), roll(0.0), yaw(0.0) {
}

void SimulatedAttitude::set(float64 pitch, float64 roll, float64 yaw) {
    this->pitch = pitch;
    this->roll = roll;
    this->yaw = yaw;
}

float64 SimulatedAttitude::getPitch() const {
    return pitch;
}

float64 SimulatedAttitude::getRoll() const {
    return roll;
}

float64 SimulatedAttitude::getYaw() const {
    return yaw;
}

} // namespace platform
