#ifndef IOS_OSX_COM_TESSARINE_CORE_LOCATION_IOSANDOSXCOMPASSMANAGER_H
#define IOS_OSX_COM_TESSARINE_CORE_LOCATION_IOSANDOSXCOMPASSMANAGER_H

#include "com/tessarine/core/location/AbstractCompassManager.h"
#include "platform/SimulatedCompassSource.h"

namespace ios_osx {
namespace com {
namespace tessarine {
namespace core {
namespace location {

/*!
 @class IOSAndOSXCompassManager
 The platform's heading source. This machine has no magnetometer: whether
 there is a compass, and the headings, come from the simulation file
 through its source (getSimulatedSource); until the file turns it on there
 is none, and every start reports "Compass not available on this device" to
 the listeners. Headings reach the listeners only while the manager runs,
 stamped with the time they arrive. Main thread only.
*/
class IOSAndOSXCompassManager : public ::com::tessarine::core::location::AbstractCompassManager {
    QPLX_CLASS_OBJECT
public:
    IOSAndOSXCompassManager();
    /*! Stops the updates when running. */
    ~IOSAndOSXCompassManager() override;

    void start() override;
    void stop() override;
    bool isRunning() override;
    bool isAvailable() override;

    /*! Where the simulation file's availability and headings enter. */
    platform::SimulatedCompassSource& getSimulatedSource();

private:
    void headingReceived(float64 trueHeading, float64 magneticHeading, float64 accuracy);

    bool running;
    platform::SimulatedCompassSource source;
};

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios_osx

#endif
