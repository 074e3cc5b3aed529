/*
 * Starts the configured services in three passes over one table of records and takes their
 * contexts down again. The first pass reads the configuration dictionaries, makes a context per
 * module and per service, and files a record once its start-up has finished. The second hands out
 * dependencies and the third announces that they are solved, both walking those records. Clean-up
 * is layered: each level ends what its own unfinished record holds and throws on, and init then
 * ends the modules already filed. An initialised manager has to be ended before it is destroyed.
 */
#include "com/tessarine/core/framework/ModuleManager.h"

#include <cassert>
#include <exception>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/ClassNotFoundException.h"
#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ApplicationContext.h"
#include "com/tessarine/core/framework/ApplicationListener.h"
#include "com/tessarine/core/framework/ServiceInitializationException.h"
#include "com/tessarine/core/framework/TypedKey.h"

QPLX_REGISTER_CLASS(com::tessarine::core::framework::ModuleManager)

namespace com {
namespace tessarine {
namespace core {
namespace framework {

namespace {

// The keys each configuration element may hold.
const std::string MODULE_KEYS[] = {"moduleClassName", "ModuleContext", "Services"};
const std::string MODULE_CONTEXT_KEYS[] = {"moduleContextClassName", "data"};
const std::string SERVICE_KEYS[] = {"serviceClassName", "mandatory", "ServiceContext", "dependencies"};
const std::string SERVICE_CONTEXT_KEYS[] = {"serviceContextClassName", "data", "appInit"};
const std::string DEPENDENCY_KEYS[] = {"attributeName"};

// Deduces the length from the array type, so the count passed to checkValidKeys follows the list
// by itself: MODULE_KEYS gives 3, SERVICE_KEYS gives 4. A plain pointer would not compile here.
template <size_t count> uint32 countOf(const std::string (&)[count]) {
    return static_cast<uint32>(count);
}

// Clean-up runs while a failure is on its way out: a second failure here is
// logged and dropped, so that the first one is what the caller hears.
template <typename Endable> void endQuietly(const std::shared_ptr<Endable>& endable, const std::string& what) {
    try {
        endable->end();
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("Ending %s after a failed start-up failed too: %s", what, std::string(e.what()));
    } catch (...) {
        QPLX_LOG_ERROR("Ending %s after a failed start-up failed too.", what);
    }
}

bool isMandatory(const SPDictionary& serviceElement) {
    const SPBoolean mandatory = serviceElement->getCheckedValue<Boolean>("mandatory", false);
    return mandatory && mandatory->boolValue();
}

// The class a service element names; empty when there is none of that name and the service is optional.
SPClass findServiceClass(const std::string& serviceName, const std::string& className, const SPDictionary& element) {
    try {
        return Class::forName(className);
    } catch (const ClassNotFoundException& e) {
        if (isMandatory(element)) {
            QPLX_THROW(IllegalStateException,
                       "The '" + serviceName +
                           "' service is specified to be mandatory inside the application configuration data "
                           "structure but a ClassNotFoundException has been caught during initialization of the "
                           "service. Cause" +
                           e.getMessage());
        }
        QPLX_LOG_WARNING("Specified service " + serviceName + " not found, but continuing as it's not mandatory");
        return SPClass();
    }
}

} // namespace

ModuleManager::ModuleManager() : initialized(false) {
}

ModuleManager::~ModuleManager() {
    assert(!initialized);
}

void ModuleManager::init(const SPApplicationContext& applicationContext, const SPDictionary& configuredModules) {
    // Tested before anything changes, so a refused second call leaves the running modules alone
    // instead of reaching the end calls below.
    if (initialized) {
        QPLX_THROW(IllegalStateException, "Trying to initialize an already initialized ModuleManager");
    }
    if (!applicationContext) {
        QPLX_THROW(NullPointerException, "The given application context cannot be null");
    }
    try {
        initModules(applicationContext, configuredModules);
    } catch (const std::exception& e) {
        // The failing module has already ended its own contexts and was never filed, so this ends
        // just the modules completed before it. If "a" started and "b" failed, only "a" is in the
        // table.
        end();
        throw Exception(e.what());
    } catch (...) {
        end();
        throw;
    }
    // Every context made so far is ended before a failure of the last two
    // passes leaves, so that none outlives the start-up still initialised.
    try {
        // Runs only after all modules are up, because a dependency may name a service that starts
        // later: one in module "a" can ask for one in module "b".
        solveDependencies(applicationContext);
        notifyDependenciesSolved();
    } catch (...) {
        end();
        throw;
    }
    // Set last, so a failed init leaves the flag false: init may be called again, and the
    // destructor's assert holds.
    initialized = true;
}

// Works from the records and not from the flag, which lets init use it for a half-finished
// start-up. Service contexts go before their module's context because they were initialised with
// it.
void ModuleManager::end() {
    for (const std::pair<const std::string, SPModuleData>& module : modules) {
        for (const std::pair<const std::string, SPServiceData>& service : module.second->services) {
            service.second->serviceContext->end();
        }
        module.second->moduleContext->end();
    }
    // Dropping the records keeps a second call from ending the same contexts again, which
    // ModuleContext::end refuses with an IllegalStateException.
    modules.clear();
    initialized = false;
}

void ModuleManager::initModules(const SPApplicationContext& applicationContext, const SPDictionary& configuredModules) {
    if (!configuredModules) {
        return;
    }
    for (const Dictionary::Map::value_type& entry : *configuredModules) {
        const std::string& moduleName = entry.first;
        const SPModuleData record = std::make_shared<ModuleData>();
        try {
            const SPDictionary element = configuredModules->getCheckedValue<Dictionary>(moduleName, true);
            element->checkValidKeys(MODULE_KEYS, countOf(MODULE_KEYS), moduleName);
            const SPDictionary contextElement = element->getCheckedValue<Dictionary>("ModuleContext", false);
            SPDictionary data;
            if (contextElement) {
                contextElement->checkValidKeys(MODULE_CONTEXT_KEYS, countOf(MODULE_CONTEXT_KEYS), "ModuleContext");
                data = contextElement->getCheckedValue<Dictionary>("data", false);
            }
            const SPModuleContext moduleContext = std::make_shared<ModuleContext>();
            moduleContext->init(applicationContext, data);
            // Put in the record only after init succeeded, since the handler below ends whatever
            // is there and ModuleContext::end throws for a context that is not initialised.
            record->moduleContext = moduleContext;
            QPLX_LOG_DEBUG("'%s' module initialized.", moduleName);

            const SPDictionary services = element->getCheckedValue<Dictionary>("Services", false);
            if (services) {
                initModuleServices(moduleName, applicationContext, services, record);
            }
            // The module enters the table once all its services are through. Until then the
            // handler below does the clean-up, so no context is ended both there and by end.
            modules[moduleName] = record;
        } catch (...) {
            // The module's services that were registered stay with the
            // registry, which ends them; only the contexts are this module's.
            if (record->moduleContext) {
                endQuietly(record->moduleContext, "the context of module " + moduleName);
            }
            for (const std::pair<const std::string, SPServiceData>& service : record->services) {
                endQuietly(service.second->serviceContext, "the context of service " + service.first);
            }
            // endQuietly has left its own handlers by now, so the bare throw raises the first
            // failure again. The nested try sorts it: a std::exception leaves as a plain Exception
            // with its what() text, anything else leaves unchanged.
            try {
                throw;
            } catch (const std::exception& e) {
                throw Exception(e.what());
            }
        }
    }
}

void ModuleManager::initModuleServices(const std::string& moduleName, const SPApplicationContext& applicationContext,
                                       const SPDictionary& services, const SPModuleData& moduleRecord) {
    for (const Dictionary::Map::value_type& entry : *services) {
        const std::string& serviceName = entry.first;
        const SPServiceData record = std::make_shared<ServiceData>();
        try {
            // False means an optional service was skipped, and no record is kept. A thrown failure
            // also leaves the record outside the map, so the handler here cleans up that one
            // service while initModules ends the contexts of those before it.
            if (initModuleService(moduleName, serviceName, entry.second, applicationContext, moduleRecord, record)) {
                moduleRecord->services[serviceName] = record;
            }
        } catch (...) {
            // Each pointer is set only once its init has returned, so an empty one marks a part
            // that never started and must not be ended.
            if (record->service) {
                endQuietly(record->service, "service " + serviceName);
            }
            if (record->serviceContext) {
                endQuietly(record->serviceContext, "the context of service " + serviceName);
            }
            try {
                throw;
            } catch (const std::exception& e) {
                throw Exception(e.what());
            }
        }
    }
}

bool ModuleManager::initModuleService(const std::string& moduleName, const std::string& serviceName,
                                      const SPObject& value, const SPApplicationContext& applicationContext,
                                      const SPModuleData& moduleRecord, const SPServiceData& record) {
    const SPDictionary element = TypedKey::as<Dictionary>(
        value, "The type of the '" + serviceName + "' service name or class name element for the '" + moduleName +
                   "' module name or class name element inside the application configuration data structure is not "
                   "Dictionary.");
    element->checkValidKeys(SERVICE_KEYS, countOf(SERVICE_KEYS), serviceName);
    const SPString classNameKey = element->getCheckedValue<String>("serviceClassName", false);
    // The entry's name doubles as the class name when none is given: entry "x.Clock" without
    // serviceClassName looks up class "x.Clock". With serviceClassName "x.FastClock" that class is
    // created, but the service is still registered as "x.Clock".
    const std::string className = classNameKey ? classNameKey->getText() : serviceName;
    const SPDictionary contextElement = element->getCheckedValue<Dictionary>("ServiceContext", false);
    SPDictionary data;
    if (contextElement) {
        contextElement->checkValidKeys(SERVICE_CONTEXT_KEYS, countOf(SERVICE_CONTEXT_KEYS), "ServiceContext");
        data = contextElement->getCheckedValue<Dictionary>("data", false);
    }

    const SPClass serviceClass = findServiceClass(serviceName, className, element);
    if (!serviceClass) {
        return false;
    }

    const SPService service = std::dynamic_pointer_cast<Service>(serviceClass->newInstance());
    // A class of the wrong kind is a configuration error and not a failed init: it leaves before
    // the mandatory test below, so it stops the start-up for optional services too.
    if (!service) {
        QPLX_THROW(IllegalArgumentException, "The given service class name '" + className + "' inside the '" +
                                                 moduleName +
                                                 "' module name or class name element represents a class that is "
                                                 "not an instance of the Service class");
    }
    const SPServiceContext context = std::make_shared<ServiceContext>();
    context->init(moduleRecord->moduleContext, data);
    record->serviceContext = context;

    try {
        // Two levels are needed because an exception thrown in a handler is not caught by the
        // other handlers of the same try. The inner one relabels an Exception from init as
        // ServiceInitializationException, and only that type reaches the choice between optional
        // and mandatory. A failure of another type, such as the missing application below, goes
        // past it and abandons the start-up.
        try {
            QPLX_LOG_INFO("Initializing service : " + serviceName);
            service->init(context);
            QPLX_LOG_INFO("Finished initializing service : " + serviceName);
        } catch (const Exception& e) {
            QPLX_LOG_INFO("Exception thrown while initializing service : " + serviceName);
            throw ServiceInitializationException(service, "ServiceInitializationException: " + serviceName +
                                                              " of type " + className + ". Cause:\n" + e.getMessage());
        }
        record->service = service;
        // Kept unread until solveDependencies, since the services named here may not be registered
        // yet.
        record->dependencies = element->getCheckedValue<Dictionary>("dependencies", false);
        applicationContext->registerService(serviceName, service);
        // Services that are listeners join in start-up order, which by ApplicationListener's
        // contract is also the order in which they hear notices.
        const SPApplicationListener listener = std::dynamic_pointer_cast<ApplicationListener>(service);
        if (listener) {
            const SPApplication application = applicationContext->getApplication();
            if (!application) {
                QPLX_THROW(IllegalStateException, "The application context holds no application.");
            }
            application->addApplicationListener(listener);
        }
    } catch (const ServiceInitializationException& e) {
        if (isMandatory(element)) {
            QPLX_THROW(IllegalStateException, "Mandatory service '" + serviceName +
                                                  "' failed during initialization. Cause:\n" + e.getMessage());
        }
        // An optional service that failed is dropped unended: it never started.
        record->serviceContext.reset();
        // The record gave up its pointer first: should end throw here, the handler in
        // initModuleServices finds no context and does not end it a second time. The local pointer
        // keeps the context alive for this call.
        context->end();
        QPLX_LOG_INFO(
            "FOR INFORMATION PURPOSES ONLY: Optional service '%s' failed to initialize due to an exception:\n %s",
            serviceName, e.getMessage());
        return false;
    }
    return true;
}

void ModuleManager::solveDependencies(const SPApplicationContext& applicationContext) {
    for (const std::pair<const std::string, SPModuleData>& module : modules) {
        for (const std::pair<const std::string, SPServiceData>& serviceEntry : module.second->services) {
            const std::string& serviceName = serviceEntry.first;
            const SPServiceData& record = serviceEntry.second;
            if (!record->dependencies) {
                continue;
            }
            for (const Dictionary::Map::value_type& dependency : *record->dependencies) {
                const std::string& dependencyName = dependency.first;
                // Every dependency is optional: by name first, then by class,
                // and the service hears a null one when neither finds it.
                SPService found;
                try {
                    found = applicationContext->getServiceByName(dependencyName);
                } catch (const std::exception&) {
                }
                if (!found) {
                    try {
                        found = applicationContext->getServiceThatIsInstanceOf(dependencyName);
                    } catch (const std::exception&) {
                        QPLX_LOG_INFO(
                            "FOR INFORMATION PURPOSES ONLY: The optional '%s' dependency for the '%s' service cannot "
                            "be found.",
                            dependencyName, serviceName);
                    }
                }
                const SPDictionary element = TypedKey::as<Dictionary>(
                    dependency.second, "The type of the '" + dependencyName + "' service from which the '" +
                                           serviceName +
                                           "' service depends inside the application configuration data structure "
                                           "is not Dictionary");
                element->checkValidKeys(DEPENDENCY_KEYS, countOf(DEPENDENCY_KEYS), dependencyName);
                // Without attributeName the dependency's own name is the attribute: entry "clock"
                // with an empty Dictionary calls set with "clock", and with attributeName "timer"
                // it calls set with "timer".
                const SPString attributeName =
                    element->getCheckedDefaultValue<String>("attributeName", String(dependencyName));
                std::dynamic_pointer_cast<Object>(record->service)
                    ->set(attributeName->getText(), std::dynamic_pointer_cast<Object>(found));
            }
        }
    }
}

// A pass of its own, so that by the first dependenciesSolved call every service has had its
// declared attributes set. A service may therefore meet a dependency here that is wired but has
// not itself been notified yet.
void ModuleManager::notifyDependenciesSolved() {
    for (const std::pair<const std::string, SPModuleData>& module : modules) {
        for (const std::pair<const std::string, SPServiceData>& service : module.second->services) {
            service.second->service->dependenciesSolved(service.second->serviceContext);
        }
    }
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
