/*
 * Passes simulated position fixes and failures on to the location listeners. The expected order of
 * calls is init, start, stop, end, and two flags enforce it by throwing on a call out of turn.
 * While started, the source calls back with either a fix, which is converted, remembered and
 * announced, or a failure, which is only announced.
 */
#include "ios/com/tessarine/core/location/IOSLocationManager.h"

#include <cmath>
#include <memory>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "ios_osx/com/tessarine/core/util/IOSAndOSXDateTime.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::location::IOSLocationManager)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace location {

using ::com::tessarine::core::IllegalStateException;

IOSLocationManager::IOSLocationManager() : initialized(false), running(false) {
}

IOSLocationManager::~IOSLocationManager() = default;

void IOSLocationManager::init() {
    if (initialized) {
        QPLX_THROW(IllegalStateException, "Trying to initialize an already initialized LocationManager instance.");
    }
    initialized = true;
}

void IOSLocationManager::end() {
    if (!initialized) {
        QPLX_THROW(IllegalStateException, "Trying to finalize a non initialized LocationManager instance.");
    }
    // The updates end with the released service; the running flag stays for the caller to clear with stop.
    source.stop();
    lastLocation.reset();
    initialized = false;
}

bool IOSLocationManager::isInitialized() {
    return initialized;
}

void IOSLocationManager::start() {
    // Checked before the running flag, so a manager that is not initialised reports that first,
    // whatever state it was left in.
    checkInitialized();
    if (running) {
        QPLX_THROW(IllegalStateException, "Trying to start an already started location manager");
    }
    source.start([this](const platform::SimulatedLocationSource::Fix& fix) { fixReceived(fix); },
                 [this](int32 code, const std::string& text) { failureReceived(code, text); });
    // Set only once the source has started: if that call throws, the manager does not count as
    // running.
    running = true;
}

void IOSLocationManager::stop() {
    checkInitialized();
    if (!running) {
        QPLX_THROW(IllegalStateException, "Trying to stop a non running location manager");
    }
    source.stop();
    running = false;
}

bool IOSLocationManager::isRunning() {
    return running;
}

::com::tessarine::core::location::SPLocation IOSLocationManager::getLastLocation() {
    // Null until the first fix arrives, and again after end.
    return lastLocation;
}

int32 IOSLocationManager::getAuthorizationStatus() {
    return AUTHORIZATION_AUTHORIZED;
}

platform::SimulatedLocationSource& IOSLocationManager::getSimulatedSource() {
    return source;
}

void IOSLocationManager::fixReceived(const platform::SimulatedLocationSource::Fix& fix) {
    // Rounds down to whole seconds, also before 1970: 12.7 becomes 12 and -0.5 becomes -1, where
    // the cast alone would give 0.
    const auto timestamp = std::make_shared<::ios_osx::com::tessarine::core::util::IOSAndOSXDateTime>(
        static_cast<int64>(std::floor(fix.secondsSince1970)), 0);
    // Not the mean: the horizontal accuracy plus half the vertical one, a negative (unmeasured) value included.
    const float64 accuracy = fix.horizontalAccuracy + 0.5 * fix.verticalAccuracy;
    // A horizontal accuracy of 10 with a vertical one of 4 gives 12; with an unmeasured vertical
    // value of -1 it gives 9.5.
    lastLocation = std::make_shared<::com::tessarine::core::location::Location>(
        fix.longitude, fix.latitude, fix.altitude, timestamp, fix.speed, accuracy);
    // The fix is stored first, so a listener that asks for the last location gets this one.
    notifyLocationListenersLocationChanged(lastLocation);
}

void IOSLocationManager::failureReceived(int32 code, const std::string& text) {
    // A failure leaves lastLocation alone, so the last good fix can still be read.
    notifyLocationListenersError(std::make_shared<::com::tessarine::core::Error>(code, text, nullptr));
}

void IOSLocationManager::checkInitialized() const {
    if (!initialized) {
        QPLX_THROW(IllegalStateException, "The location manager has not been initialized yet");
    }
}

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
