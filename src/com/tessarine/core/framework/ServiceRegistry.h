#ifndef COM_TESSARINE_CORE_FRAMEWORK_SERVICEREGISTRY_H
#define COM_TESSARINE_CORE_FRAMEWORK_SERVICEREGISTRY_H

#include <map>
#include <string>
#include <vector>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/framework/Service.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

class ApplicationContext;
typedef std::shared_ptr<ApplicationContext> SPApplicationContext;

/*!
 @class ServiceRegistry
 Every started service under its unique, non-empty name, visited in byte
 order of the names. Services are found by name or by a registered class
 name (an interface's name included), and all of them are ended together
 when the application ends. Used on the main thread only.
*/
class ServiceRegistry : public Object {
    QPLX_CLASS_OBJECT
public:
    ServiceRegistry();
    /*! A registry must be ended before it is destroyed. */
    ~ServiceRegistry() override;

    /*!
     Starts the registry. Throws IllegalStateException when already
     initialised and NullPointerException for a null context (which is
     checked, not kept).
    */
    void init(const SPApplicationContext& applicationContext);

    /*!
     Ends every service in name order and empties the registry. A service
     whose end throws does not keep the others running: every service is
     ended, each failure is logged, the registry is emptied and left, and
     the first failure is thrown afterwards. Throws IllegalStateException
     when not initialised.
    */
    void end();

    bool isInitialized() const;

    /*!
     Registers service under name. Throws IllegalStateException when not
     initialised, NullPointerException for a null service, and
     IllegalArgumentException for a service that is not an Object, an empty
     name or a name already taken; a refused registration changes nothing.
    */
    void registerService(const std::string& name, const SPService& service);

    /*! The service registered under name; throws IllegalArgumentException when there is none. */
    SPService getServiceByName(const std::string& name) const;

    /*!
     The first service, in name order, that is an instance of the class
     registered under className. Throws ClassNotFoundException for an unknown
     class name and IllegalArgumentException when no service is an instance.
    */
    SPService getServiceThatIsInstanceOf(const std::string& className) const;

    /*!
     Every service, in name order, that is an instance of the class
     registered under className. Throws ClassNotFoundException for an unknown
     class name and IllegalArgumentException when no service is an instance.
    */
    std::vector<SPService> getServicesThatAreInstanceOf(const std::string& className) const;

    /*! Throws IllegalStateException unless the registry is initialised. */
    void checkInitialized() const;

private:
    bool initialized;
    std::map<std::string, SPService> services;
};

typedef std::shared_ptr<ServiceRegistry> SPServiceRegistry;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
