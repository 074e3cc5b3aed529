#ifndef IOS_COM_TESSARINE_CORE_LOCATION_IOSLOCATIONMANAGER_H
#define IOS_COM_TESSARINE_CORE_LOCATION_IOSLOCATIONMANAGER_H

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/location/LocationManager.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace location {

/*!
 @class IOSLocationManager
 The platform's position source. This build has no location service yet,
 so it is inert: it never has a fix to report. It exists so that the
 application has its full set of platform objects; the positions come with
 the location service.
*/
class IOSLocationManager : public ::com::tessarine::core::Object,
                           public ::com::tessarine::core::location::LocationManager {
    QPLX_CLASS_OBJECT
public:
    IOSLocationManager();
    ~IOSLocationManager() override;
};

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
