#include "com/tessarine/core/framework/ServiceRegistry.h"

#include <cassert>
#include <exception>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_CLASS(com::tessarine::core::framework::ServiceRegistry)

namespace com {
namespace tessarine {
namespace core {
namespace framework {

namespace {

// A service is asked about its class through its Object part; the registry
// refuses services without one, so every stored service has it.
bool isInstanceOf(const SPClass& classObject, const SPService& service) {
    return classObject->instanceof (std::dynamic_pointer_cast<const Object>(service));
}

} // namespace

ServiceRegistry::ServiceRegistry() : initialized(false) {
}

ServiceRegistry::~ServiceRegistry() {
    assert(!initialized);
}

void ServiceRegistry::init(const SPApplicationContext& applicationContext) {
    if (initialized) {
        QPLX_THROW(IllegalStateException, "Trying to initialize an already initialized ServiceRegistry.");
    }
    if (!applicationContext) {
        QPLX_THROW(NullPointerException, "The given application context cannot be null.");
    }
    initialized = true;
}

void ServiceRegistry::end() {
    if (!initialized) {
        QPLX_THROW(IllegalStateException, "Trying to end a non initialized ServiceRegistry.");
    }
    // One failing service must not leave the others running, nor the registry
    // half ended: end them all, then report the first failure.
    // A copy is walked so that a service may still look others up (or, by
    // mistake, register one) from its end without disturbing the walk.
    const std::map<std::string, SPService> ending = services;
    std::exception_ptr firstFailure;
    for (const std::pair<const std::string, SPService>& entry : ending) {
        QPLX_LOG_DEBUG("Ending service: %s", entry.first);
        try {
            entry.second->end();
        } catch (const std::exception& e) {
            QPLX_LOG_ERROR("Service %s failed to end: %s", entry.first, std::string(e.what()));
            if (!firstFailure) {
                firstFailure = std::current_exception();
            }
        } catch (...) {
            QPLX_LOG_ERROR("Service %s failed to end.", entry.first);
            if (!firstFailure) {
                firstFailure = std::current_exception();
            }
        }
    }
    services.clear();
    initialized = false;
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
}

bool ServiceRegistry::isInitialized() const {
    return initialized;
}

void ServiceRegistry::registerService(const std::string& name, const SPService& service) {
    checkInitialized();
    if (!service) {
        QPLX_THROW(NullPointerException, "The given service cannot be null.");
    }
    if (!std::dynamic_pointer_cast<Object>(service)) {
        QPLX_THROW(IllegalArgumentException, "Service " + name + " does not inherit from Object, which is mandatory");
    }
    if (name.empty()) {
        QPLX_THROW(IllegalArgumentException, "The given service name cannot be an empty string.");
    }
    if (services.find(name) != services.end()) {
        QPLX_THROW(IllegalArgumentException,
                   "Another service has already be registered with the given '" + name + "' service name.");
    }
    QPLX_LOG_WARNING("Registering service: %s, version: %s", name, service->getVersion());
    services[name] = service;
}

SPService ServiceRegistry::getServiceByName(const std::string& name) const {
    checkInitialized();
    const std::map<std::string, SPService>::const_iterator found = services.find(name);
    if (found == services.end()) {
        QPLX_THROW(IllegalArgumentException, "The given '" + name + "' service name has not been registered yet.");
    }
    return found->second;
}

SPService ServiceRegistry::getServiceThatIsInstanceOf(const std::string& className) const {
    // Deliberately no checkInitialized: a registry that is not initialised
    // holds no service, which the caller hears as "no instance".
    const SPClass classObject = Class::forName(className);
    for (const std::pair<const std::string, SPService>& entry : services) {
        if (isInstanceOf(classObject, entry.second)) {
            return entry.second;
        }
    }
    QPLX_THROW(IllegalArgumentException,
               "There is no service in the service registry that is an instance of the given '" + className +
                   "' class.");
}

std::vector<SPService> ServiceRegistry::getServicesThatAreInstanceOf(const std::string& className) const {
    checkInitialized();
    const SPClass classObject = Class::forName(className);
    std::vector<SPService> instances;
    for (const std::pair<const std::string, SPService>& entry : services) {
        if (isInstanceOf(classObject, entry.second)) {
            instances.push_back(entry.second);
        }
    }
    if (instances.empty()) {
        QPLX_THROW(IllegalArgumentException,
                   "There are no services in the service registry that are instances of the given '" + className +
                       "' class.");
    }
    return instances;
}

void ServiceRegistry::checkInitialized() const {
    if (!initialized) {
        QPLX_THROW(IllegalStateException, "The ServiceRegistry has not been initialized yet.");
    }
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
