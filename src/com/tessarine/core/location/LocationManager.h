#ifndef COM_TESSARINE_CORE_LOCATION_LOCATIONMANAGER_H
#define COM_TESSARINE_CORE_LOCATION_LOCATIONMANAGER_H

#include <memory>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace location {

class Location;
class LocationListener;
typedef std::shared_ptr<Location> SPLocation;
typedef std::shared_ptr<LocationListener> SPLocationListener;

/*!
 @class LocationManager
 Reports the device's position to its listeners. States: not initialised,
 initialised (stopped), running; calls out of order throw
 IllegalStateException before anything changes. Main thread only.
*/
class LocationManager {
public:
    /*! getAuthorizationStatus: nobody was asked yet. */
    static constexpr int32 AUTHORIZATION_NOT_DETERMINED = 0;
    /*! getAuthorizationStatus: the user refused, or positions are restricted. */
    static constexpr int32 AUTHORIZATION_REFUSED = 1;
    /*! getAuthorizationStatus: positions may be read. */
    static constexpr int32 AUTHORIZATION_AUTHORIZED = 2;

    virtual ~LocationManager();

    /*! Prepares the platform's location service; throws "Trying to initialize an already initialized LocationManager
     * instance." the second time. */
    virtual void init() = 0;
    /*! Releases it; throws "Trying to finalize a non initialized LocationManager instance." when not initialised.
     * Leaves running as it was: stop first. */
    virtual void end() = 0;
    virtual bool isInitialized() = 0;
    /*! Starts position updates; throws before init and while running. */
    virtual void start() = 0;
    /*! Stops them; throws before init and when not running. */
    virtual void stop() = 0;
    virtual bool isRunning() = 0;
    /*! Throws NullPointerException "The given location listener cannot be null." for null; a listener present already
     * is kept once. */
    virtual void addLocationListener(const SPLocationListener& listener) = 0;
    /*! Removes the listener; one not present changes nothing. */
    virtual void removeLocationListener(const SPLocationListener& listener) = 0;
    virtual void removeAllLocationListeners() = 0;
    /*! The last fix received; null before the first. */
    virtual SPLocation getLastLocation() = 0;
    /*! One of the AUTHORIZATION_ values. */
    virtual int32 getAuthorizationStatus() = 0;

    virtual ::com::tessarine::core::SPClass getClass() const = 0;

    static ::com::tessarine::core::SPClass classObject;
};

typedef std::shared_ptr<LocationManager> SPLocationManager;

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com

#endif
