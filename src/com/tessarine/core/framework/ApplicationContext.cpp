/*
 * Checks a configuration dictionary, starts the services it describes and settles which of them
 * decides for the application. init validates before it starts anything, then brings up the
 * registry, the module manager and, last, the decision maker, because that choice looks among
 * registered services. end goes the other way, module manager before registry. The lookups depend
 * on the registry pointer and not on the initialized flag, so they already work while init is
 * still starting services.
 */
#include "com/tessarine/core/framework/ApplicationContext.h"

#include <cassert>
#include <exception>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ApplicationDecisionMaker.h"
#include "com/tessarine/core/framework/ModuleManager.h"
#include "com/tessarine/core/framework/ServiceRegistry.h"
#include "com/tessarine/core/framework/TypedKey.h"

QPLX_REGISTER_CLASS(com::tessarine::core::framework::ApplicationContext)

namespace com {
namespace tessarine {
namespace core {
namespace framework {

namespace {

const std::string ROOT_KEYS[] = {"ApplicationContext"};
// A key that init reads must be listed here too, and the count passed to checkValidKeys (5 for
// this list, 1 for the root) must follow the length of the array.
const std::string APPLICATION_CONTEXT_KEYS[] = {"applicationDecisionMakerServiceName", "logMinimumLevel",
                                                "redirectNSLogToQPLXLogFile", "data", "Modules"};
const std::string DECISION_MAKER_KEY = "applicationDecisionMakerServiceName";
// Looked up as text in the registry, so it has to match the name under which
// ApplicationDecisionMaker is registered; moving that class to another namespace means changing
// this string as well.
const std::string DECISION_MAKER_CLASS_NAME = "com::tessarine::core::framework::ApplicationDecisionMaker";
const std::string MISSING_MODULES_MESSAGE =
    "Cannot find the 'Modules' element inside the 'ApplicationContext' element of the application configuration "
    "data structure: without it no service is started, so there is no ApplicationDecisionMaker.";

// Called from a handler: a failure of the Exception family (or any standard
// exception) goes on as a plain Exception with the same message, so that the
// caller sees the first failure's text whatever its class; anything else
// goes on as it is.
[[noreturn]] void rethrowAsPlainException() {
    // A bare throw needs an exception that is being handled: called outside a catch block, this
    // would terminate the program.
    try {
        throw;
    } catch (const std::exception& e) {
        // The derived class is lost on purpose: an IllegalArgumentException leaves as Exception,
        // so callers of init can tell such failures apart only by their text.
        throw Exception(e.what());
    }
}

// Clean-up runs while a failure is on its way out: a second failure here is
// logged and dropped, so that the first one is what the caller hears.
template <typename Endable> void endQuietly(const std::shared_ptr<Endable>& endable, const std::string& what) {
    // Callers run this inside their own catch block. A second exception is caught and finished
    // within this function, after which the first is again the current one, and
    // rethrowAsPlainException still picks up the right failure.
    try {
        endable->end();
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("Ending the %s after a failed start-up failed too: %s", what, std::string(e.what()));
    } catch (...) {
        QPLX_LOG_ERROR("Ending the %s after a failed start-up failed too.", what);
    }
}

} // namespace

ApplicationContext::ApplicationContext() : initialized(false) {
}

ApplicationContext::~ApplicationContext() {
    // Holds after a failed init as well, because the flag is set only as init's last step. With
    // NDEBUG defined the check disappears.
    assert(!initialized);
}

void ApplicationContext::init(const SPApplication& application, const SPDictionary& configuration) {
    if (!application) {
        QPLX_THROW(NullPointerException, "The given application cannot be null.");
    }
    if (!configuration) {
        QPLX_THROW(NullPointerException, "The given application configuration information dictionary cannot be null.");
    }
    if (initialized) {
        QPLX_THROW(IllegalStateException, "Trying to initialize an already initialized ApplicationContext instance.");
    }
    this->application = application;
    // Both are made afresh on each init, since end drops them. From here on getServiceRegistry
    // stops throwing, even though the registry itself is started further down and only when there
    // is a "Modules" element.
    moduleManager = std::make_shared<ModuleManager>();
    serviceRegistry = std::make_shared<ServiceRegistry>();

    configuration->checkValidKeys(ROOT_KEYS, 1, "root");
    const SPDictionary element = TypedKey::required<Dictionary>(
        *configuration, "ApplicationContext",
        "Cannot find the 'ApplicationContext' element inside the configuration data structure.",
        "The type of the 'ApplicationContext' element inside the application configuration data structur is not "
        "Dictionary.");
    element->checkValidKeys(APPLICATION_CONTEXT_KEYS, 5, "ApplicationContext");

    // Applied before the services start, so their start-up already logs at the configured level.
    // The level is not put back if a later step fails.
    readLogMinimumLevel(element);

    // Only its class is checked: nothing depends on its value.
    TypedKey::optional<Number>(*element, "redirectNSLogToQPLXLogFile",
                               "The type of the 'redirectNSLogToQPLXLogFile' element of the 'ApplicationContext' "
                               "element inside the application configuration file is not Number.");

    if (const SPDictionary dataDictionary = TypedKey::optional<Dictionary>(
            *element, "data",
            "The type of the 'data' element of the 'ApplicationContext' element inside the application "
            "configuration file is not Dictionary.")) {
        data = dataDictionary;
    }

    const SPString name = TypedKey::optional<String>(
        *element, DECISION_MAKER_KEY,
        "The type of the 'applicationDecisionMakerServiceName' element of the 'ApplicationContext' element inside the "
        "application configuration file is not String.");
    // A missing key and an empty string come to the same thing: no name was given, and
    // chooseApplicationDecisionMaker falls back to its other two sources.
    const std::string decisionMakerName = name ? name->getText() : std::string();

    const SPDictionary modules = TypedKey::optional<Dictionary>(
        *element, "Modules",
        "The type of the 'Modules' element inside the application configuration file is not NSDictionary.");
    if (modules) {
        const SPApplicationContext self = getSPThis<ApplicationContext>();
        serviceRegistry->init(self);
        try {
            moduleManager->init(self, modules);
        } catch (...) {
            // The registry is already running but initialized is still false, so end() would
            // refuse to clean up: it has to be ended here.
            endQuietly(serviceRegistry, "service registry");
            rethrowAsPlainException();
        }
    }

    try {
        // One case without "Modules" is accepted: no name is configured and the application
        // already has a decision maker. The call below then returns at once and the context comes
        // up without services.
        if (!modules && (!decisionMakerName.empty() || !getApplication()->getApplicationDecisionMaker())) {
            // Without "Modules" no service runs, so none can decide: the missing key is the fault to name, and the
            // registry's refusal of the lookup, which was never started, its cause.
            std::string cause;
            // This lookup is made only for its error text. Whatever it yields, the exception below
            // is thrown, and the enclosing handler passes it on as a plain Exception.
            try {
                chooseApplicationDecisionMaker(decisionMakerName);
            } catch (const Exception& e) {
                cause = " Cause: " + e.getMessage();
            }
            QPLX_THROW(IllegalArgumentException, MISSING_MODULES_MESSAGE + cause);
        }
        chooseApplicationDecisionMaker(decisionMakerName);
    } catch (...) {
        // Without "Modules" nothing was started: only what was is ended, so
        // that the decision maker's own failure is what the caller hears.
        endQuietly(moduleManager, "module manager");
        if (serviceRegistry->isInitialized()) {
            endQuietly(serviceRegistry, "service registry");
        }
        rethrowAsPlainException();
    }
    // Set last, so that a start that failed anywhere above leaves the context not initialised.
    initialized = true;
}

void ApplicationContext::readLogMinimumLevel(const SPDictionary& element) {
    const SPNumber level = TypedKey::optional<Number>(*element, "logMinimumLevel",
                                                      "The type of the 'logMinimumLevel' element of the "
                                                      "'ApplicationContext' element inside the application "
                                                      "configuration data structure is not Number.");
    if (!level) {
        return;
    }
    const int32 value = level->int32Value();
    QPLX_LOG_DEBUG("Log level: %d", value);
    // The level is the number's int32 value, but a number whose own value lies
    // outside the range is refused too: an integer beyond int32 would
    // otherwise wrap into the range and set an unintended level.
    const float64 real = level->float64Value();
    // The open bounds let fractions through, for example 3.5, whose int32 value then decides.
    // 4294967298 wraps to 2 as an int32, but its real value is not below 4.0, so it is refused.
    // The negated form also refuses NaN, for which both comparisons are false.
    if (value < Logger::LEVEL_DEBUG || value > Logger::LEVEL_ERROR || !(real > -1.0 && real < 4.0)) {
        QPLX_THROW(IllegalArgumentException, "The type of the 'logMinimumLevel' element of the 'ApplicationContext' "
                                             "element inside the application configuration data structure is not in "
                                             "range [0-3].");
    }
    Logger::setMinimumLevel(value);
    // Debug lines stay off once the application runs.
    if (value == Logger::LEVEL_DEBUG) {
        Logger::setMinimumLevel(Logger::LEVEL_INFO);
    }
}

// Tries three sources in order: the configured name, which replaces a decision maker the
// application already has; then that existing one; then the single registered service of the
// class. Needs the registry started for the first and the last.
void ApplicationContext::chooseApplicationDecisionMaker(const std::string& decisionMakerName) {
    if (!decisionMakerName.empty()) {
        SPService service;
        try {
            service = getServiceByName(decisionMakerName);
        } catch (const IllegalArgumentException& e) {
            // This handler must stay ahead of the one for Exception, which would otherwise take
            // the unknown-name case too and lose the hint about the configuration key.
            QPLX_THROW(IllegalArgumentException,
                       "The given value '" + decisionMakerName + "' for the '" + DECISION_MAKER_KEY +
                           "' key at the application configuration data structure does not correspond to any of the "
                           "loaded services. Cause: " +
                           e.getMessage());
        } catch (const Exception& e) {
            throw Exception(e.getMessage());
        }
        // The registry returns plain services, so the cast is the real type check: it gives null
        // for a service of another class, and the application's decision maker is then left
        // untouched.
        const SPApplicationDecisionMaker decisionMaker = std::dynamic_pointer_cast<ApplicationDecisionMaker>(service);
        if (!decisionMaker) {
            QPLX_THROW(IllegalArgumentException,
                       "The given value '" + decisionMakerName + "' for the '" + DECISION_MAKER_KEY +
                           "' key at the application configuration data structure corresponds to a service that is "
                           "not an instance of the ApplicationDecisionMaker class.");
        }
        getApplication()->setApplicationDecisionMaker(decisionMaker);
        return;
    }

    if (getApplication()->getApplicationDecisionMaker()) {
        return;
    }
    std::vector<SPService> decisionMakers;
    try {
        // The handler below reads IllegalArgumentException as "no such service"; front() further
        // down relies on that, as it needs at least one element.
        decisionMakers = getServicesThatAreInstanceOf(DECISION_MAKER_CLASS_NAME);
    } catch (const IllegalArgumentException& e) {
        QPLX_THROW(
            IllegalArgumentException,
            "No '" + DECISION_MAKER_KEY +
                "' key has been provided inside the application configuration data structure and there is no "
                "service that is an instance of the ApplicationDecisionMaker class. Please, add a service that "
                "is an instance of the ApplicationDecisionMaker class and, if wanted, specify its name in the '" +
                DECISION_MAKER_KEY + "' key. Cause: " + e.getMessage());
    } catch (const Exception& e) {
        throw Exception(e.getMessage());
    }
    // With two candidates there is no rule for preferring one, so the start fails instead of
    // depending on the order in which services were registered.
    if (decisionMakers.size() > 1) {
        QPLX_THROW(IllegalStateException,
                   "No '" + DECISION_MAKER_KEY +
                       "' key has been provided inside the application configuration data structure and there are "
                       "more than one services that are an instance of the ApplicationDecisionMaker class. Please, "
                       "select the service that will perform as the main ApplicationDecisionMaker and specify its "
                       "name in the '" +
                       DECISION_MAKER_KEY + "' key.");
    }
    getApplication()->setApplicationDecisionMaker(
        std::dynamic_pointer_cast<ApplicationDecisionMaker>(decisionMakers.front()));
}

void ApplicationContext::end() {
    if (!initialized) {
        QPLX_THROW(IllegalStateException, "Trying to finalize a non initialized ApplicationContext instance.");
    }
    // Dropped first, so getApplication already returns null to code that runs while the modules
    // and services are ending.
    application.reset();
    // The context is taken down whole even when a part fails: the first
    // failure is thrown once nothing is left running.
    std::exception_ptr firstFailure;
    try {
        moduleManager->end();
    } catch (...) {
        firstFailure = std::current_exception();
    }
    moduleManager.reset();
    // Without "Modules" the registry was never started, and has nothing to end.
    if (serviceRegistry->isInitialized()) {
        try {
            serviceRegistry->end();
        } catch (...) {
            // If both parts fail, the module manager's exception is the one kept and the
            // registry's is dropped.
            if (!firstFailure) {
                firstFailure = std::current_exception();
            }
        }
    }
    serviceRegistry.reset();
    // Cleared before the rethrow: a failing end still leaves the context ended, and calling end
    // again throws IllegalStateException. Unlike init, the rethrow keeps the exception's original
    // class.
    initialized = false;
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
}

void ApplicationContext::registerService(const std::string& name, const SPService& service) {
    getServiceRegistry()->registerService(name, service);
}

SPService ApplicationContext::getServiceByName(const std::string& name) const {
    return getServiceRegistry()->getServiceByName(name);
}

SPService ApplicationContext::getServiceThatIsInstanceOf(const std::string& className) const {
    return getServiceRegistry()->getServiceThatIsInstanceOf(className);
}

std::vector<SPService> ApplicationContext::getServicesThatAreInstanceOf(const std::string& className) const {
    return getServiceRegistry()->getServicesThatAreInstanceOf(className);
}

SPApplication ApplicationContext::getApplication() const {
    // The context does not keep the application alive, so this is also null once the application
    // has been destroyed; callers that may run that late must test it.
    return application.lock();
}

const std::shared_ptr<ServiceRegistry>& ApplicationContext::getServiceRegistry() const {
    // Tests the pointer rather than the initialized flag, which lets services register and find
    // each other during init.
    if (!serviceRegistry) {
        QPLX_THROW(IllegalStateException, "The ServiceRegistry has not been initialized yet.");
    }
    return serviceRegistry;
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
