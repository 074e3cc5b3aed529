/*
 * Checks the bridge that lets scripts call a native Function: arguments and results are converted
 * on the way, native exceptions reach the script as thrown text, and the script object shares
 * ownership of its function until it is finalized. Most tests publish a lambda as a global and
 * judge it by what a script gets back; the last also passes script callbacks into native code and
 * reads the captured log.
 */
#include "com/tessarine/service/js/core/JSFunctionWrapper.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/LogAssertions.h"
#include "support/ScriptTestHost.h"

namespace core = com::tessarine::core;
using com::tessarine::service::js::core::JSFunctionWrapper;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

class JSFunctionWrapperTest : public ::testing::Test {
protected:
    // Publishes body as the global function "native".
    void publish(const core::Function::SyncFunctionWrapper& body) {
        // Only the synchronous body is filled in. Publishing again replaces the global, so one
        // test can try several bodies in turn.
        JSUtilities::setPropertyAsObject(
            host.context(), host.globalObject(), "native",
            JSFunctionWrapper::makeObjectWithFunction(host.context(),
                                                      std::make_shared<core::Function>(body, core::Function::AsyncFunctionWrapper())),
            false);
    }

    testsupport::ScriptTestHost host;
};

TEST_F(JSFunctionWrapperTest, CallsTheNativeFunctionWithConvertedValues) {
    // Starts at a count no call here passes, so the 0 after native() proves that the body ran.
    size_t received = 99;
    publish([&received](const core::Function::Arguments& arguments) -> core::SPObject {
        received = arguments.size();
        // An empty pointer has to reach the script as null; the strict comparison below would fail
        // for undefined.
        return arguments.empty() ? core::SPObject() : core::String::New(arguments[0]->toString() + "!");
    });
    EXPECT_EQ("true", host.text(host.evaluate("String(native() === null)")));
    EXPECT_EQ(0u, received);
    EXPECT_EQ("hi!", host.text(host.evaluate("native('hi', 2)")));
    EXPECT_EQ(2u, received);
}

TEST_F(JSFunctionWrapperTest, ANativeFailureIsThrownAsItsText) {
    publish([](const core::Function::Arguments&) -> core::SPObject { throw std::runtime_error("native failed"); });
    EXPECT_EQ("string native failed", host.text(host.evaluate("try { native(); } catch (e) { typeof e + ' ' + e }")));
    // Not a std::exception, so there is no message to pass on and the script catches a fixed text
    // instead.
    publish([](const core::Function::Arguments&) -> core::SPObject { throw 7; });
    EXPECT_EQ("Unknown", host.text(host.evaluate("try { native(); } catch (e) { e }")));
    // Neither body is set: wrapping such a function works, and the failure appears only when the
    // script calls it.
    const core::SPFunction withoutBody = std::make_shared<core::Function>(core::Function::SyncFunctionWrapper(), core::Function::AsyncFunctionWrapper());
    JSUtilities::setPropertyAsObject(host.context(), host.globalObject(), "empty",
                                     JSFunctionWrapper::makeObjectWithFunction(host.context(), withoutBody), false);
    EXPECT_NE(std::string::npos, host.text(host.evaluate("try { empty(); } catch (e) { e }")).find("IllegalStateException"));
}

// Does without the fixture because the host has to end inside the test, before the last count is
// read.
TEST(JSFunctionWrapperObjectTest, ReleasesItsFunctionWhenFinalized) {
    const core::SPFunction function = std::make_shared<core::Function>(core::Function::SyncFunctionWrapper(), core::Function::AsyncFunctionWrapper());
    {
        testsupport::ScriptTestHost host;
        JSUtilities::setPropertyAsObject(host.context(), host.globalObject(), "kept",
                                         JSFunctionWrapper::makeObjectWithFunction(host.context(), function), false);
        // One owner is the local pointer, the other the wrapper object; the count falls back to 1
        // once the wrapper is finalized.
        EXPECT_EQ(2, function.use_count());
    }
    // The context's end finalizes every object that is left.
    EXPECT_EQ(1, function.use_count());
}

TEST_F(JSFunctionWrapperTest, BadInputIsLoggedAndTheHostGoesOn) {
    // Starts non-empty, so the final check for an empty result passes only if a callback was
    // invoked and gave nothing back.
    core::SPObject callbackResult = core::String::New("not called");
    publish([&callbackResult](const core::Function::Arguments& arguments) -> core::SPObject {
        // The cast gives null for a first argument that is not a function, and the call is then
        // skipped.
        const core::SPFunction callback =
            arguments.empty() ? core::SPFunction() : std::dynamic_pointer_cast<core::Function>(arguments[0]);
        if (callback) {
            callbackResult = callback->invokeSync({});
        }
        return core::SPObject();
    });
    // The capture covers only the fixture script; what it left in the global results is read after
    // the log is closed.
    host.beginLogCapture();
    host.evaluateFixture("bad-input.js");
    const std::string log = host.endLogCapture();
    EXPECT_NE(std::string::npos, host.text(host.evaluate("results.cyclic")).find("contains itself"));
    EXPECT_NE(std::string::npos, log.find("Tag: 'Convert value to string'): Error: no text"));
    EXPECT_NE(std::string::npos, log.find("Tag: 'SPFunction'): Error: inside callback"));
    EXPECT_FALSE(callbackResult);
    EXPECT_EQ("true", host.text(host.evaluate("String(results.recursion)")));
}

} // namespace
