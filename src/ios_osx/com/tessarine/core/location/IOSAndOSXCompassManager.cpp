/*
 * Turns headings from the compass source into listener notifications. start hands the source a
 * callback that leads to headingReceived, which wraps the three values in a Heading and passes it
 * on. The running flag is shared by start, stop and the destructor, and keeps the source from
 * being started or stopped twice in a row.
 */
#include "ios_osx/com/tessarine/core/location/IOSAndOSXCompassManager.h"

#include <memory>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Error.h"
#include "ios_osx/com/tessarine/core/util/IOSAndOSXDateTime.h"

QPLX_REGISTER_CLASS(ios_osx::com::tessarine::core::location::IOSAndOSXCompassManager)

namespace ios_osx {
namespace com {
namespace tessarine {
namespace core {
namespace location {

IOSAndOSXCompassManager::IOSAndOSXCompassManager() : running(false) {
}

IOSAndOSXCompassManager::~IOSAndOSXCompassManager() {
    if (running) {
        source.stop();
    }
}

void IOSAndOSXCompassManager::start() {
    // Checked before the running flag, so a start without a compass reports the error even when
    // the manager already runs.
    if (!isAvailable()) {
        notifyCompassListenersError(
            std::make_shared<::com::tessarine::core::Error>(0, "Compass not available on this device", nullptr));
        return;
    }
    if (running) {
        return;
    }
    running = true;
    // The callback holds a bare this, so the source must not call it once the manager is gone; the
    // destructor therefore stops a running source.
    source.start([this](float64 trueHeading, float64 magneticHeading, float64 accuracy) {
        headingReceived(trueHeading, magneticHeading, accuracy);
    });
}

void IOSAndOSXCompassManager::stop() {
    if (!running) {
        return;
    }
    running = false;
    source.stop();
}

bool IOSAndOSXCompassManager::isRunning() {
    return running;
}

bool IOSAndOSXCompassManager::isAvailable() {
    return source.isAvailable();
}

platform::SimulatedCompassSource& IOSAndOSXCompassManager::getSimulatedSource() {
    return source;
}

void IOSAndOSXCompassManager::headingReceived(float64 trueHeading, float64 magneticHeading, float64 accuracy) {
    // A default-constructed date holds the current instant, which makes it the arrival time.
    notifyCompassListenersHeadingChanged(std::make_shared<::com::tessarine::core::location::Heading>(
        trueHeading, magneticHeading, accuracy, std::make_shared<util::IOSAndOSXDateTime>()));
}

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios_osx
