/*
 * Turns the samples of a simulated motion sensor into accelerometer events. Starting hands the
 * sensor an interval and a callback, and from then on each sample travels from the sensor through
 * that callback to the registered listeners. The running flag guards the order of start and stop,
 * and decides whether a changed interval must also reach the sensor.
 */
#include "ios/com/tessarine/core/input/IOSAccelerometer.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/input/AccelerometerEvent.h"
#include "ios/com/tessarine/core/input/SensorUpdateInterval.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::input::IOSAccelerometer)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace input {

IOSAccelerometer::IOSAccelerometer() : running(false), sensor(platform::MainLoop::getMain()) {
}

IOSAccelerometer::~IOSAccelerometer() = default;

void IOSAccelerometer::start() {
    if (running) {
        QPLX_THROW(::com::tessarine::core::IllegalStateException, "Trying to start an already started accelerometer.");
    }
    if (updateInterval == 0.0f) {
        // Runs while running is still false, so this only stores the frame period; the sensor gets
        // it from the start call below.
        setUpdateInterval(SensorUpdateInterval::getFramePeriod());
    }
    sensor.start(SensorUpdateInterval::getEffectiveSeconds(updateInterval), [this](float64 x, float64 y, float64 z) {
        notifyAccelerometerListeners(std::make_shared<::com::tessarine::core::input::AccelerometerEvent>(
            getSPThis<::com::tessarine::core::Object>(), x, y, z));
    });
    running = true;
}

void IOSAccelerometer::stop() {
    if (!running) {
        QPLX_THROW(::com::tessarine::core::IllegalStateException, "Trying to stop a non running accelerometer.");
    }
    sensor.stop();
    running = false;
}

bool IOSAccelerometer::isRunning() {
    return running;
}

void IOSAccelerometer::setUpdateInterval(float32 seconds) {
    if (seconds == updateInterval) {
        return;
    }
    AbstractAccelerometer::setUpdateInterval(seconds);
    if (running) {
        // A stopped sensor is left alone here, since start reads the stored interval anyway.
        sensor.setInterval(SensorUpdateInterval::getEffectiveSeconds(seconds));
    }
}

platform::SimulatedAccelerometer& IOSAccelerometer::getSimulatedSensor() {
    return sensor;
}

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
