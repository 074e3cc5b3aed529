/*
 * Checks the conversion of whole value trees between the core object types and JavaScript, in both
 * directions. Core objects are placed in a script global and inspected by script, while script
 * results are cast to the core type expected of them. Script functions become callable core
 * functions, invoked either at once or with the result delivered through the main loop. Trees that
 * contain themselves are refused with an exception in both directions.
 */
#include "com/tessarine/service/js/utils/JSValueTreeConverter.h"

#include <gtest/gtest.h>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "com/tessarine/service/js/utils/JSValueWrapper.h"
#include "support/LogAssertions.h"
#include "support/ScriptTestHost.h"
#include "support/TestApplication.h"

namespace core = com::tessarine::core;
using com::tessarine::service::js::utils::JSUtilities;
using com::tessarine::service::js::utils::JSValueWrapper;

namespace {

class JSValueTreeConverterTest : public ::testing::Test {
protected:
    // An exception from the conversion passes through to the caller, which the tests of refused
    // trees rely on.
    core::SPObject toCore(const char* script) { return JSUtilities::jsValueToObject(host.context(), host.evaluate(script)); }

    // Puts the script value of object in the global "value" and answers script's text.
    std::string inScript(const core::SPObject& object, const char* script) {
        // Each call overwrites the same global, so the script sees only the latest object.
        JSUtilities::setPropertyAsValue(host.context(), host.globalObject(), "value",
                                        JSUtilities::objectToJSValue(object, host.context()), false);
        return host.text(host.evaluate(script));
    }

