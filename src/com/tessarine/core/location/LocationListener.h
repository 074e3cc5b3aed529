#ifndef COM_TESSARINE_CORE_LOCATION_LOCATIONLISTENER_H
#define COM_TESSARINE_CORE_LOCATION_LOCATIONLISTENER_H

#include <memory>

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/location/Location.h"
#include "com/tessarine/core/location/LocationManager.h"

namespace com {
namespace tessarine {
namespace core {
namespace location {

/*!
 @class LocationListener
 Hears a location manager's fixes and failures, on the main thread.
*/
class LocationListener {
public:
    virtual ~LocationListener();

    virtual void locationChanged(const SPLocationManager& manager, const SPLocation& location) = 0;
    virtual void locationError(const SPLocationManager& manager, const SPError& error) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<LocationListener> SPLocationListener;

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com

#endif
