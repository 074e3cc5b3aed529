#include "ios/com/tessarine/core/input/IOSAccelerometer.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/framework/Application.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::input::IOSAccelerometer)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace input {

IOSAccelerometer::IOSAccelerometer() : running(false) {
}

IOSAccelerometer::~IOSAccelerometer() = default;

void IOSAccelerometer::start() {
    if (running) {
        QPLX_THROW(::com::tessarine::core::IllegalStateException, "Trying to start an already started accelerometer.");
    }
    const ::com::tessarine::core::framework::SPApplication application =
        ::com::tessarine::core::framework::Application::getInstance();
    if (updateInterval == 0.0f && application) {
        setUpdateInterval(application->getFrameInterval());
    }
    running = true;
}

void IOSAccelerometer::stop() {
    if (!running) {
        QPLX_THROW(::com::tessarine::core::IllegalStateException, "Trying to stop a non running accelerometer.");
    }
    running = false;
}

bool IOSAccelerometer::isRunning() {
    return running;
}

void IOSAccelerometer::setUpdateInterval(float32 seconds) {
    if (seconds == updateInterval) {
        return;
    }
    // No platform sensor to pass the interval on to.
    AbstractAccelerometer::setUpdateInterval(seconds);
}

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
