#include "ios/com/tessarine/core/input/IOSGyroscope.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/framework/Application.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::input::IOSGyroscope)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace input {

IOSGyroscope::IOSGyroscope() : running(false) {
}

IOSGyroscope::~IOSGyroscope() = default;

void IOSGyroscope::start() {
    if (running) {
        QPLX_THROW(::com::tessarine::core::IllegalStateException, "Trying to start an already started gyroscope.");
    }
    const ::com::tessarine::core::framework::SPApplication application =
        ::com::tessarine::core::framework::Application::getInstance();
    if (updateInterval == 0.0f && application) {
        setUpdateInterval(application->getFrameInterval());
    }
    running = true;
}

void IOSGyroscope::stop() {
    if (!running) {
        QPLX_THROW(::com::tessarine::core::IllegalStateException, "Trying to stop a non running gyroscope.");
    }
    running = false;
}

bool IOSGyroscope::isRunning() {
    return running;
}

void IOSGyroscope::setUpdateInterval(float32 seconds) {
    if (seconds == updateInterval) {
        return;
    }
    // No platform sensor to pass the interval on to.
    AbstractGyroscope::setUpdateInterval(seconds);
}

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
