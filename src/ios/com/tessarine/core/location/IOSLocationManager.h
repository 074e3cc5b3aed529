#ifndef IOS_COM_TESSARINE_CORE_LOCATION_IOSLOCATIONMANAGER_H
#define IOS_COM_TESSARINE_CORE_LOCATION_IOSLOCATIONMANAGER_H

#include "com/tessarine/core/location/AbstractLocationManager.h"
#include "platform/SimulatedLocationSource.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace location {

/*!
 @class IOSLocationManager
 The platform's position source. This machine has no receiver: the fixes
 and failures come from the simulation file through its source
 (getSimulatedSource), and reach the listeners only while the manager runs.
 Nothing asks the user, so the authorisation status is always authorised.

 A fix becomes a Location whose accuracy is the horizontal accuracy plus
 half the vertical one, negative values (unmeasured) included, and is kept
 as the last location until end. Main thread only.
*/
class IOSLocationManager : public ::com::tessarine::core::location::AbstractLocationManager {
    QPLX_CLASS_OBJECT
public:
    IOSLocationManager();
    /*! Does not stop or end: callers stop and end first. */
    ~IOSLocationManager() override;

    /*! Throws IllegalStateException "Trying to initialize an already initialized LocationManager instance." when
     * initialised. */
    void init() override;
    /*!
     Throws IllegalStateException "Trying to finalize a non initialized
     LocationManager instance." when not initialised. Forgets the last fix and
     stops the updates, but leaves isRunning as it was: callers stop first.
    */
    void end() override;
    bool isInitialized() override;
    /*!
     Throws IllegalStateException "The location manager has not been initialized yet" before init,
     "Trying to start an already started location manager" while running.
    */
    void start() override;
    /*!
     Throws IllegalStateException "The location manager has not been initialized yet" before init,
     "Trying to stop a non running location manager" when not running.
    */
    void stop() override;
    bool isRunning() override;
    ::com::tessarine::core::location::SPLocation getLastLocation() override;
    /*! AUTHORIZATION_AUTHORIZED. */
    int32 getAuthorizationStatus() override;

    /*! Where the simulation file's fixes and failures enter. */
    platform::SimulatedLocationSource& getSimulatedSource();

private:
    void fixReceived(const platform::SimulatedLocationSource::Fix& fix);
    void failureReceived(int32 code, const std::string& text);
    void checkInitialized() const;

    bool initialized;
    bool running;
    platform::SimulatedLocationSource source;
    ::com::tessarine::core::location::SPLocation lastLocation;
};

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
