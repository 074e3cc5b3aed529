/*
 * Exercises the helpers that carry values between C++ and JavaScriptCore: conversions to text,
 * numbers and colours, property reads and writes, arrays, function calls, exception reports and
 * the font cache. Script snippets supply the inputs, often objects with getters or methods that
 * throw. A failing helper is expected to return a fallback and log the exception with a tag naming
 * the operation, so many tests capture the log around the call and check both the result and the
 * logged text.
 */
#include "com/tessarine/service/js/utils/JSUtilities.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/LogAssertions.h"
#include "support/ScriptTestHost.h"

using com::tessarine::service::js::utils::JSUtilities;
using testsupport::Logged;

namespace {

// GoogleTest builds a new fixture, and with it a new host, for each test. The host supplies the
// script context, evaluates snippets and captures the log.
class JSUtilitiesTest : public ::testing::Test {
protected:
    // The script's last expression must be a value that converts to an object; the exception
    // argument is null, so a failed conversion would go unreported here.
    JSObjectRef object(const char* script) { return JSValueToObject(host.context(), host.evaluate(script), nullptr); }

    // Counts occurrences rather than lines: two matches on one line count as two. The search
    // resumes one character after the last match, so overlapping matches count too.
    size_t countLines(const std::string& output, const std::string& text) {
        size_t count = 0;
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) {
            ++count;
        }
        return count;
    }

    testsupport::ScriptTestHost host;
};

TEST_F(JSUtilitiesTest, ConvertsValuesToText) {
    EXPECT_EQ("1.5", JSUtilities::valueToString(host.context(), JSValueMakeNumber(host.context(), 1.5)));
    EXPECT_EQ("undefined", JSUtilities::valueToString(host.context(), JSValueMakeUndefined(host.context())));
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    EXPECT_EQ(std::string("a\0b", 3), JSUtilities::valueToString(host.context(), host.evaluate("'a\\u0000b'")));
    EXPECT_EQ("héllo", JSUtilities::valueToString(host.context(), JSUtilities::makeJSString(host.context(), "héllo")));

    host.beginLogCapture();
    EXPECT_EQ("", JSUtilities::valueToString(host.context(),
                                             host.evaluate("({ toString: function () { throw new Error('no'); } })")));
    const std::string log = host.endLogCapture();
    // A throwing toString gives the empty string and is reported exactly once.
    EXPECT_EQ(1u, countLines(log, "JavaScript Exception"));
    EXPECT_TRUE(Logged(log, "QPLX_LOG_ERROR", "JavaScript Exception (Line: 1 File: 'inline.js' Tag: 'Convert value to string'): Error: no"));
}

TEST_F(JSUtilitiesTest, ReadsNumbersWithoutConvertingOtherValues) {
    const JSContextRef ctx = host.context();
    EXPECT_EQ(1.0, JSUtilities::toNumberOrDefault(ctx, JSValueMakeBoolean(ctx, true), 7));
    EXPECT_EQ(0.0, JSUtilities::toNumberOrDefault(ctx, JSValueMakeBoolean(ctx, false), 7));
    EXPECT_EQ(2.5, JSUtilities::toNumberOrDefault(ctx, JSValueMakeNumber(ctx, 2.5), 7));
    EXPECT_EQ(7.0, JSUtilities::toNumberOrDefault(ctx, JSValueMakeNull(ctx), 7));
    // Neither the string nor the object is converted: '3' would give 3, and so would calling
    // valueOf, but both give the default 7. Reading a number this way therefore runs no script.
    EXPECT_EQ(7.0, JSUtilities::toNumberOrDefault(ctx, host.evaluate("'3'"), 7));
    EXPECT_EQ(7.0, JSUtilities::toNumberOrDefault(ctx, host.evaluate("({ valueOf: function () { return 3; } })"), 7));
}

