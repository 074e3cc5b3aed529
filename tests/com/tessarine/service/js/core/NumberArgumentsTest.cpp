// Numbers read from the engine's encoding give what the engine's API gives, for every kind of value a script passes.

#include "com/tessarine/service/js/core/NumberArguments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/ScriptTestHost.h"

namespace {

using com::tessarine::service::js::core::NumberArguments;
using testsupport::ScriptTestHost;

// Each script value read with the default 7: numbers as the API converts them, booleans as 1 and 0, everything
// else (strings of numbers, objects with a valueOf, null, undefined) the default, without running any script.
TEST(NumberArgumentsTest, ReadsNumbersAsTheAPIAndOtherValuesAsTheDefault) {
    ScriptTestHost host;
    const JSContextRef ctx = host.context();
    ASSERT_TRUE(NumberArguments::readsEncoding(ctx)) << "the fast reading is what these cases check";
    host.evaluate("var valueOfCalls = 0;");
    const struct {
        const char* script;
        bool number;
        double expected;
    } cases[] = {
        {"0", true, 0.0},
        {"-0", true, -0.0},
        {"26", true, 26.0},
        {"-26", true, -26.0},
        {"0.1 + 0.2", true, 0.1 + 0.2},
        {"2147483647", true, 2147483647.0},
        {"-2147483648", true, -2147483648.0},
        {"2147483647 + 1", true, 2147483648.0},
        {"(function () { var x = 3; for (var i = 0; i < 1000; ++i) x = x * 1.5 % 1000; return x; })()", true, 0.0},
        {"1 / 0", true, INFINITY},
        {"-1 / 0", true, -INFINITY},
        {"0 / 0", true, NAN},
        {"true", false, 1.0},
        {"false", false, 0.0},
        {"'5'", false, 7.0},
        {"({valueOf: function () { ++valueOfCalls; return 5; }})", false, 7.0},
        {"null", false, 7.0},
        {"undefined", false, 7.0},
    };
    for (const auto& entry : cases) {
        const JSValueRef value = host.evaluate(std::string("(") + entry.script + ")");
        ASSERT_NE(nullptr, value) << entry.script;
        const double read = NumberArguments::read(ctx, value, 7.0);
        const double expected = entry.number ? JSValueToNumber(ctx, value, nullptr) : entry.expected;
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(read)) << entry.script;
        } else {
            EXPECT_EQ(expected, read) << entry.script;
            EXPECT_EQ(std::signbit(expected), std::signbit(read)) << entry.script;
        }
        if (entry.number && !std::isnan(entry.expected) && entry.expected != 0.0) {
            EXPECT_EQ(entry.expected, read) << entry.script;
        }
    }
    EXPECT_EQ(7.0, NumberArguments::read(ctx, nullptr, 7.0));
    EXPECT_EQ(0.0, JSValueToNumber(ctx, host.global("valueOfCalls"), nullptr));
}

} // namespace
