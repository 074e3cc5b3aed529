#ifndef COM_TESSARINE_CORE_FRAMEWORK_MODULEMANAGER_H
#define COM_TESSARINE_CORE_FRAMEWORK_MODULEMANAGER_H

#include <map>
#include <memory>
#include <string>

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/framework/ModuleContext.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/core/framework/ServiceContext.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class ModuleManager
 Brings up the configured modules and services. For every module, in byte
 order of the names, it makes the module's context; for every service of the
 module, in the same order, it creates the service by class name, initialises
 it with a new service context, registers it and, when the service is an
 application listener, adds it to the application. Then every service gets
 its declared dependencies through Object::set (null for one that was not
 found), and then dependenciesSolved.

 A service that is not marked "mandatory" may be missing from the class
 registry or fail in its init: it is then skipped with a log line. Every
 other failure abandons the start-up, ending what was started, and leaves as
 a plain Exception carrying the first failure's message. Used on the main
 thread only.
*/
class ModuleManager : public Object {
    QPLX_CLASS_OBJECT
public:
    /*! What the manager keeps of one started service. */
    struct ServiceData {
        SPService service;
        SPServiceContext serviceContext;
        SPDictionary dependencies;
    };
    typedef std::shared_ptr<ServiceData> SPServiceData;

    /*! What the manager keeps of one started module. */
    struct ModuleData {
        SPModuleContext moduleContext;
        std::map<std::string, SPServiceData> services;
    };
    typedef std::shared_ptr<ModuleData> SPModuleData;

    ModuleManager();
    /*! A module manager must be ended before it is destroyed. */
    ~ModuleManager() override;

    /*!
     Creates, initialises, registers and wires every module and service of
     the "Modules" dictionary (which may be null or empty). Throws
     IllegalStateException when already initialised, NullPointerException
     for a null context, and the failures described above; whatever fails,
     the contexts made here are ended before the exception leaves.
    */
    void init(const SPApplicationContext& applicationContext, const SPDictionary& modules);

    /*!
     Ends every service context and module context and drops every record.
     Allowed in either state. The services themselves are ended by the
     registry.
    */
    void end();

private:
    void initModules(const SPApplicationContext& applicationContext, const SPDictionary& modules);
    void initModuleServices(const std::string& moduleName, const SPApplicationContext& applicationContext,
                            const SPDictionary& services, const SPModuleData& moduleRecord);
    /*! Starts one service; answers false when an optional service was skipped. */
    bool initModuleService(const std::string& moduleName, const std::string& serviceName, const SPObject& value,
                           const SPApplicationContext& applicationContext, const SPModuleData& moduleRecord,
                           const SPServiceData& record);
    void solveDependencies(const SPApplicationContext& applicationContext);
    void notifyDependenciesSolved();

    bool initialized;
    std::map<std::string, SPModuleData> modules;
};

typedef std::shared_ptr<ModuleManager> SPModuleManager;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
