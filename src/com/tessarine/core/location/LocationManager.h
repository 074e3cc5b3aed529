#ifndef COM_TESSARINE_CORE_LOCATION_LOCATIONMANAGER_H
#define COM_TESSARINE_CORE_LOCATION_LOCATIONMANAGER_H

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace location {

/*!
 @class LocationManager
 Reports the device's location to its listeners.
 Only its type is needed so far; its operations come with the location service.
*/
class LocationManager {
public:
    virtual ~LocationManager();

    virtual ::com::tessarine::core::SPClass getClass() const = 0;

    static ::com::tessarine::core::SPClass classObject;
};

typedef std::shared_ptr<LocationManager> SPLocationManager;

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com

#endif