    testsupport::ScriptTestHost host;
};

TEST_F(JSValueTreeConverterTest, TurnsCoreValuesIntoScriptValues) {
    const core::SPDictionary dictionary = core::Dictionary::New();
    dictionary->put("b", core::Number::New(1.0));
    dictionary->put("a", core::String::New("x"));
    // The keys come out as a, b although b was put first.
    EXPECT_EQ("a,b x 1", inScript(dictionary, "Object.keys(value) + ' ' + value.a + ' ' + value.b"));
    EXPECT_EQ("true", inScript(core::Boolean::New(true), "String(value === true)"));
    EXPECT_EQ("true", inScript(core::SPObject(), "String(value === null)"));
    const core::SPArray array = core::Array::New();
    array->add(core::Number::New(2.5));
    array->add(core::SPObject());
    EXPECT_EQ("true 2.5 null", inScript(array, "Array.isArray(value) + ' ' + value[0] + ' ' + value[1]"));
    // The code reaches script as an unsigned 32-bit number, so -1 reads as 4294967295 (2^32 - 1).
    EXPECT_EQ("gone 4294967295",
              inScript(std::make_shared<core::Error>(-1, "gone", core::SPObject()), "value.message + ' ' + value.code"));
    const JSValueRef existing = host.evaluate("var existing = {}; existing");
    // A wrapped script value comes back as the very same object, not as a copy; === would fail on
    // a copy.
    EXPECT_EQ("true", inScript(std::make_shared<JSValueWrapper>(existing), "String(value === existing)"));
    // A plain core object has no script counterpart and becomes undefined, whereas an empty
    // pointer becomes null.
    EXPECT_EQ("undefined", inScript(std::make_shared<core::Object>(), "typeof value"));
}

TEST_F(JSValueTreeConverterTest, TurnsScriptValuesIntoCoreValues) {
    const core::SPArray mixed = std::dynamic_pointer_cast<core::Array>(toCore("[1, 'a', null]"));
    ASSERT_TRUE(mixed);
    ASSERT_EQ(3u, mixed->size());
    EXPECT_EQ(1.0, std::dynamic_pointer_cast<core::Float64>(mixed->get(0))->float64Value());
    EXPECT_EQ("a", mixed->get(1)->toString());
    // The null keeps its place in the array as an empty pointer, so the size stays 3.
    EXPECT_FALSE(mixed->get(2));

    const core::SPArray floats = std::dynamic_pointer_cast<core::Array>(toCore("new Float32Array([0.5, 2])"));
    ASSERT_TRUE(floats);
    ASSERT_EQ(2u, floats->size());
    EXPECT_TRUE(std::dynamic_pointer_cast<core::Float64>(floats->get(1)));
    // A typed array converts element by element, but a bare ArrayBuffer has no indexed elements,
    // so its eight bytes give an empty array.
    EXPECT_EQ(0u, std::dynamic_pointer_cast<core::Array>(toCore("new ArrayBuffer(8)"))->size());

    // A class whose name holds "Array" is an ordinary object.
    const core::SPDictionary named =
        std::dynamic_pointer_cast<core::Dictionary>(toCore("class MyArray { constructor() { this.x = 1; } }; new MyArray()"));
    ASSERT_TRUE(named);
    EXPECT_TRUE(named->get("x"));

    EXPECT_TRUE(std::dynamic_pointer_cast<core::Boolean>(toCore("true")));
    EXPECT_TRUE(std::dynamic_pointer_cast<core::Float64>(toCore("7")));
    // Undefined and symbols both become an empty pointer, without an exception.
    EXPECT_FALSE(toCore("undefined"));
    EXPECT_FALSE(toCore("Symbol('s')"));
}

TEST_F(JSValueTreeConverterTest, AScriptFunctionBecomesAFunctionCallingIt) {
    host.evaluate("var calls = []; function record(a, b) { calls.push(a + b); return calls.length; }");
    const core::SPFunction function = std::dynamic_pointer_cast<core::Function>(toCore("record"));
    ASSERT_TRUE(function);
    JSGarbageCollect(host.context()); // the holder keeps the function alive whatever the collector does
    // The call goes both ways: the numbers become script arguments, 1 + 2 is pushed as 3, and the
    // returned length, 1, comes back as a core number.
    const core::SPObject result = function->invokeSync({core::Number::New(1.0), core::Number::New(2.0)});
    EXPECT_EQ("3", host.text(host.evaluate("calls.join()")));
    EXPECT_EQ(1.0, std::dynamic_pointer_cast<core::Number>(result)->float64Value());

    host.evaluate("function fails() { throw new Error('inside'); }");
    host.beginLogCapture();
    // An exception inside the script function does not reach the C++ caller; it is logged and the
    // result is an empty pointer.
    EXPECT_FALSE(std::dynamic_pointer_cast<core::Function>(toCore("fails"))->invokeSync({}));
    EXPECT_NE(std::string::npos, host.endLogCapture().find("Tag: 'SPFunction'): Error: inside"));
}

TEST_F(JSValueTreeConverterTest, AnAsynchronousCallDeliversItsResultOnTheMainLoop) {
    const core::SPFunction function = std::dynamic_pointer_cast<core::Function>(toCore("(function () { return 'done'; })"));
    core::SPObject delivered;
    bool called = false;
    // The callback captures locals by reference, so the main loop has to run it before this test
    // returns.
    function->invokeAsync({}, [&](const core::SPObject& result, const core::SPError& error) {
        called = true;
        delivered = result;
        EXPECT_FALSE(error);
    });
    // Nothing is delivered during invokeAsync itself; a caller can finish its own work before the
    // callback runs.
    EXPECT_FALSE(called);
    host.runMainLoop();
    ASSERT_TRUE(called);
    EXPECT_EQ("done", delivered->toString());
}

TEST_F(JSValueTreeConverterTest, RefusesTreesThatContainThemselvesOrGoTooDeep) {
    // The cycle runs through two containers, from the object to its array and back to the object.
    EXPECT_THROW(toCore("var cyclic = { a: [1] }; cyclic.a.push(cyclic); cyclic"), core::IllegalArgumentException);
    // The limit is 64 nested containers: 65 arrays around the number are refused, while the 64
    // below convert.
    EXPECT_THROW(toCore("var nested = 1; for (var i = 0; i < 65; ++i) nested = [nested]; nested"),
                 core::IllegalArgumentException);
    EXPECT_TRUE(toCore("var deep = 1; for (var i = 0; i < 64; ++i) deep = [deep]; deep"));
    // The object s appears twice but never inside itself, so it must be accepted. A check that
    // refused every object already met, rather than those on the current path, would fail here.
    const core::SPDictionary shared = std::dynamic_pointer_cast<core::Dictionary>(toCore("var s = { v: 1 }; ({ a: s, b: [s] })"));
    ASSERT_TRUE(shared);
    EXPECT_TRUE(shared->get("a"));

    const core::SPDictionary dictionary = core::Dictionary::New();
    const core::SPArray array = core::Array::New();
    dictionary->put("list", array);
    array->add(dictionary);
    // The same rule holds from core to script: the dictionary holds the array, which holds the
    // dictionary.
    EXPECT_THROW(JSUtilities::objectToJSValue(dictionary, host.context()), core::IllegalArgumentException);
    dictionary->remove("list"); // breaks the cycle, so that both are freed
}

} // namespace
