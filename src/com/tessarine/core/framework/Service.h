#ifndef COM_TESSARINE_CORE_FRAMEWORK_SERVICE_H
#define COM_TESSARINE_CORE_FRAMEWORK_SERVICE_H

#include <memory>
#include <string>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

class ServiceContext;
typedef std::shared_ptr<ServiceContext> SPServiceContext;

/*!
 @class Service
 What the configuration switches on. A service is created by class name,
 initialised with its settings, handed its dependencies through Object::set,
 told when every dependency is in place, and ended when the application ends.

 A concrete service also derives from Object (directly or through a base such
 as ApplicationAdapter): the registry refuses one that does not. Its getClass
 answers what its Object::getClass answers, whichever base it is asked through.
*/
class Service {
public:
    virtual ~Service();

    /*! First version number of the service. */
    virtual uint32 getVersionMajor() = 0;
    /*! Second version number of the service. */
    virtual uint32 getVersionMinor() = 0;
    /*! Third version number of the service. */
    virtual uint32 getVersionRevision() = 0;
    /*! The build tag of the service's component, as the registry prints it. */
    virtual std::string getVersion() = 0;

    /*! First-phase set-up from the service's settings, read through context. */
    virtual void init(const SPServiceContext& context) = 0;
    /*! The service stops: at application end, or when the start-up is abandoned. */
    virtual void end() = 0;
    /*! Second-phase set-up, once every configured service exists and has its dependencies. */
    virtual void dependenciesSolved(const SPServiceContext& context) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<Service> SPService;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
