/*
 * Takes an ApplicationContext through init and end with small configurations built in memory, and
 * checks which failures surface, in what form, and what is left running afterwards. The fixture's
 * start tells whether init passed, and the failure helpers then examine what was reported. The
 * test services write their steps to a shared journal, so the expected line lists prove both that
 * a step ran and when. A successful start has to be ended before the next one, since a running
 * context refuses a second init.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Int64.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerData.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerResponse.h"
#include "support/ExceptionAssertions.h"
#include "support/LogAssertions.h"
#include "support/StartUpFixture.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;
using namespace frameworktest;

namespace {

const std::string PLAIN = "frameworktest::PlainService";
const std::string DECISION_MAKER = "frameworktest::DecisionMakerService";
const std::string DECISION_MAKER_KEY = "applicationDecisionMakerServiceName";

typedef std::vector<std::string> Lines;

// Adds the smallest configurations that start to StartUpFixture, so that a case has to spell out
// just the entry it is about.
class ApplicationContextTest : public StartUpFixture {
protected:
    // One module with a decision maker "dm": enough for a successful start.
    static SPDictionary usableModules() {
        // With a single candidate and no name key, the context can pick "dm" by itself.
        return dictionary({{"A", moduleElement({{"dm", serviceElement("dm", DECISION_MAKER)}})}});
    }

    // Builds the ApplicationContext element from extra first and then puts the modules into that
    // same inner dictionary, so callers pass the additional entries and leave Modules out.
    static SPDictionary usable(Entries extra) {
        const SPDictionary made = configuration(extra);
        std::dynamic_pointer_cast<Dictionary>(made->get("ApplicationContext"))->put("Modules", usableModules());
        return made;
    }
};

// Runs a table of faulty configurations through start and compares the exception's class and the
// beginning of its message. The two null arguments are tried separately, directly on init.
TEST_F(ApplicationContextTest, AMalformedTopLevelFailsWithItsOwnExceptionBeforeAnythingStarts) {
    const SPObject text = String::New("text");
    struct Case {
        const char* what;
        SPDictionary configuration;
        std::string className;
        std::string head;
    };
    // The key is put beside ApplicationContext, not inside it, and the rest is usable, so the
    // check of the root dictionary alone can refuse this one.
    const SPDictionary extraRootKey = usable({});
    extraRootKey->put("Extra", text);
    // Four of the messages share this middle part. Their endings differ ("data structure" for the
    // log level, "file" for the other three), so each case adds its own.
    const std::string notIn = " element of the 'ApplicationContext' element inside the application configuration ";
    // Message texts are matched as written, so a change of wording in the context has to be
    // repeated here. The last case gives both Modules and data a wrong type and expects data to be
    // named, which fixes data as checked before Modules.
    const std::vector<Case> cases = {
        {"a second root key", extraRootKey, "com::tessarine::core::InvalidDictionaryKeyException",
         "InvalidDictionaryKeyException: The 'root' dictionary has a key 'Extra'"},
        {"no ApplicationContext", dictionary({}), "com::tessarine::core::IllegalArgumentException",
         "IllegalArgumentException: Cannot find the 'ApplicationContext' element inside the configuration data "
         "structure. at "},
        {"an ApplicationContext that is no dictionary", dictionary({{"ApplicationContext", text}}),
         "com::tessarine::core::IllegalArgumentException",
         "IllegalArgumentException: The type of the 'ApplicationContext' element inside the application configuration "
         "data structur is not Dictionary. at "},
        {"a key in the wrong case", configuration({{"modules", usableModules()}}),
         "com::tessarine::core::InvalidDictionaryKeyException",
         "InvalidDictionaryKeyException: The 'ApplicationContext' dictionary has a key 'modules'"},
        {"a log level that is no number", usable({{"logMinimumLevel", text}}),
         "com::tessarine::core::IllegalArgumentException",
         "IllegalArgumentException: The type of the 'logMinimumLevel'" + notIn + "data structure is not Number. at "},
        {"a redirection that is no number", usable({{"redirectNSLogToQPLXLogFile", text}}),
         "com::tessarine::core::IllegalArgumentException",
         "IllegalArgumentException: The type of the 'redirectNSLogToQPLXLogFile'" + notIn + "file is not Number. at "},
        {"data that is no dictionary", usable({{"data", text}}), "com::tessarine::core::IllegalArgumentException",
         "IllegalArgumentException: The type of the 'data'" + notIn + "file is not Dictionary. at "},
        {"a decision maker name that is no string", usable({{DECISION_MAKER_KEY, Boolean::New(true)}}),
         "com::tessarine::core::IllegalArgumentException",
         "IllegalArgumentException: The type of the 'applicationDecisionMakerServiceName'" + notIn +
             "file is not String. at "},
        {"modules that are no dictionary", configuration({{"Modules", text}}),
         "com::tessarine::core::IllegalArgumentException",
         "IllegalArgumentException: The type of the 'Modules' element inside the application configuration file is "
         "not NSDictionary. at "},
        {"the first faulty key in reading order wins", configuration({{"Modules", text}, {"data", text}}),
         "com::tessarine::core::IllegalArgumentException", "IllegalArgumentException: The type of the 'data'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // There is no end between the cases: a start that failed needs none, and the next one must
        // not be refused as a second init.
        EXPECT_FALSE(start(c.configuration));
        EXPECT_TRUE(failedWith(c.className, c.head));
    }
    // One look after all the cases is enough, because a single line here would mean that some
    // faulty configuration got as far as a service.
    EXPECT_TRUE(journal().empty());

    try {
        context->init(SPApplication(), usable({}));
        // ADD_FAILURE does not leave the test as FAIL would, so the null configuration below is
        // still tried when this check fails.
        ADD_FAILURE() << "a null application was taken";
    } catch (const NullPointerException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "NullPointerException",
                                             "The given application cannot be null.", "ApplicationContext::init"));
    }
    try {
        // The application is a real one this time, which leaves the null dictionary as the reason
        // for the refusal.
        context->init(application.application, SPDictionary());
        ADD_FAILURE() << "a null configuration was taken";
    } catch (const NullPointerException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "NullPointerException",
                                             "The given application configuration information dictionary cannot be "
                                             "null.",
                                             "ApplicationContext::init"));
    }
}

// Each case compares the level written to the log with the level in force afterwards. They differ
// for zero: the log says 0 while the minimum level becomes 1.
TEST_F(ApplicationContextTest, TheLogLevelIsAppliedWithZeroTakenAsOneAndRefusedOutsideItsRange) {
    struct Case {
        const char* what;
        // An object and not a plain number, because the configuration may hold an integer, a real
        // or a boolean here.
        SPObject level;
        // The level as the debug line prints it, before zero is raised to one and before the range
        // is checked.
        int32 logged;
        int32 applied; // -1: refused
    };
    // 0x100000002 is 2 to the power of 32, plus 2, so its low 32 bits are 2 and the log line does
    // show 2. It must still be refused, which works only if the range check sees the wide value.
    // The real 2.9 loses its fraction and is applied as 2.
    const std::vector<Case> cases = {
        {"0 keeps debug lines off", Number::New(static_cast<int64>(0)), 0, 1},
        {"1", Number::New(static_cast<int64>(1)), 1, 1},
        {"2", Number::New(static_cast<int64>(2)), 2, 2},
        {"3", Number::New(static_cast<int64>(3)), 3, 3},
        {"a real is truncated", Float64::New(2.9), 2, 2},
        {"true counts as 1", Boolean::New(true), 1, 1},
        {"4", Number::New(static_cast<int64>(4)), 4, -1},
        {"-1", Int32::New(-1), -1, -1},
        {"an integer beyond int32 does not wrap into range", Number::New(static_cast<int64>(0x100000002LL)), 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zero lets the debug line through whatever level the previous case applied, and gives the
        // refused cases a known value to compare with.
        Logger::setMinimumLevel(0);
        // The redirection key receives the same object, so the accepted number kinds are tried
        // there too. For a level out of range the message still names logMinimumLevel.
        const bool accepted = start(usable({{"logMinimumLevel", c.level}, {"redirectNSLogToQPLXLogFile", c.level}}));
        // Expected for the refused cases as well: the level is logged first and judged afterwards.
        EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_DEBUG", "Log level: " + std::to_string(c.logged)));
        if (c.applied < 0) {
            EXPECT_TRUE(failedWith("com::tessarine::core::IllegalArgumentException",
                                   "IllegalArgumentException: The type of the 'logMinimumLevel' element of the "
                                   "'ApplicationContext' element inside the application configuration data structure "
                                   "is not in range [0-3]. at "));
            // An accepted zero would have become 1, so finding 0 here proves that the refused
            // start applied no level at all.
            EXPECT_EQ(0, Logger::getMinimumLevel());
            continue;
        }
        ASSERT_TRUE(accepted) << failureMessage;
        EXPECT_EQ(c.applied, Logger::getMinimumLevel());
        // Reached by the accepted cases alone. Without it the next start would meet a context that
        // is already initialized.
        end();
    }
}

// Follows one context through its whole life: the choice by name, the lookups, a refused second
// init, the end, a refused second end and a new start.
TEST_F(ApplicationContextTest, TheNamedDecisionMakerWinsAndEndTakesEverythingDown) {
    // Two decision makers make the name key necessary; without it this start would fail because
    // the choice is ambiguous. The plain service is there to be left out of the lookups by class.
    const SPDictionary modules = dictionary({{"A", moduleElement({
                                                       {"first", serviceElement("first", DECISION_MAKER)},
                                                       {"second", serviceElement("second", DECISION_MAKER)},
                                                       {"plain", serviceElement("plain", PLAIN)},
                                                   })}});
    const SPDictionary data = dictionary({{"setting", Boolean::New(true)}});
    ASSERT_TRUE(
        start(configuration({{"Modules", modules}, {DECISION_MAKER_KEY, String::New("second")}, {"data", data}})))
        << failureMessage;
    // Pointers are compared, so the application must have received the very instance started as
    // "second" and not just one of the same class.
    EXPECT_EQ(std::dynamic_pointer_cast<ApplicationDecisionMaker>(madeService("second")),
              application->getApplicationDecisionMaker());
    EXPECT_EQ(SPApplication(application.application), context->getApplication());
    EXPECT_EQ(madeService("plain"), std::dynamic_pointer_cast<TestService>(context->getServiceByName("plain")));
    EXPECT_EQ(
        2u, context->getServicesThatAreInstanceOf("com::tessarine::core::framework::ApplicationDecisionMaker").size());
    // Two services are of this class. The lookup of a single one does not refuse that but answers
    // "first".
    EXPECT_EQ(madeService("first"),
              std::dynamic_pointer_cast<TestService>(context->getServiceThatIsInstanceOf(DECISION_MAKER)));

    // The refusal must not disturb the running context: the end further down still has to find the
    // three services.
    try {
        context->init(application.application, usable({}));
        ADD_FAILURE() << "a second init passed";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                             "Trying to initialize an already initialized ApplicationContext instance.",
                                             "ApplicationContext::init"));
    }

    // Drops the lines written by the start, so that the comparison below covers the end alone.
    journal().clear();
    end();
    // The services end in the order of their names, although the configuration lists "plain" last.
    EXPECT_EQ((Lines{"end first", "end plain", "end second"}), journal());
    EXPECT_EQ(nullptr, context->getApplication());
    // An ended context refuses any lookup with IllegalStateException. A running one that merely
    // lacks the name throws IllegalArgumentException instead, as the last line of this test shows.
    EXPECT_THROW(context->getServiceByName("plain"), IllegalStateException);
    try {
        context->end();
        ADD_FAILURE() << "a second end passed";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                             "Trying to finalize a non initialized ApplicationContext instance.",
                                             "ApplicationContext::end"));
    }

    // A context starts again with a fresh registry.
    ASSERT_TRUE(start(usable({}))) << failureMessage;
    // The new configuration holds just "dm", so a registry that kept services of the first run
    // would still find "plain" here.
    EXPECT_THROW(context->getServiceByName("plain"), IllegalArgumentException);
}

// Both services can decide, but "first" is told to decline, so the answer has to come from the
// walk over the registered decision makers.
TEST_F(ApplicationContextTest, WhenTheMainDecisionMakerDeclinesTheOthersAreAskedInTurn) {
    const SPDictionary modules =
        dictionary({{"A", moduleElement({
                              {"first", serviceElement("first", DECISION_MAKER, {{"declines", Boolean::New(true)}})},
                              {"second", serviceElement("second", DECISION_MAKER)},
                          })}});
    ASSERT_TRUE(start(configuration({{"Modules", modules}, {DECISION_MAKER_KEY, String::New("first")}})))
        << failureMessage;
    // The walk finds the other decision makers through the application's context, which is linked
    // by hand here and unlinked at the end of the test.
    application->applicationContext = context;
    // Type 1 asks for the supported orientations and needs no data; the test service answers it
    // with the mask 5.
    const auto question = std::make_shared<ApplicationDecisionMakerData>(1, SPObject());

    journal().clear();
    const SPApplicationDecisionMakerResponse answer = application->makeADecision(question);
    ASSERT_TRUE(answer);
    EXPECT_EQ(1u, answer->getType());
    EXPECT_EQ(5u, std::dynamic_pointer_cast<Number>(answer->getData())->uint32Value());
    // The main decision maker is asked again in the walk, being one of them.
    EXPECT_EQ((Lines{"asked first", "asked first", "asked second"}), journal());

    journal().clear();
    // Both services are still registered in the context, so the empty journal below shows that the
    // walk itself depends on a main decision maker being set.
    application->setApplicationDecisionMaker(SPApplicationDecisionMaker());
    EXPECT_FALSE(application->makeADecision(question));
    EXPECT_TRUE(journal().empty()) << "without a main decision maker nobody is asked";
    // Undoes the link made above, so that the application does not hold on to the context past
    // this test.
    application->applicationContext.reset();
}

// Two starts with the same configuration: the first one chooses "dm", the second one finds a
// choice already made and keeps it.
TEST_F(ApplicationContextTest, WithoutANameTheOnlyDecisionMakerIsChosenUnlessOneWasChosenBefore) {
    ASSERT_TRUE(start(usable({}))) << failureMessage;
    // Holding the pointer keeps the first service alive, so a service made by the second start
    // cannot land on the same address and pass the comparison by chance.
    const SPApplicationDecisionMaker chosen = application->getApplicationDecisionMaker();
    EXPECT_EQ(std::dynamic_pointer_cast<ApplicationDecisionMaker>(madeService("dm")), chosen);
    // Ending the context leaves the application's decision maker set, and this is what the next
    // start finds.
    end();

    ASSERT_TRUE(start(usable({}))) << failureMessage;
    // The search for a decision maker applies only while the application has none: this is still
    // the service of the first start, not the "dm" of the second.
    EXPECT_EQ(chosen, application->getApplicationDecisionMaker());
    end();
}

// Every failure of the decision maker's choice reaches the caller as a plain
// Exception carrying the first failure, after every started service ended.
TEST_F(ApplicationContextTest, EachDecisionMakerFaultArrivesAsAPlainExceptionAfterEverythingEnded) {
    // Messages quote the key, so it is wrapped once here.
    const std::string key = "'" + DECISION_MAKER_KEY + "'";
    struct Case {
        const char* what;
        SPDictionary configuration;
        std::string head;
        // Lines expected from init to end; empty when no service was started.
        Lines journal;
    };
    // Puts the given services into the single module "A", so that the cases differ in their
    // services and in the name key.
    const auto modules = [](Entries services) { return dictionary({{"A", moduleElement(services)}}); };
    // The journals show that a phase runs over the services before the next begins: two of them
    // give init d1, init d2, solved d1, solved d2, end d1, end d2. The decision maker is chosen
    // after the solved lines, so a bad choice finds the services running and has to end them.
    // Where a lookup in the registry caused the failure, its message follows after "Cause:".
    const std::vector<Case> cases = {
        {"no decision maker",
         configuration({{"Modules", modules({{"p", serviceElement("p", PLAIN)}})}}),
         "IllegalArgumentException: No " + key +
             " key has been provided inside the application configuration data structure and there is no service "
             "that is an instance of the ApplicationDecisionMaker class. Please, add a service that is an instance of "
             "the ApplicationDecisionMaker class and, if wanted, specify its name in the " +
             key +
             " key. Cause: IllegalArgumentException: There are no services in the service registry that are instances "
             "of the given 'com::tessarine::core::framework::ApplicationDecisionMaker' class. at ",
         {"init p", "solved p", "end p"}},
        {"no module at all",
         configuration({{"Modules", dictionary({})}}),
         "IllegalArgumentException: No " + key + " key has been provided",
         {}},
        {"two decision makers",
         configuration({{"Modules", modules({{"d1", serviceElement("d1", DECISION_MAKER)},
                                             {"d2", serviceElement("d2", DECISION_MAKER)}})}}),
         "IllegalStateException: No " + key +
             " key has been provided inside the application configuration data structure and there are more than "
             "one services that are an instance of the ApplicationDecisionMaker class. Please, select the service "
             "that will perform as the main ApplicationDecisionMaker and specify its name in the " +
             key + " key. at ",
         {"init d1", "init d2", "solved d1", "solved d2", "end d1", "end d2"}},
        {"a name of no service",
         configuration({{"Modules", modules({{"d1", serviceElement("d1", DECISION_MAKER)}})},
                        {DECISION_MAKER_KEY, String::New("nobody")}}),
         "IllegalArgumentException: The given value 'nobody' for the " + key +
             " key at the application configuration data structure does not correspond to any of the loaded "
             "services. Cause: IllegalArgumentException: The given 'nobody' service name has not been registered "
             "yet. at ",
         {"init d1", "solved d1", "end d1"}},
        {"a name of a service that decides nothing",
         configuration(
             {{"Modules", modules({{"d1", serviceElement("d1", DECISION_MAKER)}, {"p", serviceElement("p", PLAIN)}})},
              {DECISION_MAKER_KEY, String::New("p")}}),
         "IllegalArgumentException: The given value 'p' for the " + key +
             " key at the application configuration data structure corresponds to a service that is not an "
             "instance of the ApplicationDecisionMaker class. at ",
         {"init d1", "init p", "solved d1", "solved p", "end d1", "end p"}},
        // Nothing was started, so nothing is ended: the missing element is
        // reported with the registry's refusal of the lookup as its cause, not
        // a failure of ending what never ran.
        {"no Modules element",
         configuration({}),
         "IllegalArgumentException: Cannot find the 'Modules' element inside the 'ApplicationContext' element of "
         "the application configuration data structure: without it no service is started, so there is no "
         "ApplicationDecisionMaker. Cause: IllegalStateException: The ServiceRegistry has not been initialized yet. "
         "at ",
         {}},
        {"no Modules element but a name",
         configuration({{DECISION_MAKER_KEY, String::New("dm")}}),
         "IllegalArgumentException: Cannot find the 'Modules' element inside the 'ApplicationContext' element of "
         "the application configuration data structure: without it no service is started, so there is no "
         "ApplicationDecisionMaker. Cause: IllegalStateException: The ServiceRegistry has not been initialized yet. "
         "at ",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The journal is compared whole, so the lines and services left by the case before have to
        // go first.
        forgetServices();
        EXPECT_FALSE(start(c.configuration));
        // No class name is passed, unlike failedWith: the original exception class survives only
        // as text at the head of the message.
        EXPECT_TRUE(failedPlainly(c.head));
        EXPECT_EQ(c.journal, journal());
        // A decision maker left behind here would let a later case without a name succeed, since
        // an earlier choice is kept.
        EXPECT_EQ(nullptr, application->getApplicationDecisionMaker());
    }
}

// The configuration is the one that fails as "no Modules element" in the test above. The
// difference is the decision maker set beforehand, which makes the search unnecessary.
TEST_F(ApplicationContextTest, WithoutModulesAnEarlierDecisionMakerLetsTheStartSucceedAndEndCleanly) {
    const auto earlier = std::make_shared<DecisionMakerService>();
    // Has to come before start, which looks for an existing choice.
    application->setApplicationDecisionMaker(earlier);
    ASSERT_TRUE(start(configuration({}))) << failureMessage;
    EXPECT_EQ(SPApplicationDecisionMaker(earlier), application->getApplicationDecisionMaker());
    // The registry never started, so there is nothing to end and nothing fails.
    end();
}

// A service that fails to end does not keep the others running, and the
// context is left ended (its destructor would otherwise abort the program).
TEST_F(ApplicationContextTest, EndStillEndsEveryServiceWhenOneFailsToEnd) {
    // The failing service "a" is the first to be ended, so the lines of "b" and "dm" can only
    // appear if the loop goes on after the failure. Service "b" keeps its own context, so that it
    // can be questioned after the end.
    const SPDictionary modules =
        dictionary({{"A", moduleElement({
                              {"a", serviceElement("a", PLAIN, {{"failEnd", Boolean::New(true)}})},
                              {"b", serviceElement("b", PLAIN, {{"keepContext", Boolean::New(true)}})},
                              {"dm", serviceElement("dm", DECISION_MAKER)},
                          })}});
    ASSERT_TRUE(start(configuration({{"Modules", modules}}))) << failureMessage;
    journal().clear();
    try {
        // The failure is held back until the remaining services are done: when the exception
        // arrives, the journal already has the three end lines.
        end();
        ADD_FAILURE() << "the failure to end was not reported";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(
            testsupport::IsDecorated(e.getMessage(), "IllegalStateException", "end refused by a", "TestService::end"));
    }
    EXPECT_EQ((Lines{"end a", "end b", "end dm"}), journal());
    // The contexts were ended before the services.
    EXPECT_THROW(madeService("b")->keptContext->getValue("name", false), IllegalStateException);
    // In spite of the exception the context counts as ended, so another end is refused and the
    // start below is accepted.
    EXPECT_THROW(context->end(), IllegalStateException);
    ASSERT_TRUE(start(usable({}))) << failureMessage;
}

} // namespace
