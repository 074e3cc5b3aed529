#ifndef COM_TESSARINE_SERVICE_AD_ABSTRACTCUSTOMADSERVICEMANAGER_H
#define COM_TESSARINE_SERVICE_AD_ABSTRACTCUSTOMADSERVICEMANAGER_H

#include <map>
#include <memory>
#include <string>

#include "com/tessarine/service/ad/AbstractAdService.h"
#include "com/tessarine/service/ad/CustomAdServiceManager.h"

namespace com {
namespace tessarine {
namespace service {
namespace ad {

/*!
 @class AbstractCustomAdServiceManager
 An ad service that is also the registry of custom ad networks: one service
 per network name, the first registration staying. Main thread only.
*/
class AbstractCustomAdServiceManager : public AbstractAdService, public CustomAdServiceManager {
    QPLX_CLASS_OBJECT
public:
    ~AbstractCustomAdServiceManager() override;

    /*! Throws NullPointerException "The given listener cannot be null" for an empty service. */
    void addCustomEventListener(const SPAbstractAdService& service, const std::string& networkName) override;
    /*! Throws NullPointerException "The given listener cannot be null" for an empty service. */
    void removeCustomEventListener(const SPAbstractAdService& service, const std::string& networkName) override;
    /*! Throws NullPointerException "The given network name cannot be empty" for an empty name. */
    SPAbstractAdService getAdServiceForNetwork(const std::string& networkName) override;

protected:
    AbstractCustomAdServiceManager();

private:
    std::map<std::string, SPAbstractAdService> customServices;
};

typedef std::shared_ptr<AbstractCustomAdServiceManager> SPAbstractCustomAdServiceManager;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com

#endif
