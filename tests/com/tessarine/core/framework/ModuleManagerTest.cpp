/*
 * Starts an application context from "Modules" configurations built in code and checks how
 * services are created, wired together, told that their dependencies are solved, and ended. A test
 * reads the outcome from the journal in which the test services write their calls, from the
 * captured log output, and from the failure message of a refused start. Entries in a service's
 * data, such as failInit or failSolved, make it fail at a chosen stage, and keepContext lets a
 * test ask later whether its context was ended. Tests that compare journals of several starts call
 * forgetServices in between, since the journal would otherwise carry over.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/ClassNotFoundException.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Int64.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/ModuleManager.h"
#include "support/ExceptionAssertions.h"
#include "support/LogAssertions.h"
#include "support/StartUpFixture.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;
using namespace frameworktest;

namespace {

// Class names are plain text because that is how a configuration refers to them. ListenerService
// also hears application ticks, and DecisionMakerService can be found under the class
// ApplicationDecisionMaker; the tests below rely on both.
const std::string PLAIN = "frameworktest::PlainService";
const std::string LISTENER = "frameworktest::ListenerService";
const std::string DECISION_MAKER = "frameworktest::DecisionMakerService";

// Expected journals are written as (Lines{...}) with outer parentheses, because the preprocessor
// would otherwise split the list into separate macro arguments at its commas.
typedef std::vector<std::string> Lines;

class ModuleManagerTest : public StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        // The main decision maker is already chosen, so that these
        // configurations need none of their own.
        application->setApplicationDecisionMaker(std::make_shared<DecisionMakerService>());
    }

    // Puts the modules under the "Modules" key of a configuration and starts it. A false result
    // means that the start was refused, with the reason in failureMessage.
    bool startModules(Entries modules) { return start(configuration({{"Modules", dictionary(modules)}})); }

    static SPBoolean yes() { return Boolean::New(true); }

    // Changes the element it is given and returns the same pointer, so calls can be nested inside
    // an initialiser list. It makes no copy: an element used in two places would gain the key in
    // both.
    static SPDictionary withKey(const SPDictionary& element, const std::string& key, const SPObject& value) {
        element->put(key, value);
        return element;
    }

    // Tells whether a service's context was ended by reading a value from it: an ended context
    // throws IllegalStateException, a live one answers. It needs a service that was configured
    // with keepContext, and it goes by the name in the service's data, which may differ from its
    // configuration key.
    static bool contextEnded(const std::string& serviceName) {
        const std::shared_ptr<TestService> service = madeService(serviceName);
        if (!service || !service->keptContext) {
            // ADD_FAILURE is used because FAIL returns without a value and so cannot stand in a
            // function that returns bool.
            ADD_FAILURE() << serviceName << " kept no context";
            return false;
        }
        try {
            service->keptContext->getValue("name", false);
            return false;
        } catch (const IllegalStateException&) {
            return true;
        }
    }
};

// Byte order puts capitals before small letters, so module A comes before b, and Zed before alpha;
// an order that ignored case would start alpha first. Service x starts before the two services it
// depends on, which works because wiring waits until the services of both modules have been
// initialised.
TEST_F(ModuleManagerTest, ModulesAndServicesStartInByteOrderOfTheirNamesThenAreWiredThenSolved) {
    ASSERT_TRUE(startModules({
        {"b", moduleElement({{"Zed", serviceElement("Zed", PLAIN)}, {"alpha", serviceElement("alpha", LISTENER)}})},
        {"A", moduleElement({{"x", withKey(serviceElement("x", PLAIN), "dependencies",
                                           dictionary({{"alpha", dictionary({})}, {"Zed", dictionary({})}}))}})},
    })) << failureMessage;

    // The three stages do not interleave: all init calls, then the wiring, then the solved calls
    // in the order of the starts. The dependencies of x are also set in byte order, Zed before
    // alpha, although alpha is listed first.
    EXPECT_EQ((Lines{"init x", "init Zed", "init alpha", "set x.Zed=Zed", "set x.alpha=alpha", "solved x", "solved Zed",
                     "solved alpha"}),
              journal());
    EXPECT_LT(testsupport::positionOf(output, "'A' module initialized."),
              testsupport::positionOf(output, "'b' module initialized."));
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_DEBUG", "'b' module initialized."));
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_INFO", "Initializing service : x"));
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_INFO", "Finished initializing service : x"));
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_WARNING", "Registering service: Zed, version: test-Zed"));
    EXPECT_EQ(madeService("Zed"), std::dynamic_pointer_cast<TestService>(context->getServiceByName("Zed")));

    // Only the listener service joined the application's listeners.
    journal().clear();
    application->notifyApplicationTick(SPObject());
    EXPECT_EQ((Lines{"tick alpha"}), journal());
    application->removeApplicationListener(std::dynamic_pointer_cast<ApplicationListener>(madeService("alpha")));
}

TEST_F(ModuleManagerTest, AServiceWithoutAClassNameIsCreatedFromItsName) {
    // The element's key in the module is the class name here, while "named" is the name in the
    // service's own data. The journal shows the second, the error messages the first.
    const SPDictionary element = serviceElement("named", PLAIN);
    element->remove("serviceClassName");
    ASSERT_TRUE(startModules({{"A", moduleElement({{PLAIN, element}})}})) << failureMessage;
    EXPECT_EQ((Lines{"init named", "solved named"}), journal());

    // The service name then also stands for the class in the messages.
    context->end();
    // The flag is reset by hand because the context was ended directly and not through the
    // fixture's end().
    started = false;
    forgetServices();
    const SPDictionary failing = serviceElement("named", PLAIN, {{"failInit", String::New("exception")}});
    failing->remove("serviceClassName");
    // Without this key the failing init would be passed over and the start would succeed, leaving
    // no failure message to examine.
    failing->put("mandatory", yes());
    EXPECT_FALSE(startModules({{"A", moduleElement({{PLAIN, failing}})}}));
    EXPECT_NE(std::string::npos,
              failureMessage.find("ServiceInitializationException: " + PLAIN + " of type " + PLAIN + ". Cause:\n"))
        << failureMessage;
}

TEST_F(ModuleManagerTest, AnOptionalServiceWhoseClassIsMissingIsSkippedAndAMandatoryOneStopsTheStart) {
    const std::string missing = "frameworktest::Missing";
    // The missing service sorts before b, so b's appearance in the journal proves that the start
    // went on after the failure.
    ASSERT_TRUE(
        startModules({{"A", moduleElement({{"a", serviceElement("a", missing)}, {"b", serviceElement("b", PLAIN)}})}}))
        << failureMessage;
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_WARNING",
                                    "Specified service a not found, but continuing as it's not mandatory"));
    EXPECT_EQ((Lines{"init b", "solved b"}), journal());
    // A skipped service is not registered, so asking for it by name is an error and does not yield
    // a null service.
    EXPECT_THROW(context->getServiceByName("a"), IllegalArgumentException);
    context->end();
    started = false;
    forgetServices();

    // The look-up's own message is fetched here because the expected failure text contains it
    // whole, directly after the word "Cause".
    std::string classNotFound;
    try {
        Class::forName(missing);
    } catch (const ClassNotFoundException& e) {
        classNotFound = e.getMessage();
    }
    // A digit sorts before a letter, so 0first has already started when the mandatory service
    // fails. That gives the test a started service which the refused start must end again.
    EXPECT_FALSE(
        startModules({{"A", moduleElement({{"0first", serviceElement("0first", PLAIN)},
                                           {"a", withKey(serviceElement("a", missing), "mandatory", yes())}})}}));
    EXPECT_TRUE(failedPlainly("IllegalStateException: The 'a' service is specified to be mandatory inside the "
                              "application configuration data structure but a ClassNotFoundException has been "
                              "caught during initialization of the service. Cause" +
                              classNotFound + " at "));
    EXPECT_EQ((Lines{"init 0first", "end 0first"}), journal());
}

TEST_F(ModuleManagerTest, AnOptionalServiceWhoseInitFailsIsDroppedWithThreeInfoLines) {
    // Service b depends on the one that will be dropped, which shows that a failed service is not
    // handed to others during wiring.
    ASSERT_TRUE(startModules(
        {{"A", moduleElement({
                   {"a", serviceElement("a", PLAIN, {{"failInit", String::New("exception")}, {"keepContext", yes()}})},
                   {"b", withKey(serviceElement("b", PLAIN), "dependencies", dictionary({{"a", dictionary({})}}))},
               })}}))
        << failureMessage;

    // The messages nest: the outer exception gives the service name and class, and the text after
    // "Cause:" is that of the exception thrown by init itself.
    const std::string cause =
        "ServiceInitializationException: a of type " + PLAIN + ". Cause:\nIllegalStateException: init refused at ";
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_INFO", "Initializing service : a"));
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_INFO", "Exception thrown while initializing service : a"));
    EXPECT_TRUE(testsupport::Logged(
        output, "QPLX_LOG_INFO",
        "FOR INFORMATION PURPOSES ONLY: Optional service 'a' failed to initialize due to an exception:\n " + cause));
    EXPECT_EQ(std::string::npos, output.find("Finished initializing service : a"));
    // The context of the dropped service is ended already during the start, although the service
    // itself gets no end call.
    EXPECT_TRUE(contextEnded("a"));
    EXPECT_THROW(context->getServiceByName("a"), IllegalArgumentException);
    // Not found by name, the dependency is looked for as a class name, and
    // reaches the service as a null object.
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_INFO",
                                    "FOR INFORMATION PURPOSES ONLY: The optional 'a' dependency for the 'b' service "
                                    "cannot be found."));
    EXPECT_EQ((Lines{"init a", "init b", "set b.a=null", "solved b"}), journal());

    // Its end never runs: it never started.
    end();
    EXPECT_EQ((Lines{"init a", "init b", "set b.a=null", "solved b", "end b"}), journal());
}

TEST_F(ModuleManagerTest, AMandatoryServiceWhoseInitFailsStopsTheStart) {
    EXPECT_FALSE(startModules(
        {{"A", moduleElement({
                   {"0first", serviceElement("0first", PLAIN, {{"keepContext", yes()}})},
                   {"a", withKey(serviceElement("a", PLAIN,
                                                {{"failInit", String::New("exception")}, {"keepContext", yes()}}),
                                 "mandatory", yes())},
               })}}));
    // The message has three layers: the refusal of the start, the failed initialisation with the
    // service's name and class, and at the end the exception that init threw.
    EXPECT_TRUE(failedPlainly("IllegalStateException: Mandatory service 'a' failed during initialization. "
                              "Cause:\nServiceInitializationException: a of type " +
                              PLAIN + ". Cause:\nIllegalStateException: init refused at "));
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_INFO", "Exception thrown while initializing service : a"));
    // The failed service never started, so only the first one is ended; both contexts are.
    EXPECT_EQ((Lines{"init 0first", "init a", "end 0first"}), journal());
    EXPECT_TRUE(contextEnded("0first"));
    EXPECT_TRUE(contextEnded("a"));
}

TEST_F(ModuleManagerTest, MandatoryIsReadOnlyWhenAServiceFailsAndMustThenBeABoolean) {
    // A number in place of a Boolean: a wrong type that shows whether the key is read at all.
    const SPObject one = Number::New(static_cast<int64>(1));
    ASSERT_TRUE(startModules({{"A", moduleElement({{"a", withKey(serviceElement("a", PLAIN), "mandatory", one)}})}}))
        << failureMessage;
    context->end();
    started = false;

    // The same wrong value now matters, because a failing init makes the manager ask whether the
    // service is mandatory. The type error then takes the place of the init failure in the
    // message.
    EXPECT_FALSE(startModules(
        {{"A", moduleElement({{"a", withKey(serviceElement("a", PLAIN, {{"failInit", String::New("exception")}}),
                                            "mandatory", one)}})}}));
    EXPECT_TRUE(failedPlainly("IllegalArgumentException: Dictionary key 'mandatory' is not of type "
                              "com::tessarine::core::Boolean at "));
}

TEST_F(ModuleManagerTest, DependenciesAreFoundByNameThenByClassAndAMissingOneArrivesAsNull) {
    // One dependency for each way a look-up can go. "nowhere" matches neither a service name nor a
    // class, the class name matches both k and m, and "m" is found directly by service name. Where
    // attributeName is absent, the dependency's own key serves as the attribute name.
    const SPDictionary dependencies = dictionary({
        {"nowhere", dictionary({{"attributeName", String::New("helper")}})},
        {"com::tessarine::core::framework::ApplicationDecisionMaker", dictionary({})},
        {"m", dictionary({{"attributeName", String::New("main")}})},
    });
    ASSERT_TRUE(startModules({{"A", moduleElement({
                                        {"a", withKey(serviceElement("a", PLAIN), "dependencies", dependencies)},
                                        {"m", serviceElement("m", DECISION_MAKER)},
                                        {"k", serviceElement("k", DECISION_MAKER)},
                                    })}}))
        << failureMessage;
    // Of the two services that fit the class, k is taken, the first in name order even though m is
    // listed before it. The wiring follows the dependency keys and not the attribute names: "m"
    // comes before "nowhere", so main is set before helper.
    EXPECT_EQ((Lines{"init a", "init k", "init m", "set a.com::tessarine::core::framework::ApplicationDecisionMaker=k",
                     "set a.main=m", "set a.helper=null", "solved a", "solved k", "solved m"}),
              journal());
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_INFO",
                                    "FOR INFORMATION PURPOSES ONLY: The optional 'nowhere' dependency for the 'a' "
                                    "service cannot be found."));
}

TEST_F(ModuleManagerTest, AMalformedConfigurationStopsTheStartWithTheFirstFaultsMessage) {
    struct Case {
        const char* what;
        SPDictionary modules;
        // The beginning of the expected failure message. Several of these end in " at ", where the
        // message itself goes on.
        std::string head;
    };
    // Each entry holds a single fault, so the message cannot come from another one. Keys are
    // matched with their case: "services", "Mandatory" and a service context's "Data" are all
    // refused as unknown.
    const std::vector<Case> cases = {
        {"a module that is no dictionary", dictionary({{"A", String::New("x")}}),
         "IllegalArgumentException: Dictionary key 'A' is not of type com::tessarine::core::Dictionary at "},
        {"a module key in the wrong case", dictionary({{"A", dictionary({{"services", dictionary({})}})}}),
         "InvalidDictionaryKeyException: The 'A' dictionary has a key 'services'"},
        {"a strange module context key",
         dictionary({{"A", dictionary({{"ModuleContext", dictionary({{"datas", dictionary({})}})}})}}),
         "InvalidDictionaryKeyException: The 'ModuleContext' dictionary has a key 'datas'"},
        {"a service that is no dictionary", dictionary({{"A", moduleElement({{"s", String::New("x")}})}}),
         "IllegalArgumentException: The type of the 's' service name or class name element for the 'A' module name or "
         "class name element inside the application configuration data structure is not Dictionary. at "},
        {"a strange service key",
         dictionary({{"A", moduleElement({{"s", withKey(serviceElement("s", PLAIN), "Mandatory", yes())}})}}),
         "InvalidDictionaryKeyException: The 's' dictionary has a key 'Mandatory'"},
        {"a strange service context key",
         dictionary(
             {{"A", moduleElement({{"s", dictionary({{"ServiceContext", dictionary({{"Data", dictionary({})}})}})}})}}),
         "InvalidDictionaryKeyException: The 'ServiceContext' dictionary has a key 'Data'"},
        {"a class name that is no string",
         dictionary({{"A", moduleElement({{"s", withKey(serviceElement("s", PLAIN), "serviceClassName",
                                                        Number::New(static_cast<int64>(1)))}})}}),
         "IllegalArgumentException: Dictionary key 'serviceClassName' is not of type com::tessarine::core::String at "},
        {"a class that makes no service",
         dictionary({{"A", moduleElement({{"s", serviceElement("s", "frameworktest::NotAService")}})}}),
         "IllegalArgumentException: The given service class name 'frameworktest::NotAService' inside the 'A' module "
         "name or class name element represents a class that is not an instance of the Service class at "},
        {"a class that cannot be made",
         dictionary({{"A", moduleElement({{"s", serviceElement("s", "com::tessarine::core::framework::Service")}})}}),
         "IllegalStateException: Cannot instantiate 'com::tessarine::core::framework::Service' class"},
        {"a dependency that is no dictionary",
         dictionary({{"A", moduleElement({{"s", withKey(serviceElement("s", PLAIN), "dependencies",
                                                        dictionary({{"t", String::New("x")}}))}})}}),
         "IllegalArgumentException: The type of the 't' service from which the 's' service depends inside the "
         "application configuration data structure is not Dictionary at "},
        {"a strange dependency key",
         dictionary({{"A", moduleElement(
                               {{"s", withKey(serviceElement("s", PLAIN), "dependencies",
                                              dictionary({{"t", dictionary({{"attribute", String::New("x")}})}}))}})}}),
         "InvalidDictionaryKeyException: The 't' dictionary has a key 'attribute'"},
        {"an attribute name that is no string",
         dictionary(
             {{"A", moduleElement({{"s", withKey(serviceElement("s", PLAIN), "dependencies",
                                                 dictionary({{"t", dictionary({{"attributeName", yes()}})}}))}})}}),
         "IllegalArgumentException: Dictionary key 'attributeName' is not of type com::tessarine::core::String at "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, an "init s" left in the journal by an earlier case would be taken for a
        // start in the present one.
        forgetServices();
        EXPECT_FALSE(start(configuration({{"Modules", c.modules}})));
        EXPECT_TRUE(failedPlainly(c.head));
        // Whatever had started was ended again.
        const bool serviceStarted = std::find(journal().begin(), journal().end(), "init s") != journal().end();
        // The two sides must agree whichever stage found the fault. A strange service key is
        // refused with neither entry in the journal, whereas a dependency that is no dictionary is
        // noticed during wiring, when both "init s" and "end s" must be there.
        EXPECT_EQ(serviceStarted, std::find(journal().begin(), journal().end(), "end s") != journal().end());
    }
}

TEST_F(ModuleManagerTest, KeysThatAreAcceptedButNeverReadChangeNothing) {
    const SPDictionary service = serviceElement("s", PLAIN);
    // A Boolean cannot serve as a class name; under serviceClassName the same value stops the
    // start, as the malformed cases above show. The cast result is used unchecked, so
    // serviceElement has to supply a ServiceContext dictionary.
    std::dynamic_pointer_cast<Dictionary>(service->get("ServiceContext"))->put("serviceContextClassName", yes());
    std::dynamic_pointer_cast<Dictionary>(service->get("ServiceContext"))->put("appInit", yes());
    const SPDictionary module = moduleElement({{"s", service}});
    module->put("moduleClassName", yes());
    module->put("ModuleContext", dictionary({{"moduleContextClassName", yes()}, {"data", dictionary({})}}));
    ASSERT_TRUE(startModules({{"A", module}})) << failureMessage;
    EXPECT_EQ((Lines{"init s", "solved s"}), journal());
}

TEST_F(ModuleManagerTest, TwoServicesOfOneNameStopTheStartAndEndEveryStartedService) {
    // Both services have the key s, in different modules, and share one set of names. The second
    // carries another name in its data, so that the journal and contextEnded can tell them apart.
    EXPECT_FALSE(startModules({
        {"A", moduleElement({{"s", serviceElement("s", PLAIN, {{"keepContext", yes()}})}})},
        {"B", moduleElement(
                  {{"s", serviceElement("s", PLAIN, {{"name", String::New("second s")}, {"keepContext", yes()}})}})},
    }));
    EXPECT_TRUE(failedPlainly(
        "IllegalArgumentException: Another service has already be registered with the given 's' service name. at "));
    // The clash is noticed after the second service's init has run, so that service needs an end
    // as well. It is ended before the one that was registered.
    EXPECT_EQ((Lines{"init s", "init second s", "end second s", "end s"}), journal());
    EXPECT_TRUE(contextEnded("s"));
    EXPECT_TRUE(contextEnded("second s"));
}

// A failure while the services are wired or told that they are solved ends
// every context and every service before it leaves.
TEST_F(ModuleManagerTest, AFailureAfterTheServicesStartedEndsEveryContextAndService) {
    // Only the wiring notices a string in place of the dependency's dictionary, so both services
    // have been initialised by then and neither has been told that it is solved.
    const SPDictionary badDependency = dictionary({{"a", String::New("not a dictionary")}});
    EXPECT_FALSE(startModules(
        {{"A", moduleElement({
                   {"a", serviceElement("a", PLAIN, {{"keepContext", yes()}})},
                   {"b", withKey(serviceElement("b", PLAIN, {{"keepContext", yes()}}), "dependencies", badDependency)},
               })}}));
    EXPECT_TRUE(failedPlainly("IllegalArgumentException: The type of the 'a' service from which the 'b' service "));
    EXPECT_TRUE(contextEnded("a"));
    EXPECT_TRUE(contextEnded("b"));
    EXPECT_EQ((Lines{"init a", "init b", "end a", "end b"}), journal());

    forgetServices();
    // Here the wiring succeeds and a refuses the solved call. Its journal entry is written before
    // it throws, b is not told at all, and both are still ended, in the order in which they
    // started.
    EXPECT_FALSE(
        startModules({{"A", moduleElement({
                                {"a", serviceElement("a", PLAIN, {{"keepContext", yes()}, {"failSolved", yes()}})},
                                {"b", serviceElement("b", PLAIN, {{"keepContext", yes()}})},
                            })}}));
    EXPECT_TRUE(failedPlainly("IllegalStateException: dependenciesSolved refused at "));
    EXPECT_TRUE(contextEnded("a"));
    EXPECT_TRUE(contextEnded("b"));
    EXPECT_EQ((Lines{"init a", "init b", "solved a", "end a", "end b"}), journal());
}

// Failures outside the Exception family get the same clean-up.
TEST_F(ModuleManagerTest, AStandardExceptionFromInitStopsTheStartAndEndsWhatStarted) {
    // Neither service is mandatory, yet the start stops: being optional covers failures of the
    // Exception family, not a standard exception. The message is the bare text, with no class name
    // or service name around it.
    EXPECT_FALSE(startModules(
        {{"A", moduleElement({
                   {"a", serviceElement("a", PLAIN, {{"keepContext", yes()}})},
                   {"b", serviceElement("b", PLAIN, {{"failInit", String::New("std")}, {"keepContext", yes()}})},
               })}}));
    EXPECT_TRUE(failedPlainly("init broke"));
    EXPECT_TRUE(contextEnded("a"));
    EXPECT_TRUE(contextEnded("b"));
    // Service b has no end entry because its init did not finish, while its context is ended all
    // the same.
    EXPECT_EQ((Lines{"init a", "init b", "end a"}), journal());
}

TEST_F(ModuleManagerTest, InitAndEndOfTheManagerItself) {
    // A separate manager, driven directly, so that its own init and end can be called out of
    // order. The refused init below leaves it unused, which is why the next init with a real
    // context succeeds.
    const auto manager = std::make_shared<ModuleManager>();
    try {
        manager->init(SPApplicationContext(), Dictionary::New());
        ADD_FAILURE() << "a null context was taken";
    } catch (const NullPointerException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "NullPointerException",
                                             "The given application context cannot be null", "ModuleManager::init"));
    }
    // No modules at all, or none configured: an initialised manager with no records.
    manager->init(context, SPDictionary());
    try {
        manager->init(context, Dictionary::New());
        ADD_FAILURE() << "a second init passed";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                             "Trying to initialize an already initialized ModuleManager",
                                             "ModuleManager::init"));
    }
    manager->end();
    // A second end in a row passes without effect, unlike the module context, whose end throws
    // when it is not initialised. After either call the manager can be initialised again.
    manager->end();
    manager->init(context, Dictionary::New());
    manager->end();

    // The same case through a whole start: an empty "Modules" dictionary is a valid configuration,
    // and no service writes to the journal.
    ASSERT_TRUE(startModules({})) << failureMessage;
    EXPECT_TRUE(journal().empty());
}

} // namespace
