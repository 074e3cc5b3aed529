#ifndef IOS_OSX_COM_TESSARINE_CORE_LOCATION_IOSANDOSXCOMPASSMANAGER_H
#define IOS_OSX_COM_TESSARINE_CORE_LOCATION_IOSANDOSXCOMPASSMANAGER_H

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/location/CompassManager.h"

namespace ios_osx {
namespace com {
namespace tessarine {
namespace core {
namespace location {

/*!
 @class IOSAndOSXCompassManager
 The platform's heading source. This build has no compass yet, so it is
 inert: it never has a heading to report. It exists so that the application
 has its full set of platform objects; the headings come with the location
 service.
*/
class IOSAndOSXCompassManager : public ::com::tessarine::core::Object,
                                public ::com::tessarine::core::location::CompassManager {
    QPLX_CLASS_OBJECT
public:
    IOSAndOSXCompassManager();
    ~IOSAndOSXCompassManager() override;
};

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios_osx

#endif