TEST_F(JSUtilitiesTest, ReadsPropertiesWithDefaults) {
    const JSContextRef ctx = host.context();
    const JSObjectRef values = object("({ pos: 3.9, neg: -3.9, text: '7', nan: NaN, huge: 1e20, flag: true, "
                                      "name: 'x', inner: {}, nothing: null })");
    const struct {
        const char* name;
        int32 expected;
    } integers[] = {{"pos", 3},  {"neg", -3}, {"text", 11}, {"nan", 0}, {"huge", std::numeric_limits<int32>::max()},
                    {"flag", 11}, {"missing", 11}};
    // Fractions are cut towards zero (3.9 gives 3, -3.9 gives -3), NaN gives 0 and 1e20 is held to
    // the largest int32. Text, booleans and missing properties give the default 11, so a boolean
    // is not read as 1 here, unlike in toNumberOrDefault.
    for (const auto& test : integers) {
        EXPECT_EQ(test.expected, JSUtilities::getPropertyAsInt32(ctx, values, test.name, 11)) << test.name;
    }
    EXPECT_EQ(-3.9, JSUtilities::getPropertyAsDouble(ctx, values, "neg", 0));
    EXPECT_EQ(0.5, JSUtilities::getPropertyAsDouble(ctx, values, "text", 0.5));
    EXPECT_TRUE(JSUtilities::getPropertyAsBool(ctx, values, "flag", false));
    EXPECT_TRUE(JSUtilities::getPropertyAsBool(ctx, values, "pos", true));
    EXPECT_EQ("x", JSUtilities::getPropertyAsString(ctx, values, "name"));
    // Without a default, a missing property reads as the text "undefined". With one, only the
    // missing property falls back; a property that is present but null still reads as "null".
    EXPECT_EQ("undefined", JSUtilities::getPropertyAsString(ctx, values, "missing"));
    EXPECT_EQ("fallback", JSUtilities::getPropertyAsStringWithDefault(ctx, values, "missing", "fallback"));
    EXPECT_EQ("null", JSUtilities::getPropertyAsStringWithDefault(ctx, values, "nothing", "fallback"));
    EXPECT_NE(nullptr, JSUtilities::getPropertyAsObject(ctx, values, "inner"));
    EXPECT_TRUE(JSValueIsUndefined(ctx, JSUtilities::getPropertyAsValue(ctx, values, "missing")));
    // Tells a property holding null from one that is absent.
    EXPECT_TRUE(JSUtilities::hasProperty(ctx, values, "nothing"));
    EXPECT_FALSE(JSUtilities::hasProperty(ctx, values, "missing"));

    host.beginLogCapture();
    EXPECT_EQ(nullptr, JSUtilities::getPropertyAsObject(ctx, values, "missing"));
    // The getter throws, so the default 4 comes back. It throws a bare string, which carries no
    // line or file, and the logged place therefore holds only the tag.
    EXPECT_EQ(4, JSUtilities::getPropertyAsInt32(ctx, object("({ get bad() { throw 'read'; } })"), "bad", 4));
    const std::string log = host.endLogCapture();
    EXPECT_NE(std::string::npos, log.find("Tag: 'Get missing property as JSObject from object'"));
    EXPECT_TRUE(Logged(log, "QPLX_LOG_ERROR", "JavaScript Exception ( Tag: 'Get bad property as int32 from object'): read"));
}

TEST_F(JSUtilitiesTest, WritesPropertiesReadOnlyOnRequest) {
    const JSContextRef ctx = host.context();
    const JSObjectRef target = object("var target = {}; target");
    EXPECT_TRUE(JSUtilities::setPropertyAsString(ctx, target, "fixed", "kept", true));
    EXPECT_TRUE(JSUtilities::setPropertyAsBool(ctx, target, "open", true, false));
    // The assignment to the read-only property is ignored without an exception, so the script runs
    // on to the second one, which takes effect.
    EXPECT_EQ("kept true", host.text(host.evaluate("target.fixed = 'changed'; target.open = 'changed too'; "
                                                   "target.fixed + ' ' + (target.open === 'changed too')")));

    host.beginLogCapture();
    // A setter that throws makes the write return false, and the exception is logged rather than
    // passed on.
    EXPECT_FALSE(JSUtilities::setPropertyAsValue(ctx, object("({ set bad(v) { throw 'write'; } })"), "bad",
                                                 JSValueMakeNull(ctx), false));
    EXPECT_NE(std::string::npos, host.endLogCapture().find("Tag: 'Set bad property as JSValue from object'"));
}

TEST_F(JSUtilitiesTest, MovesArraysToVectorsAndBack) {
    std::vector<JSValueRef> values;
    JSUtilities::arrayToVector(host.context(), object("[1, 'two', null]"), values);
    ASSERT_EQ(3u, values.size());
    EXPECT_EQ("two", JSUtilities::valueToString(host.context(), values[1]));
    const JSObjectRef strings = JSUtilities::createJSArrayFromStrings(host.context(), {"a", "b"});
    // The array is published as a global so that script itself can confirm that it is a real array
    // with its elements in order.
    JSUtilities::setPropertyAsObject(host.context(), host.globalObject(), "strings", strings, false);
    EXPECT_EQ("true a,b", host.text(host.evaluate("Array.isArray(strings) + ' ' + strings.join()")));
}

