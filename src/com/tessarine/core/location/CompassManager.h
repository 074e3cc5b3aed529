#ifndef COM_TESSARINE_CORE_LOCATION_COMPASSMANAGER_H
#define COM_TESSARINE_CORE_LOCATION_COMPASSMANAGER_H

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace location {

/*!
 @class CompassManager
 Reports the device's heading to its listeners.
 Only its type is needed so far; its operations come with the location service.
*/
class CompassManager {
public:
    virtual ~CompassManager();

    virtual ::com::tessarine::core::SPClass getClass() const = 0;

    static ::com::tessarine::core::SPClass classObject;
};

typedef std::shared_ptr<CompassManager> SPCompassManager;

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com

#endif
