#ifndef COM_TESSARINE_CORE_LOCATION_COMPASSLISTENER_H
#define COM_TESSARINE_CORE_LOCATION_COMPASSLISTENER_H

#include <memory>

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/location/CompassManager.h"
#include "com/tessarine/core/location/Heading.h"

namespace com {
namespace tessarine {
namespace core {
namespace location {

/*!
 @class CompassListener
 Hears a compass manager's headings and failures, on the main thread.
*/
class CompassListener {
public:
    virtual ~CompassListener();

    virtual void headingChanged(const SPCompassManager& manager, const SPHeading& heading) = 0;
    virtual void headingError(const SPCompassManager& manager, const SPError& error) = 0;
};

typedef std::shared_ptr<CompassListener> SPCompassListener;

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com

#endif
