#ifndef COM_TESSARINE_CORE_LOCATION_COMPASSMANAGER_H
#define COM_TESSARINE_CORE_LOCATION_COMPASSMANAGER_H

#include <memory>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace location {

class CompassListener;
class Heading;
typedef std::shared_ptr<CompassListener> SPCompassListener;
typedef std::shared_ptr<Heading> SPHeading;

/*!
 @class CompassManager
 Reports the device's heading to its listeners. Stopped or running; a start
 on a device without a compass reports the failure to the listeners instead
 of throwing. Main thread only.
*/
class CompassManager {
public:
    virtual ~CompassManager();

    /*!
     Without a compass, tells every listener headingError with code 0 and
     "Compass not available on this device", and stays stopped; otherwise
     starts heading updates unless they run already.
    */
    virtual void start() = 0;
    /*! Stops heading updates; when stopped, does nothing. */
    virtual void stop() = 0;
    virtual bool isRunning() = 0;
    /*! Throws NullPointerException "The given compass listener cannot be null." for null; a listener present already is
     * kept once. */
    virtual void addCompassListener(const SPCompassListener& listener) = 0;
    virtual void removeCompassListener(const SPCompassListener& listener) = 0;
    virtual void removeAllCompassListeners() = 0;
    /*! Whether the platform may show its heading calibration screen when it wants one. */
    virtual void setDisplayHeadingCalibration(bool display) = 0;
    virtual bool isDisplayHeadingCalibration() = 0;
    /*! Whether the device reports headings. */
    virtual bool isAvailable() = 0;
    /*! The heading of the last notification; null before the first. */
    virtual SPHeading getLastHeading() = 0;

    virtual ::com::tessarine::core::SPClass getClass() const = 0;

    static ::com::tessarine::core::SPClass classObject;
};

typedef std::shared_ptr<CompassManager> SPCompassManager;

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com

#endif
