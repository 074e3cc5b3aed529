#ifndef IOS_COM_TESSARINE_CORE_INPUT_IOSACCELEROMETER_H
#define IOS_COM_TESSARINE_CORE_INPUT_IOSACCELEROMETER_H

#include "com/tessarine/core/input/AbstractAccelerometer.h"
#include "platform/SimulatedAccelerometer.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class IOSAccelerometer
 The platform's accelerometer. This machine has no motion sensor: the
 samples come from the simulation file through its sensor
 (getSimulatedSensor), which, while started, pushes the latest sample once
 every update interval, nothing before the first sample. Main thread only.
*/
class IOSAccelerometer : public ::com::tessarine::core::input::AbstractAccelerometer {
    QPLX_CLASS_OBJECT
public:
    IOSAccelerometer();
    ~IOSAccelerometer() override;

    /*!
     Throws IllegalStateException "Trying to start an already started accelerometer." when already started. An
     update interval of 0 becomes the application's frame interval first.
    */
    void start() override;
    /*! Throws IllegalStateException "Trying to stop a non running accelerometer." when not started. */
    void stop() override;
    bool isRunning() override;
    /*!
     Stores a new interval, and a running sensor takes it at once; the same
     interval again changes nothing. A zero, negative or non-finite interval
     is kept as given but run at the frame period.
    */
    void setUpdateInterval(float32 seconds) override;

    /*! Where the simulation file's samples enter. */
    platform::SimulatedAccelerometer& getSimulatedSensor();

private:
    bool running;
    platform::SimulatedAccelerometer sensor;
};

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
