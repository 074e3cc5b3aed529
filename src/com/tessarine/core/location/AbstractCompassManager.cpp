/*
 * Implements the part of a compass manager that does not depend on the platform: the listener
 * list, the last heading and the calibration flag. Both notifiers hand a copy of the list to
 * tellEach, which calls the listeners one by one and logs what they throw.
 */
#include "com/tessarine/core/location/AbstractCompassManager.h"

#include <exception>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::location::AbstractCompassManager)

namespace com {
namespace tessarine {
namespace core {
namespace location {

namespace {

// The try block sits inside the loop, so a throw ends one listener's call and not the round. The
// second handler takes what does not derive from std::exception and so has no what() to log.
template <typename Call> void tellEach(const std::vector<SPCompassListener>& listeners, const Call& call) {
    for (const SPCompassListener& listener : listeners) {
        try {
            call(*listener);
        } catch (const std::exception& e) {
            QPLX_LOG_ERROR("A compass listener failed: %s", e.what());
        } catch (...) {
            QPLX_LOG_ERROR("A compass listener failed: %s", "an exception of an unknown type");
        }
    }
}

} // namespace

AbstractCompassManager::AbstractCompassManager() : displayHeadingCalibration(true) {
}

AbstractCompassManager::~AbstractCompassManager() = default;

void AbstractCompassManager::addCompassListener(const SPCompassListener& listener) {
    // Null is refused on entry because tellEach dereferences the listeners without a check.
    if (!listener) {
        QPLX_THROW(NullPointerException, "The given compass listener cannot be null.");
    }
    listeners.add(listener);
}

void AbstractCompassManager::removeCompassListener(const SPCompassListener& listener) {
    listeners.remove(listener);
}

void AbstractCompassManager::removeAllCompassListeners() {
    listeners.clear();
}

void AbstractCompassManager::setDisplayHeadingCalibration(bool display) {
    displayHeadingCalibration = display;
}

bool AbstractCompassManager::isDisplayHeadingCalibration() {
    return displayHeadingCalibration;
}

SPHeading AbstractCompassManager::getLastHeading() {
    return lastHeading;
}

void AbstractCompassManager::notifyCompassListenersHeadingChanged(const SPHeading& heading) {
    // Stored before the round, so a listener that calls getLastHeading from headingChanged gets
    // this heading and not the one before.
    lastHeading = heading;
    tellEach(listeners.getCopy(),
             [&](CompassListener& listener) { listener.headingChanged(getSPThis<CompassManager>(), heading); });
}

void AbstractCompassManager::notifyCompassListenersError(const SPError& error) {
    // An error leaves lastHeading as it was, so getLastHeading still gives the heading from before
    // it.
    tellEach(listeners.getCopy(),
             [&](CompassListener& listener) { listener.headingError(getSPThis<CompassManager>(), error); });
}

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com
