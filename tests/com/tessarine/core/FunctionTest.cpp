/*
 * Checks the two ways to call a Function. invokeSync() runs the sync form directly and lets its
 * exceptions through. invokeAsync() runs the async form at once if there is one; otherwise it
 * posts the sync form to the main loop and reports the result or failure to the callback. Tests of
 * the posted path publish an application first and then run the loop until the callback or
 * function has run.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/String.h"
#include "support/ExceptionAssertions.h"
#include "support/TestApplication.h"

using namespace com::tessarine::core;

namespace {

// Ten seconds counted in nanoseconds.
const int64 tenSeconds = 10000000000LL;

// at() throws std::out_of_range for an empty list, which gives the tests a failure that comes from
// the wrapped function itself.
SPObject firstArgument(const Function::Arguments& arguments) {
    return arguments.at(0);
}

// Records what a callback receives. The callback captures this, so the Outcome must stay in place
// and outlive the call.
struct Outcome {
    bool called = false;
    SPObject result;
    SPError error;

    Function::AsyncFunctionCallback callback() {
        return [this](const SPObject& r, const SPError& e) {
            called = true;
            result = r;
            error = e;
        };
    }
};

bool pumpUntilCalled(const Outcome& outcome) {
    // The time limit keeps a callback that never comes from hanging the test.
    return platform::MainLoop::getMain().runUntil([&] { return outcome.called; }, tenSeconds);
}

TEST(FunctionTest, TheSyncFormAnswersDirectly) {
    Function function(firstArgument, Function::AsyncFunctionWrapper());
    const SPObject argument = Int32::New(3);
    EXPECT_EQ(argument, function.invokeSync({argument}));
    EXPECT_THROW(function.invokeSync({}), std::out_of_range);
}

TEST(FunctionTest, WithoutASyncFormInvokeSyncThrows) {
    // Braces keep this an object; with parentheses it would be read as the declaration of a
    // function.
    Function function{Function::SyncFunctionWrapper(), Function::AsyncFunctionWrapper()};
    try {
        function.invokeSync({});
        FAIL() << "nothing thrown";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                             "The SPFunction object has not bound a SyncFunctionWrapper function",
                                             "com::tessarine::core::Function::invokeSync"));
    }
}

TEST(FunctionTest, TheAsyncFormRunsAtOnce) {
    bool asyncRan = false;
    const auto function = std::make_shared<Function>(
        Function::SyncFunctionWrapper(), [&](const Function::Arguments&, const Function::AsyncFunctionCallback& done) {
            asyncRan = true;
            done(String::New("async"), SPError());
        });
    Outcome outcome;
    // No loop is run here: the callback has already been called when invokeAsync() returns.
    function->invokeAsync({}, outcome.callback());
    EXPECT_TRUE(asyncRan);
    EXPECT_EQ("async", outcome.result->toString());
}

TEST(FunctionTest, TheSyncFormServesAsynchronouslyOnALaterPass) {
    testsupport::PublishedApplication application;
    Outcome outcome;
    const SPObject argument = String::New("x");
    std::make_shared<Function>(firstArgument, Function::AsyncFunctionWrapper())
        ->invokeAsync({argument}, outcome.callback());
    // The Function was released at once: the posted call keeps it alive.
    EXPECT_FALSE(outcome.called);
    ASSERT_TRUE(pumpUntilCalled(outcome));
    EXPECT_EQ(argument, outcome.result);
    EXPECT_FALSE(outcome.error);
}

TEST(FunctionTest, FailuresReachTheCallbackAsErrors) {
    testsupport::PublishedApplication application;
    // The first function throws by itself; the second row has no sync form, so the exception comes
    // from the Function. Both arrive as an Error with code 0, an empty result and the exception's
    // message.
    const struct {
        Function::SyncFunctionWrapper sync;
        std::string messageStart;
    } cases[] = {
        {[](const Function::Arguments&) -> SPObject {
             throw IllegalArgumentException("IllegalArgumentException: bad");
         },
         "IllegalArgumentException: bad"},
        {Function::SyncFunctionWrapper(),
         "IllegalStateException: The SPFunction object has not bound a SyncFunctionWrapper function at "},
    };
    for (const auto& c : cases) {
        Outcome outcome;
        std::make_shared<Function>(c.sync, Function::AsyncFunctionWrapper())->invokeAsync({}, outcome.callback());
        ASSERT_TRUE(pumpUntilCalled(outcome));
        EXPECT_FALSE(outcome.result);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(0, outcome.error->getCode());
        // Finding the text at position 0 means the message starts with it; the second message goes
        // on with a function and line that are not compared.
        EXPECT_EQ(0u, outcome.error->getMessage().find(c.messageStart)) << outcome.error->getMessage();
    }
}

TEST(FunctionTest, WithoutACallbackFailuresAreDropped) {
    testsupport::PublishedApplication application;
    bool ran = false;
    std::make_shared<Function>(
        [&](const Function::Arguments&) -> SPObject {
            // Set before the throw, so the loop can stop; an exception escaping the posted call
            // would fail the test.
            ran = true;
            throw IllegalArgumentException("dropped");
        },
        Function::AsyncFunctionWrapper())
        ->invokeAsync({}, Function::AsyncFunctionCallback());
    EXPECT_TRUE(platform::MainLoop::getMain().runUntil([&] { return ran; }, tenSeconds));
}

TEST(FunctionTest, IsNotCreatedByName) {
    EXPECT_THROW(Function::classObject->newInstance(), IllegalStateException);
}

} // namespace
