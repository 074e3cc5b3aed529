#ifndef COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONCONTEXT_H
#define COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONCONTEXT_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/framework/Service.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

class Application;
class ModuleManager;
class ServiceRegistry;

typedef std::shared_ptr<Application> SPApplication;

/*!
 @class ApplicationContext
 Turns the application configuration into running services and takes them
 down again. The configuration's root holds one "ApplicationContext"
 element with the optional keys "applicationDecisionMakerServiceName",
 "logMinimumLevel", "redirectNSLogToQPLXLogFile", "data" and "Modules";
 init checks them, applies the log level, starts the service registry and
 the module manager on "Modules", and chooses the application's main
 decision maker. Between init and end the context is how services are found,
 by registry name or by registered class name.

 Used on the main thread only.
*/
class ApplicationContext : public Object {
    QPLX_CLASS_OBJECT
public:
    ApplicationContext();
    /*! A context must be ended before it is destroyed. */
    ~ApplicationContext() override;

    /*!
     Builds every configured service and chooses the main decision maker.
     Throws NullPointerException for a null application or configuration,
     IllegalStateException when already initialised, and
     IllegalArgumentException or InvalidDictionaryKeyException for a
     malformed configuration. A failure while the services start, or while
     the decision maker is chosen, ends what was started and leaves as a plain
     Exception carrying the first failure's message.
    */
    void init(const SPApplication& application, const SPDictionary& configuration);

    /*!
     Ends every service context and module context, then every service.
     Throws IllegalStateException when not initialised; a service whose end
     fails does not stop the others, and its failure is thrown afterwards,
     with the context already ended.
    */
    void end();

    /*! ServiceRegistry::registerService. */
    void registerService(const std::string& name, const SPService& service);
    /*! ServiceRegistry::getServiceByName. */
    SPService getServiceByName(const std::string& name) const;
    /*! ServiceRegistry::getServiceThatIsInstanceOf. */
    SPService getServiceThatIsInstanceOf(const std::string& className) const;
    /*! ServiceRegistry::getServicesThatAreInstanceOf. */
    std::vector<SPService> getServicesThatAreInstanceOf(const std::string& className) const;

    /*! The application given to init; null before it and after end. */
    SPApplication getApplication() const;

private:
    /*! The registry, which exists from init to end; throws IllegalStateException outside that time. */
    const std::shared_ptr<ServiceRegistry>& getServiceRegistry() const;
    void readLogMinimumLevel(const SPDictionary& element);
    void chooseApplicationDecisionMaker(const std::string& decisionMakerName);

    bool initialized;
    // The application owns its context: a strong pointer back would keep both alive forever.
    std::weak_ptr<Application> application;
    std::shared_ptr<ModuleManager> moduleManager;
    std::shared_ptr<ServiceRegistry> serviceRegistry;
    SPDictionary data;
};

typedef std::shared_ptr<ApplicationContext> SPApplicationContext;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
