/*
 * Checks the life of a ServiceContext and the reads it allows while initialised. The fixture fills
 * a dictionary with one value of several classes and starts a context on it, and the tests compare
 * what the context returns with the objects in that dictionary. Reads work only between init and
 * end and throw IllegalStateException outside them, while checkValidKeys also runs on a context
 * that was never started. Error tests check the exception class together with the message and, for
 * most, the function named in it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Int64.h"
#include "com/tessarine/core/InvalidDictionaryKeyException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/ServiceContext.h"
#include "support/ExceptionAssertions.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;

namespace {

// GoogleTest makes a new fixture object for each test, so a test may end its context or start it
// again without touching the others.
class ServiceContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = Dictionary::New();
        // The cast selects the int64 form of Number::New, so the stored object is an Int64. The
        // typed reads below depend on that.
        data->put("integer", Number::New(static_cast<int64>(3)));
        data->put("real", Float64::New(2.5));
        data->put("flag", Boolean::New(true));
        data->put("text", String::New("hello"));
        data->put("list", Array::New());
        data->put("settings", Dictionary::New());
        // A key that is present with a null value, to be told apart from a key that is not there
        // at all.
        data->put("nothing", SPObject());
        context = initialised(data);
    }

    // Returns a context that is already started. The data may be null, which init accepts, but the
    // module context may not, so a new one is made here.
    static SPServiceContext initialised(const SPDictionary& data) {
        const SPServiceContext made = std::make_shared<ServiceContext>();
        made->init(std::make_shared<ModuleContext>(), data);
        return made;
    }

    static SPDictionary withKey(const std::string& key) {
        const SPDictionary made = Dictionary::New();
        made->put(key, String::New("value"));
        return made;
    }

    // The expected message when a value is there but has another class. The class name is the full
    // one, with its namespaces.
    static std::string wrongType(const std::string& key, const std::string& className) {
        return "The given value for the '" + key + "' attribute is not a " + className;
    }

    // The expected message when a mandatory key has no value.
    static std::string missing(const std::string& key) {
        return "The given '" + key + "' key name cannot be found inside the ServiceContext values.";
    }

    // Kept beside the context so that tests can compare a read with the very object that was
    // stored.
    SPDictionary data;
    SPServiceContext context;
};

// The typed reads test the value's class exactly: configured integers are
// Int64 and reals Float64, so only Number (or the exact kind) reads them.
TEST_F(ServiceContextTest, TypedReadsAcceptTheExactClassOrABaseAndNeverConvert) {
    // Comparing shared pointers compares addresses, so these lines show that a read hands out the
    // stored object and not a copy. The flag also reads as Number, which is a base of Boolean.
    EXPECT_EQ(data->get("integer"), context->getCheckedValue<Number>("integer", true));
    EXPECT_EQ(data->get("integer"), context->getCheckedValue<Int64>("integer", true));
    EXPECT_EQ(data->get("flag"), context->getCheckedValue<Number>("flag", true));
    EXPECT_EQ(data->get("flag"), context->getCheckedValue<Boolean>("flag", false));
    EXPECT_EQ(data->get("text"), context->getCheckedValue<String>("text", true));
    EXPECT_EQ(data->get("list"), context->getCheckedValue<Array>("list", true));
    EXPECT_EQ(data->get("settings"), context->getCheckedValue<Dictionary>("settings", true));

    // The class to read is a template argument and cannot be a table value, so each row carries
    // its read as a function.
    struct Case {
        std::string key;
        std::string className;
        std::function<void()> read;
    };
    // The integer 3 would fit an Int32 but is still refused, since only the class counts. That row
    // comes with both values of the flag: passing false excuses a missing value, not one of the
    // wrong class.
    const std::vector<Case> refused = {
        {"integer", "com::tessarine::core::Int32", [&] { context->getCheckedValue<Int32>("integer", true); }},
        {"integer", "com::tessarine::core::Int32", [&] { context->getCheckedValue<Int32>("integer", false); }},
        {"real", "com::tessarine::core::Int64", [&] { context->getCheckedValue<Int64>("real", true); }},
        {"flag", "com::tessarine::core::Int32", [&] { context->getCheckedValue<Int32>("flag", true); }},
        {"text", "com::tessarine::core::Number", [&] { context->getCheckedValue<Number>("text", true); }},
        {"integer", "com::tessarine::core::String", [&] { context->getCheckedValue<String>("integer", false); }},
        {"settings", "com::tessarine::core::Array", [&] { context->getCheckedValue<Array>("settings", true); }},
    };
    for (const Case& c : refused) {
        try {
            c.read();
            ADD_FAILURE() << c.key << " was read as " << c.className;
        } catch (const IllegalArgumentException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalArgumentException",
                                                 wrongType(c.key, c.className), "ServiceContext::getCheckedValue"));
        }
    }
}

TEST_F(ServiceContextTest, AnAbsentKeyIsNullUnlessMandatoryAndANullValueCountsAsAbsent) {
    // "absent" was never put and "nothing" holds null; both must behave the same in every read
    // here.
    for (const std::string key : {"absent", "nothing"}) {
        EXPECT_EQ(nullptr, context->getValue(key, false)) << key;
        EXPECT_EQ(nullptr, context->getCheckedValue<Int32>(key, false)) << key;
        try {
            context->getCheckedValue<Int32>(key, true);
            ADD_FAILURE() << key << " was found";
        } catch (const IllegalArgumentException& e) {
            // The function named is getValue although getCheckedValue was called: a missing key is
            // reported there, a wrong class by getCheckedValue itself.
            EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalArgumentException", missing(key),
                                                 "ServiceContext::getValue"));
        }
    }

    // A context started with null data acts like one with no entries: optional reads give null and
    // a mandatory one throws.
    const SPServiceContext withoutData = initialised(SPDictionary());
    EXPECT_EQ(nullptr, withoutData->getValue("integer", false));
    EXPECT_EQ(nullptr, withoutData->getCheckedValue<String>("text", false));
    EXPECT_THROW(withoutData->getValue("integer", true), IllegalArgumentException);
}

TEST_F(ServiceContextTest, ADefaultServesOnlyAnAbsentKeyAndIsAFreshObjectEachTime) {
    // Two reads with equal defaults give two objects of equal value, so a caller that keeps one
    // does not share it with another caller.
    const SPInt32 first = context->getCheckedDefaultValue<Int32>("absent", Int32(12));
    const SPInt32 second = context->getCheckedDefaultValue<Int32>("absent", Int32(12));
    EXPECT_NE(first, second);
    EXPECT_EQ(12, first->int32Value());
    EXPECT_TRUE(first->equals(*second));

    // A value that is present wins, and it is the stored object again.
    EXPECT_EQ(data->get("text"), context->getCheckedDefaultValue<String>("text", String("default")));
    // A value of the wrong class is an error, not a reason to use the default.
    EXPECT_THROW(context->getCheckedDefaultValue<Int32>("integer", Int32(1)), IllegalArgumentException);
    EXPECT_THROW(context->getCheckedDefaultValue<Boolean>("text", Boolean(false)), IllegalArgumentException);
}

// Takes one context through the whole cycle: a second init refused, end, a second end refused, an
// init with a null module context refused, then a good init and end. The order matters, as each
// step relies on the state left by the one before.
TEST_F(ServiceContextTest, ReadsNeedTheInitialisedStateAndInitAndEndAlternate) {
    // The key is read as optional, so a missing value could not throw and the exception can only
    // come from the state check.
    const auto expectNotInitialised = [](const SPServiceContext& c) {
        try {
            c->getValue("integer", false);
            ADD_FAILURE() << "a context that is not initialised was read";
        } catch (const IllegalStateException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                                 "The ServiceContext object has not been initialized yet",
                                                 "ServiceContext::checkInitialized"));
        }
        EXPECT_THROW(c->getCheckedDefaultValue<Int64>("integer", Int64(static_cast<int64>(0))), IllegalStateException);
    };
    expectNotInitialised(std::make_shared<ServiceContext>());

    try {
        context->init(std::make_shared<ModuleContext>(), Dictionary::New());
        ADD_FAILURE() << "a second init passed";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                             "Trying to initialize an already initialized ServiceContext",
                                             "ServiceContext::init"));
    }
    // The refused init kept the first data.
    EXPECT_EQ(data->get("integer"), context->getValue("integer", true));

    context->end();
    expectNotInitialised(context);
    try {
        context->end();
        ADD_FAILURE() << "a second end passed";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                             "Trying to end a non initialized ServiceContext", "ServiceContext::end"));
    }

    // Tried after end, because a context still running would refuse the init for its state before
    // the null could matter.
    try {
        context->init(SPModuleContext(), data);
        ADD_FAILURE() << "a null module context was taken";
    } catch (const NullPointerException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "NullPointerException",
                                             "The given module context cannot be null.", "ServiceContext::init"));
    }
    // The refused init must not leave the context half started.
    expectNotInitialised(context);

    // An ended context can be started again, and it serves the data given to the new init.
    context->init(std::make_shared<ModuleContext>(), data);
    EXPECT_EQ(data->get("text"), context->getValue("text", true));
    context->end();
}

TEST_F(ServiceContextTest, CheckValidKeysNamesTheDataDictionaryAndTheFirstStrangeKey) {
    // The valid names are passed as an array with its length, here 1.
    const std::string valid[] = {"extensionName"};
    // None of these three calls may throw: a valid key, null data, and a context never started,
    // for which the reads would throw.
    initialised(withKey("extensionName"))->checkValidKeys(valid, 1);
    initialised(SPDictionary())->checkValidKeys(valid, 1);
    std::make_shared<ServiceContext>()->checkValidKeys(valid, 1);

    // One valid key and one strange key together: the message has to name "other" and not
    // "extensionName".
    const SPDictionary strange = withKey("extensionName");
    strange->put("other", String::New("x"));
    try {
        initialised(strange)->checkValidKeys(valid, 1);
        ADD_FAILURE() << "a strange key passed";
    } catch (const InvalidDictionaryKeyException& e) {
        // Only this part of the message is looked for, so the words around it may change.
        EXPECT_NE(std::string::npos, e.getMessage().find("The 'data' dictionary has a key 'other'")) << e.getMessage();
    }
}

} // namespace
