/*
 * Tests the base class of the JavaScript extensions through a small subclass: its argument checks,
 * its asynchronous calls, its delegates and the template that adds a service. The helpers stand at
 * the ends of these paths, as the extension that is asked, the callback that gets the result and
 * the delegates that are told. Each records what reaches it, and the tests compare the records.
 * Asynchronous results arrive only when the main loop runs, so those tests run it until it is idle
 * before they look.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/service/js/AbstractJavaScriptExtensionService.h"
#include "platform/MainLoop.h"
#include "support/ExceptionAssertions.h"
#include "support/TestApplication.h"

using namespace com::tessarine::core;
using namespace com::tessarine::service::js;

namespace {

typedef AbstractJavaScriptExtension::Arguments Arguments;

// Answers makeCall with what its test sets, and writes down what it was asked.
class TestExtension : public AbstractJavaScriptExtension {
public:
    // The call is recorded before the answer is worked out, so it is on the list even when answer
    // throws.
    SPObject makeCall(const std::string& functionName, const Arguments& arguments, SPError& error) override {
        calls.push_back(functionName + " with " + std::to_string(arguments.size()) + " arguments");
        return answer(error);
    }
    std::string getExtensionName() override { return "TEST"; }

    // By default the call succeeds and the error stays unset. Tests replace this function to fail
    // in different ways.
    std::function<SPObject(SPError&)> answer = [](SPError&) { return String::New("done"); };
    std::vector<std::string> calls;
};

// A script callback as native code sees it: a Function that keeps what it was called with.
struct Callback {
    // The function keeps a pointer to this object, so the Callback must not be moved or copied,
    // and must live as long as the function may be called.
    Callback()
        : function(std::make_shared<Function>(
              [this](const Function::Arguments& arguments) {
                  received.push_back(arguments);
                  return SPObject();
              },
              Function::AsyncFunctionWrapper())) {}

    std::vector<Function::Arguments> received;
    const SPFunction function;
};

class RecordingDelegate : public JavaScriptExtensionDelegate {
public:
    // The log is a reference shared by several delegates, which puts their entries in one common
    // order. The vector has to outlive them.
    RecordingDelegate(std::vector<std::string>& log, const std::string& name, SPObject image = SPObject())
        : log(log), name(name), image(image) {}

    void notifyEventListeners(const std::string& eventName, const SPObject& argument) override {
        // A null argument adds nothing after the event name, so "first onsuspended" stands for an
        // event without a value.
        log.push_back(name + " " + eventName + (argument ? " " + argument->toString() : ""));
    }
    void notifyEventListeners(const std::string& eventName, const std::vector<SPObject>& arguments) override {
        log.push_back(name + " " + eventName + " x" + std::to_string(arguments.size()));
    }
    // The image is null unless a test gives one, which lets a delegate decline the request.
    SPObject makeImageFromTexture(const SPTexture2D&, const Dimension2D&) override {
        log.push_back(name + " image");
        return image;
    }
    SPClass getClass() const override { return JavaScriptExtensionDelegate::classObject; }

private:
    std::vector<std::string>& log;
    std::string name;
    SPObject image;
};

// Returns a text that matches no expected message when nothing was thrown, so a missing exception
// shows up as a failed comparison. Other exception types pass through and fail the test.
std::string messageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const IllegalArgumentException& e) {
        return e.getMessage();
    }
    return "<no exception>";
}

// Covers the ways a required argument can be wrong: missing, null, or of another type. The message
// names the index, the argument and the expected type.
TEST(AbstractJavaScriptExtensionTest, CheckersNameTheArgumentAndTheTypes) {
    // Index 0 is a String, 1 is null and 2 is a number. Index 3 lies past the end and counts as
    // missing.
    const Arguments arguments = {String::New("x"), SPObject(), Float64::New(5)};
    typedef AbstractJavaScriptExtension E;
    const struct {
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {[] { E::getCheckedValue<Dictionary>({}, "params", 0); },
         "Missing argument 0 ('params'). Expected a 'Object' type argument."},
        {[&] { E::getCheckedValue<Boolean>(arguments, "enabled", 0); },
         "The argument 0 ('enabled') type is not valid. Expected a 'Boolean' type argument but received a String "
         "type."},
        {[&] { E::getCheckedValue<Function>(arguments, "callback", 1); },
         "Null argument 1 ('callback'). Expected a 'Function' type argument."},
        {[&] { E::getCheckedValue<String>(arguments, "name", 2); },
         "The argument 2 ('name') type is not valid. Expected a 'String' type argument but received a Float64 type."},
        {[&] { E::getCheckedValueString(arguments, "name", 3); },
         "Missing argument 3 ('name'). Expected a 'String' type argument."},
        {[&] { E::getCheckedValue<Number>(arguments, "count", 0); },
         "The argument 0 ('count') type is not valid. Expected a 'Number' type argument but received a String type."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.message, messageOf(c.call));
    }
    EXPECT_EQ("x", E::getCheckedValueString(arguments, "name", 0));
    // The same object comes back, not a copy, and a Float64 satisfies a request for a Number.
    EXPECT_EQ(arguments[2], E::getCheckedValue<Number>(arguments, "count", 2));
}

TEST(AbstractJavaScriptExtensionTest, DefaultValuesStandInForMissingNullOrOtherTypes) {
    typedef AbstractJavaScriptExtension E;
    // The given value is false and the default is true, so the result shows which of them was
    // used.
    const SPBoolean given = Boolean::New(false);
    const Arguments arguments = {given, SPObject(), Float64::New(5)};
    const Boolean defaultValue(true);

    EXPECT_EQ(given, E::getCheckedDefaultValue<Boolean>(arguments, 0, defaultValue));
    // Index 1 is null, 2 holds a number where a Boolean is wanted, and 7 is past the end.
    for (unsigned index : {1u, 2u, 7u}) {
        const SPBoolean answer = E::getCheckedDefaultValue<Boolean>(arguments, index, defaultValue);
        EXPECT_TRUE(answer->boolValue()) << index;
        // The default is a local variable, so the answer must be an object of its own; a shared
        // pointer to the local would outlast it or try to delete it.
        EXPECT_NE(&defaultValue, answer.get());
    }

    // The version for strings turns a value of another type into text instead of falling back, so
    // only null and missing arguments give "x".
    EXPECT_EQ(arguments[2]->toString(), E::getCheckedDefaultValue(arguments, 2, "x"));
    EXPECT_EQ("x", E::getCheckedDefaultValue(arguments, 1, "x"));
    EXPECT_EQ("x", E::getCheckedDefaultValue(arguments, 3, "x"));

    const SPNumber fallback = Float64::New(1);
    EXPECT_EQ(arguments[2], E::getCheckedDefaultValueNumber(arguments, 2, fallback));
    EXPECT_EQ(arguments[0], E::getCheckedDefaultValueNumber(arguments, 0, fallback)); // a Boolean is a Number
    EXPECT_EQ(fallback, E::getCheckedDefaultValueNumber(arguments, 1, fallback));
    // A String is not parsed as a number, so "5" leads to the fallback.
    EXPECT_EQ(fallback, E::getCheckedDefaultValueNumber({String::New("5")}, 0, fallback));
}

class AsynchronousCallTest : public ::testing::Test {
protected:
    // The call, then the next passes of the main loop: one for makeCall, one for the callback.
    void callAsync(const Arguments& arguments) {
        SPError error;
        extension->makeCallAsync("work", arguments, error);
        EXPECT_FALSE(error);
        // makeCallAsync may only queue the work. This check needs an empty list beforehand, so a
        // test that calls twice clears it in between.
        EXPECT_TRUE(extension->calls.empty()) << "makeCall ran inside makeCallAsync";
        platform::MainLoop::getMain().runUntilIdle();
    }

    testsupport::PublishedApplication application;
    const std::shared_ptr<TestExtension> extension = std::make_shared<TestExtension>();
    Callback callback;
};

TEST_F(AsynchronousCallTest, TheCallbackGetsTheResultOnALaterPass) {
    // The callback is the last argument. It stays in the list handed to makeCall, which is why two
    // arguments are recorded.
    callAsync({String::New("a"), callback.function});
    EXPECT_EQ(std::vector<std::string>{"work with 2 arguments"}, extension->calls);
    ASSERT_EQ(1u, callback.received.size());
    // On success the callback gets the result alone, with no second argument for an error.
    ASSERT_EQ(1u, callback.received[0].size());
    EXPECT_EQ("done", callback.received[0][0]->toString());
}

// The callback hears of a failure in one form, null followed by an Error, whether makeCall set the
// error or threw.
TEST_F(AsynchronousCallTest, AFailureReachesTheCallbackAsNullAndAnError) {
    const struct {
        std::function<SPObject(SPError&)> answer;
        std::string message;
    } cases[] = {
        {[](SPError& error) {
             error = std::make_shared<Error>(3, "stored", SPObject());
             return SPObject();
         },
         "stored"},
        {[](SPError&) -> SPObject { throw std::runtime_error("thrown"); }, "thrown"},
        {[](SPError&) -> SPObject { throw 42; }, "Unknown"},
    };
    for (const auto& c : cases) {
        callback.received.clear();
        extension->calls.clear();
        extension->answer = c.answer;
        callAsync({callback.function});
        ASSERT_EQ(1u, callback.received.size()) << c.message;
        // Stops here if there are fewer than two arguments, because the next lines read both by
        // index.
        ASSERT_EQ(2u, callback.received[0].size()) << c.message;
        EXPECT_FALSE(callback.received[0][0]);
        const SPError error = std::dynamic_pointer_cast<Error>(callback.received[0][1]);
        ASSERT_TRUE(error) << c.message;
        EXPECT_EQ(c.message, error->getMessage());
    }
}

TEST_F(AsynchronousCallTest, WithoutAFunctionLastTheResultIsDropped) {
    // The function comes first and a String last. Only the last place counts, so makeCall runs and
    // nobody is told.
    callAsync({callback.function, String::New("not a callback")});
    EXPECT_EQ(std::vector<std::string>{"work with 2 arguments"}, extension->calls);
    EXPECT_TRUE(callback.received.empty());
}

TEST(AbstractJavaScriptExtensionTest, DelegatesAreKeptOnceAndToldInOrder) {
    std::vector<std::string> log;
    const auto extension = std::make_shared<TestExtension>();
    const auto first = std::make_shared<RecordingDelegate>(log, "first");
    const auto second = std::make_shared<RecordingDelegate>(log, "second", String::New("image"));
    extension->addExtensionDelegate(first);
    extension->addExtensionDelegate(second);
    // Adding the same delegate again has no effect: it appears once per event in the log below,
    // still ahead of the second.
    extension->addExtensionDelegate(first);
    extension->notifyEventListeners("onsuspended", SPObject());
    extension->notifyEventListeners("onresult", String::New("ok"));
    extension->notifyEventListeners("onmany", std::vector<SPObject>(2));
    // The first delegate answers null, so the second is asked and its image is returned. Both show
    // up in the log.
    EXPECT_EQ("image", extension->makeImageFromTexture(SPTexture2D(), Dimension2D())->toString());
    const std::vector<std::string> expected = {
        "first onsuspended", "second onsuspended", "first onresult ok", "second onresult ok",
        "first onmany x2",   "second onmany x2",   "first image",       "second image",
    };
    EXPECT_EQ(expected, log);

    extension->removeExtensionDelegate(first);
    // Removing a delegate that is no longer there must do no harm.
    extension->removeExtensionDelegate(first);
    extension->removeExtensionDelegate(second);
    log.clear();
    extension->notifyEventListeners("dropped", SPObject());
    // With no delegates left there is nobody to make an image, and the answer is null.
    EXPECT_FALSE(extension->makeImageFromTexture(SPTexture2D(), Dimension2D()));
    EXPECT_TRUE(log.empty());

    try {
        extension->addExtensionDelegate(nullptr);
        ADD_FAILURE() << "took a null delegate";
    } catch (const IllegalArgumentException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.what(), "IllegalArgumentException",
                                             "The given SPJavaScriptExtensionDelegate cannot be null",
                                             "addExtensionDelegate"));
    }
}

// A service of the kind the template wraps, and an extension for it.
class WrappedService : public Object {};
// Exposes the service that the base class stores, so that the test can see what set has done.
class WrappedServiceExtension : public AbstractJavaScriptExtensionService<WrappedService> {
public:
    SPObject makeCall(const std::string&, const Arguments&, SPError&) override { return SPObject(); }
    std::string getExtensionName() override { return "WRAPPED"; }
    std::shared_ptr<WrappedService> getService() const { return service; }
};

TEST(AbstractJavaScriptExtensionServiceTest, TakesItsServiceUnderAnyNameWhenItHasTheRightType) {
    WrappedServiceExtension extension;
    const auto service = std::make_shared<WrappedService>();
    const auto other = std::make_shared<WrappedService>();
    extension.set("service", service);
    EXPECT_EQ(service, extension.getService());
    // The type decides, not the name: a value of the right type replaces the service under
    // whatever name it comes.
    extension.set("anything", other);
    EXPECT_EQ(other, extension.getService());

    // With a value of the wrong type the name only picks the message. "service" is told that the
    // type does not fit, while another name is reported as unknown.
    const struct {
        std::string name;
        std::string text;
    } refused[] = {
        {"service", "The given 'service' does not inherit from a valid ServiceType JavaScript Extension."},
        {"other", "The given 'other' attributeName is unknown."},
    };
    for (const auto& c : refused) {
        try {
            extension.set(c.name, String::New("no service"));
            ADD_FAILURE() << "took " << c.name;
        } catch (const IllegalArgumentException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.what(), "IllegalArgumentException", c.text, "set")) << e.what();
        }
    }
}

// The framework types are abstract, so newInstance has nothing to build and must throw.
TEST(AbstractJavaScriptExtensionTest, TheFrameworkTypesAreKnownByNameAndNeverMadeByIt) {
    for (const char* name : {"com::tessarine::service::js::JavaScriptExtension",
                             "com::tessarine::service::js::JavaScriptExtensionDelegate",
                             "com::tessarine::service::js::AbstractJavaScriptExtension",
                             "com::tessarine::service::js::JavaScriptService",
                             "com::tessarine::service::js::AbstractJavaScriptService",
                             "com::tessarine::service::js::JavaScriptServiceListener"}) {
        EXPECT_ANY_THROW(Class::forName(name)->newInstance()) << name;
    }
    // The class object must accept an instance of a subclass, not just of the exact type.
    EXPECT_TRUE(AbstractJavaScriptExtension::classObject->instanceof(std::make_shared<TestExtension>()));
}

} // namespace
