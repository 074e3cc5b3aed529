#ifndef COM_TESSARINE_CORE_LOCATION_ABSTRACTLOCATIONMANAGER_H
#define COM_TESSARINE_CORE_LOCATION_ABSTRACTLOCATIONMANAGER_H

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/location/Location.h"
#include "com/tessarine/core/location/LocationListener.h"
#include "com/tessarine/core/location/LocationManager.h"
#include "com/tessarine/core/util/ListenerList.h"

namespace com {
namespace tessarine {
namespace core {
namespace location {

/*!
 @class AbstractLocationManager
 Keeps a location manager's listeners (each once, in the order they came) and
 tells them. The platform subclass supplies the rest, keeps the last fix and
 reports fixes and failures with the notifiers. Main thread only.
*/
class AbstractLocationManager : public Object, public LocationManager {
    QPLX_CLASS_OBJECT
public:
    ~AbstractLocationManager() override;

    void addLocationListener(const SPLocationListener& listener) override;
    void removeLocationListener(const SPLocationListener& listener) override;
    void removeAllLocationListeners() override;

    /*!
     Tell every listener, in order, over a copy of the list: a listener may add
     or remove listeners while it is told, and one removed meanwhile is still
     told this time. A listener that throws is logged at ERROR level and the
     others are told all the same: the platform's callbacks take no exception.
    */
    void notifyLocationListenersLocationChanged(const SPLocation& location);
    void notifyLocationListenersError(const SPError& error);

protected:
    AbstractLocationManager();

private:
    util::ListenerList<LocationListener> listeners;
};

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com

#endif
