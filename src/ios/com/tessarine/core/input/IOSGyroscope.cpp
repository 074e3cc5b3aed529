#include "ios/com/tessarine/core/input/IOSGyroscope.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/input/GyroscopeEvent.h"
#include "ios/com/tessarine/core/input/SensorUpdateInterval.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::input::IOSGyroscope)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace input {

using ::com::tessarine::core::framework::Application;
using ::com::tessarine::core::framework::SPApplicationEvent;

namespace {

const float64 degreesPerRadian = 57.29577951308232;

// Timers count whole nanoseconds and the interval is a float: 1/30 s as a float is a little more than two 1/60 s
// frames, and without this slack every event would wait for a third frame.
const float64 pollSlackSeconds = 1e-6;

} // namespace

IOSGyroscope::IOSGyroscope() : running(false) {
}

IOSGyroscope::~IOSGyroscope() = default;

void IOSGyroscope::start() {
    if (running) {
        QPLX_THROW(::com::tessarine::core::IllegalStateException, "Trying to start an already started gyroscope.");
    }
    const ::com::tessarine::core::framework::SPApplication application = Application::getInstance();
    // Without an application (a bare test) nothing ticks, so there is nothing to poll with.
    if (application) {
        application->addApplicationListener(getSPThis<::com::tessarine::core::framework::ApplicationListener>());
        pollTimer = application->createTimer();
    }
    if (updateInterval == 0.0f) {
        setUpdateInterval(SensorUpdateInterval::getFramePeriod());
    }
    running = true;
}

void IOSGyroscope::stop() {
    if (!running) {
        QPLX_THROW(::com::tessarine::core::IllegalStateException, "Trying to stop a non running gyroscope.");
    }
    const ::com::tessarine::core::framework::SPApplication application = Application::getInstance();
    if (application) {
        application->removeApplicationListener(getSPThis<::com::tessarine::core::framework::ApplicationListener>());
    }
    pollTimer.reset();
    running = false;
}

bool IOSGyroscope::isRunning() {
    return running;
}

void IOSGyroscope::setUpdateInterval(float32 seconds) {
    if (seconds == updateInterval) {
        return;
    }
    // The polling reads it on every tick.
    AbstractGyroscope::setUpdateInterval(seconds);
}

platform::SimulatedAttitude& IOSGyroscope::getSimulatedAttitude() {
    return attitude;
}

void IOSGyroscope::applicationTick(const SPApplicationEvent&) {
    if (!running || !pollTimer) {
        return;
    }
    pollTimer->update();
    const float64 accumulated = pollTimer->getAccumulatedTime().getSeconds();
    if (accumulated + pollSlackSeconds < SensorUpdateInterval::getEffectiveSeconds(updateInterval)) {
        return;
    }
    notifyGyroscopeListeners(std::make_shared<::com::tessarine::core::input::GyroscopeEvent>(
        getSPThis<::com::tessarine::core::Object>(), attitude.getPitch() * degreesPerRadian,
        attitude.getRoll() * degreesPerRadian, attitude.getYaw() * degreesPerRadian));
    // A listener may have stopped the gyroscope.
    if (pollTimer) {
        pollTimer->reset();
    }
}

void IOSGyroscope::applicationLaunched(const SPApplicationEvent&) {
}

void IOSGyroscope::applicationFinished(const SPApplicationEvent&) {
}

void IOSGyroscope::applicationDeactivating(const SPApplicationEvent&) {
}

void IOSGyroscope::applicationSuspended(const SPApplicationEvent&) {
}

void IOSGyroscope::applicationActivatingFromSuspension(const SPApplicationEvent&) {
}

void IOSGyroscope::applicationActivated(const SPApplicationEvent&) {
}

void IOSGyroscope::applicationEvent(const SPApplicationEvent&) {
}

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
