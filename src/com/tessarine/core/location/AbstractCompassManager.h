#ifndef COM_TESSARINE_CORE_LOCATION_ABSTRACTCOMPASSMANAGER_H
#define COM_TESSARINE_CORE_LOCATION_ABSTRACTCOMPASSMANAGER_H

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/location/CompassListener.h"
#include "com/tessarine/core/location/CompassManager.h"
#include "com/tessarine/core/location/Heading.h"
#include "com/tessarine/core/util/ListenerList.h"

namespace com {
namespace tessarine {
namespace core {
namespace location {

/*!
 @class AbstractCompassManager
 Keeps a compass manager's listeners (each once, in the order they came), the
 last heading (null at first) and whether the calibration screen may show
 (true at first), and tells the listeners. The platform subclass supplies
 start, stop, isRunning and isAvailable. Main thread only.
*/
class AbstractCompassManager : public Object, public CompassManager {
    QPLX_CLASS_OBJECT
public:
    ~AbstractCompassManager() override;

    void addCompassListener(const SPCompassListener& listener) override;
    void removeCompassListener(const SPCompassListener& listener) override;
    void removeAllCompassListeners() override;
    void setDisplayHeadingCalibration(bool display) override;
    bool isDisplayHeadingCalibration() override;
    SPHeading getLastHeading() override;

    /*!
     The heading notifier keeps heading as the last one first. Both tell every
     listener, in order, over a copy of the list; a listener that throws is
     logged at ERROR level and the others are told all the same.
    */
    void notifyCompassListenersHeadingChanged(const SPHeading& heading);
    void notifyCompassListenersError(const SPError& error);

protected:
    AbstractCompassManager();

private:
    util::ListenerList<CompassListener> listeners;
    SPHeading lastHeading;
    bool displayHeadingCalibration;
};

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com

#endif
