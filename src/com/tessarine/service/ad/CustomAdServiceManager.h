#ifndef COM_TESSARINE_SERVICE_AD_CUSTOMADSERVICEMANAGER_H
#define COM_TESSARINE_SERVICE_AD_CUSTOMADSERVICEMANAGER_H

#include <memory>
#include <string>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace ad {

class AbstractAdService;

/*!
 @class CustomAdServiceManager
 The registry of custom ad networks: an ad service registered under a
 network's name serves the requests an ad network hands on for it.
*/
class CustomAdServiceManager {
public:
    /*! Registers service under networkName unless one is registered there already (the first stays). */
    virtual void addCustomEventListener(const std::shared_ptr<AbstractAdService>& service,
                                        const std::string& networkName) = 0;
    /*! Removes the entry of networkName, whichever service it holds. */
    virtual void removeCustomEventListener(const std::shared_ptr<AbstractAdService>& service,
                                           const std::string& networkName) = 0;
    /*! The service registered under networkName; null when none is. */
    virtual std::shared_ptr<AbstractAdService> getAdServiceForNetwork(const std::string& networkName) = 0;

    virtual ~CustomAdServiceManager();

    virtual core::SPClass getClass() const = 0;
    static core::SPClass classObject;
};

typedef std::shared_ptr<CustomAdServiceManager> SPCustomAdServiceManager;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com

#endif
