#ifndef PLATFORM_SIMULATEDATTITUDE_H
#define PLATFORM_SIMULATEDATTITUDE_H

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class SimulatedAttitude
 The motion sensor's attitude on a machine without one: the simulation file
 sets pitch, roll and yaw in radians, and readers poll it. Zeros until set,
 as a device's motion record reads before its first sample. Main thread only.
*/
class SimulatedAttitude {
public:
    SimulatedAttitude();

    void set(float64 pitch, float64 roll, float64 yaw);

    float64 getPitch() const;
    float64 getRoll() const;
    float64 getYaw() const;

private:
    float64 pitch;
    float64 roll;
    float64 yaw;
};

} // namespace platform

#endif
