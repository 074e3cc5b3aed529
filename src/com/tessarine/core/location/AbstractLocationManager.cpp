/*
 * Fans one report from the platform out to the registered listeners. Both notifiers take the same
 * path: get a shared pointer to this manager, copy the listener list, and pass a lambda naming the
 * callback to one helper, which does the looping and the catching.
 */
#include "com/tessarine/core/location/AbstractLocationManager.h"

#include <exception>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::location::AbstractLocationManager)

namespace com {
namespace tessarine {
namespace core {
namespace location {

namespace {

template <typename Call> void tellEach(const std::vector<SPLocationListener>& listeners, const Call& call) {
    for (const SPLocationListener& listener : listeners) {
        // The try sits inside the loop, so a throw costs one listener its call and the loop moves
        // on to the next.
        try {
            call(*listener);
        } catch (const std::exception& e) {
            QPLX_LOG_ERROR("A location listener failed: %s", e.what());
        } catch (...) {
            // Reached for thrown values not derived from std::exception, which offer no what() to
            // log.
            QPLX_LOG_ERROR("A location listener failed: %s", "an exception of an unknown type");
        }
    }
}

} // namespace

AbstractLocationManager::AbstractLocationManager() = default;

AbstractLocationManager::~AbstractLocationManager() = default;

void AbstractLocationManager::addLocationListener(const SPLocationListener& listener) {
    // tellEach dereferences its entries without a check, so null has to be stopped here.
    if (!listener) {
        QPLX_THROW(NullPointerException, "The given location listener cannot be null.");
    }
    listeners.add(listener);
}

void AbstractLocationManager::removeLocationListener(const SPLocationListener& listener) {
    listeners.remove(listener);
}

void AbstractLocationManager::removeAllLocationListeners() {
    listeners.clear();
}

void AbstractLocationManager::notifyLocationListenersLocationChanged(const SPLocation& location) {
    // Besides being the callback's first argument, this local shares ownership of the manager
    // until the loop ends.
    const SPLocationManager self = getSPThis<LocationManager>();
    tellEach(listeners.getCopy(), [&](LocationListener& listener) { listener.locationChanged(self, location); });
}

void AbstractLocationManager::notifyLocationListenersError(const SPError& error) {
    const SPLocationManager self = getSPThis<LocationManager>();
    tellEach(listeners.getCopy(), [&](LocationListener& listener) { listener.locationError(self, error); });
}

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com
