/*
 * Checks the life cycle of a ServiceRegistry: init with an application context, registration and
 * lookup, then end, after which init may be called again. The fixture gives a test a new registry
 * that is not yet initialised and ends it afterwards if it is still running. What the services did
 * is read from two places: the shared journal, cleared before the step under test, and captured
 * standard output, which holds the log lines. Several tests register names out of alphabetical
 * order, so that name order and registration order can be told apart.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/ClassNotFoundException.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/framework/ApplicationContext.h"
#include "com/tessarine/core/framework/ServiceRegistry.h"
#include "support/ExceptionAssertions.h"
#include "support/LogAssertions.h"
#include "support/TestServices.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;
using frameworktest::DecisionMakerService;
using frameworktest::journal;
using frameworktest::PlainService;
using frameworktest::startedService;

namespace {

// A service without an Object part, which the registry must refuse.
class BareService : public Service {
public:
    uint32 getVersionMajor() override { return 0; }
    uint32 getVersionMinor() override { return 0; }
    uint32 getVersionRevision() override { return 0; }
    std::string getVersion() override { return "bare"; }
    void init(const SPServiceContext&) override {}
    void end() override {}
    void dependenciesSolved(const SPServiceContext&) override {}
    SPClass getClass() const override { return Service::classObject; }
};

// The registry is handed over uninitialised on purpose, since some tests check what it refuses
// before init. A test that needs a running registry calls init itself.
class ServiceRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        frameworktest::forgetServices();
        registry = std::make_shared<ServiceRegistry>();
    }

    void TearDown() override {
        // A registry that is not initialised answers end() with an IllegalStateException, so a
        // test that never called init, or has already ended the registry, must skip this call.
        // Ending it here also keeps an initialised registry from reaching its destructor.
        if (registry->isInitialized()) {
            registry->end();
        }
        frameworktest::forgetServices();
    }

    const SPApplicationContext applicationContext = std::make_shared<ApplicationContext>();
    SPServiceRegistry registry;
};

// Runs the call and passes if it throws an Exception whose message carries the short type name,
// the text and the throwing function. The handler takes the base class, so a wrong exception type
// shows up as a mismatch in the message and not as an uncaught exception.
template <typename Call>
void expectRefused(Call call, const std::string& shortName, const std::string& text, const std::string& function) {
    try {
        call();
        ADD_FAILURE() << "not refused: " << text;
    } catch (const Exception& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), shortName, text, function));
    }
}

TEST_F(ServiceRegistryTest, RegistrationLogsEachServiceOnceInOrderAndKeepsTheFirstOfAName) {
    registry->init(applicationContext);
    // Both services are started before the capture begins, so whatever starting them prints stays
    // out of the output examined below.
    const auto b = startedService<PlainService>("b");
    const auto a = startedService<PlainService>("a");

    ::testing::internal::CaptureStdout();
    registry->registerService("b", b);
    registry->registerService("a", a);
    const std::string output = ::testing::internal::GetCapturedStdout();

    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_WARNING", "Registering service: b, version: test-b"));
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_WARNING", "Registering service: a, version: test-a"));
    EXPECT_LT(testsupport::positionOf(output, "Registering service: b"),
              testsupport::positionOf(output, "Registering service: a"));
    // The first and the last occurrence are at the same position, so the line was logged once. The
    // Logged check above has already ruled out that both searches found nothing.
    EXPECT_EQ(output.find("Registering service: b"), output.rfind("Registering service: b"));

    // The name decides, not the object: a is a different service, yet the name b is taken. The
    // lookup that follows shows that the refused call did not replace the first entry.
    expectRefused([&] { registry->registerService("b", a); }, "IllegalArgumentException",
                  "Another service has already be registered with the given 'b' service name.",
                  "ServiceRegistry::registerService");
    EXPECT_EQ(SPService(b), registry->getServiceByName("b"));
}

TEST_F(ServiceRegistryTest, RefusesBadRegistrationsInTheirOrder) {
    const auto service = startedService<PlainService>("s");
    // Name and service are both valid here, so the missing init is the sole reason for the
    // refusal.
    expectRefused([&] { registry->registerService("s", service); }, "IllegalStateException",
                  "The ServiceRegistry has not been initialized yet.", "ServiceRegistry::checkInitialized");
    expectRefused([&] { registry->init(SPApplicationContext()); }, "NullPointerException",
                  "The given application context cannot be null.", "ServiceRegistry::init");

    // This succeeds although init was just refused for a null context, so a failed init must leave
    // the registry uninitialised.
    registry->init(applicationContext);
    expectRefused([&] { registry->init(applicationContext); }, "IllegalStateException",
                  "Trying to initialize an already initialized ServiceRegistry.", "ServiceRegistry::init");
    // An empty name and a null service: the null service is named first.
    expectRefused([&] { registry->registerService("", SPService()); }, "NullPointerException",
                  "The given service cannot be null.", "ServiceRegistry::registerService");
    expectRefused([&] { registry->registerService("bare", std::make_shared<BareService>()); },
                  "IllegalArgumentException", "Service bare does not inherit from Object, which is mandatory",
                  "ServiceRegistry::registerService");
    expectRefused([&] { registry->registerService("", service); }, "IllegalArgumentException",
                  "The given service name cannot be an empty string.", "ServiceRegistry::registerService");
    // The refused BareService must not have been stored: its name is still reported as
    // unregistered.
    expectRefused([&] { registry->getServiceByName("bare"); }, "IllegalArgumentException",
                  "The given 'bare' service name has not been registered yet.", "ServiceRegistry::getServiceByName");
}

TEST_F(ServiceRegistryTest, ClassLookupsAnswerInNameOrder) {
    const std::string decisionMaker = "com::tessarine::core::framework::ApplicationDecisionMaker";
    // Before init the lookup by one class finds nothing; the list lookup is refused.
    expectRefused([&] { registry->getServiceThatIsInstanceOf(decisionMaker); }, "IllegalArgumentException",
                  "There is no service in the service registry that is an instance of the given '" + decisionMaker +
                      "' class.",
                  "ServiceRegistry::getServiceThatIsInstanceOf");
    expectRefused([&] { registry->getServiceByName("a"); }, "IllegalStateException",
                  "The ServiceRegistry has not been initialized yet.", "ServiceRegistry::checkInitialized");
    expectRefused([&] { registry->getServicesThatAreInstanceOf(decisionMaker); }, "IllegalStateException",
                  "The ServiceRegistry has not been initialized yet.", "ServiceRegistry::checkInitialized");

    registry->init(applicationContext);
    expectRefused([&] { registry->getServicesThatAreInstanceOf(decisionMaker); }, "IllegalArgumentException",
                  "There are no services in the service registry that are instances of the given '" + decisionMaker +
                      "' class.",
                  "ServiceRegistry::getServicesThatAreInstanceOf");

    // Registration runs b, a, 0plain while name order is 0plain, a, b, because a digit sorts
    // before the letters. A lookup that followed registration order would return b first and fail
    // the checks below.
    const auto b = startedService<DecisionMakerService>("b");
    const auto a = startedService<DecisionMakerService>("a");
    const auto plain = startedService<PlainService>("0plain");
    registry->registerService("b", b);
    registry->registerService("a", a);
    registry->registerService("0plain", plain);

    EXPECT_EQ(SPService(a), registry->getServiceThatIsInstanceOf(decisionMaker));
    EXPECT_EQ((std::vector<SPService>{a, b}), registry->getServicesThatAreInstanceOf(decisionMaker));
    // The registered services all count as instances of Service, so this returns the first by
    // name, which is 0plain although it was registered last.
    EXPECT_EQ(SPService(plain), registry->getServiceThatIsInstanceOf("com::tessarine::core::framework::Service"));
    EXPECT_EQ(SPService(plain), registry->getServiceThatIsInstanceOf("frameworktest::PlainService"));

    // A class name that cannot be resolved gives a ClassNotFoundException, unlike a known class
    // without instances, which gives the IllegalArgumentException seen above.
    EXPECT_THROW(registry->getServiceThatIsInstanceOf("frameworktest::Unknown"), ClassNotFoundException);
    EXPECT_THROW(registry->getServicesThatAreInstanceOf("frameworktest::Unknown"), ClassNotFoundException);
}

TEST_F(ServiceRegistryTest, EndEndsEveryServiceInNameOrderAndEmptiesTheRegistry) {
    registry->init(applicationContext);
    registry->registerService("b", startedService<PlainService>("b"));
    registry->registerService("a", startedService<PlainService>("a"));
    // Drops what was written while the services were set up, so the journal can be compared as a
    // whole with the end entries alone.
    journal().clear();

    ::testing::internal::CaptureStdout();
    registry->end();
    const std::string output = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ((std::vector<std::string>{"end a", "end b"}), journal());
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_DEBUG", "Ending service: a"));
    EXPECT_LT(testsupport::positionOf(output, "Ending service: a"),
              testsupport::positionOf(output, "Ending service: b"));
    // A second end() is refused, so callers have to ask isInitialized() first, as TearDown does.
    expectRefused([&] { registry->end(); }, "IllegalStateException", "Trying to end a non initialized ServiceRegistry.",
                  "ServiceRegistry::end");

    // The same object can be used again. The old entry for a is gone, and its name is free for a
    // new registration.
    registry->init(applicationContext);
    EXPECT_THROW(registry->getServiceByName("a"), IllegalArgumentException);
    registry->registerService("a", startedService<PlainService>("a"));
}

// One service that fails to end must not leave the others running nor the
// registry half ended (whose destructor would then abort the program).
TEST_F(ServiceRegistryTest, AServiceThatFailsToEndDoesNotStopTheOthers) {
    registry->init(applicationContext);
    // Two services fail, so the test can tell which failure reaches the caller, and c comes after
    // them in name order to prove that the loop went on.
    registry->registerService("a", startedService<PlainService>("a", {{"failEnd", Boolean::New(true)}}));
    registry->registerService("b", startedService<PlainService>("b", {{"failEnd", Boolean::New(true)}}));
    registry->registerService("c", startedService<PlainService>("c"));
    journal().clear();

    ::testing::internal::CaptureStdout();
    try {
        registry->end();
        ADD_FAILURE() << "the failure was not reported";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(
            testsupport::IsDecorated(e.getMessage(), "IllegalStateException", "end refused by a", "TestService::end"));
    }
    const std::string output = ::testing::internal::GetCapturedStdout();

    // All three were asked to end, including the two that threw.
    EXPECT_EQ((std::vector<std::string>{"end a", "end b", "end c"}), journal());
    EXPECT_NE(std::string::npos, output.find("Service a failed to end")) << output;
    EXPECT_NE(std::string::npos, output.find("Service b failed to end")) << output;
    // The registry has to count as ended before the exception leaves end(). Otherwise the init
    // below would be refused as a second initialisation.
    EXPECT_FALSE(registry->isInitialized());
    registry->init(applicationContext);
    registry->registerService("a", startedService<PlainService>("a"));
}

} // namespace