TEST_F(JSUtilitiesTest, ReportsExceptionsWithTheirPlace) {
    host.evaluateFixture("boom.js");
    host.beginLogCapture();
    EXPECT_EQ(nullptr, JSUtilities::CallJSFunction(host.context(), host.globalAsObject("boom"), nullptr, 0, nullptr,
                                                   "timer"));
    std::string log = host.endLogCapture();
    EXPECT_TRUE(Logged(log, "QPLX_LOG_ERROR", "JavaScript Exception (Line: 3 File: 'boom.js' Tag: 'timer'): Error: boom"));

    JSValueRef exception = nullptr;
    // The function is called through the engine's own API here, which hands over the exception
    // without logging it, so that PrintException can be given an error to fill.
    JSObjectCallAsFunction(host.context(), host.globalAsObject("boom"), nullptr, 0, nullptr, &exception);
    com::tessarine::core::SPError error;
    host.beginLogCapture();
    JSUtilities::PrintException(host.context(), exception, "timer", "", false, &error);
    host.endLogCapture();
    ASSERT_TRUE(error);
    EXPECT_EQ(0, error->getCode());
    // The error's message is only the place, with its leading space; the exception's own text,
    // "Error: boom", is not part of it.
    EXPECT_EQ(" (Line: 3 File: 'boom.js' Tag: 'timer')", error->getMessage());
}

TEST_F(JSUtilitiesTest, ReportsExceptionsThatAreHardToRead) {
    const JSContextRef ctx = host.context();
    host.beginLogCapture();
    JSUtilities::PrintException(ctx, JSUtilities::makeJSString(ctx, "plain"), "", "", false, nullptr);
    // Undefined cannot be turned into an object to read a line or file from; the TypeError this
    // raises is what gets logged, marked as an inner exception.
    JSUtilities::PrintException(ctx, JSValueMakeUndefined(ctx), "", "", false, nullptr);
    // An exception whose every property throws the exception itself.
    JSUtilities::PrintException(ctx, host.evaluate("var e = { get line() { throw e; }, get sourceURL() { throw e; },"
                                                   " toString: function () { throw e; } }; e"),
                                "loop", "", false, nullptr);
    // A null exception means that nothing was thrown, so nothing is logged, not even the tag.
    JSUtilities::PrintException(ctx, nullptr, "none", "", false, nullptr);
    const std::string log = host.endLogCapture();
    EXPECT_TRUE(Logged(log, "QPLX_LOG_ERROR", "JavaScript Exception: plain"));
    EXPECT_NE(std::string::npos, log.find("JavaScript Exception: InnerException: TypeError"));
    EXPECT_TRUE(Logged(log, "QPLX_LOG_ERROR", "JavaScript Exception ( Tag: 'loop'): "));
    EXPECT_EQ(std::string::npos, log.find("none"));
}

TEST_F(JSUtilitiesTest, CachesTheFiftyFontsAddedLast) {
    EXPECT_FALSE(JSUtilities::getCachedFont("no font at all"));
    const com::tessarine::core::SPFont first = JSUtilities::getCachedFont("10px CacheFirst");
    ASSERT_TRUE(first);
    // The first font and these 49 fill the cache to its 50 entries without pushing any out.
    for (int i = 1; i < 50; ++i) {
        JSUtilities::getCachedFont(std::to_string(i) + "px Cache");
    }
    EXPECT_EQ(first, JSUtilities::getCachedFont("10px CacheFirst")); // a lookup does not renew the entry
    // The 51st font pushes out the oldest entry, although that one was looked up just before.
    JSUtilities::getCachedFont("51px Cache");
    const com::tessarine::core::SPFont again = JSUtilities::getCachedFont("10px CacheFirst");
    ASSERT_TRUE(again);
    // The variable first still holds the old font, so a new font cannot take its address and pass
    // for it.
    EXPECT_NE(first, again);
}

TEST_F(JSUtilitiesTest, ReadsColoursFromValues) {
    com::tessarine::core::Color4<unsigned char> colour;
    ASSERT_TRUE(JSUtilities::valueToColor(host.context(), JSUtilities::makeJSString(host.context(), "#ff0000"), colour));
    EXPECT_EQ(255, colour.r);
    // A number is no colour, and the failed conversion leaves the output as the previous call set
    // it.
    EXPECT_FALSE(JSUtilities::valueToColor(host.context(), JSValueMakeNumber(host.context(), 3), colour));
    EXPECT_EQ(255, colour.r);
}

} // namespace
