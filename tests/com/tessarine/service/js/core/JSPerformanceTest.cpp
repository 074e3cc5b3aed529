/*
 * Checks performance.now() on a clock that the test moves by hand: its start near zero, its
 * precision after a day, and how scripts may replace or misuse it.
 */
#include "com/tessarine/service/js/core/JSPerformance.h"

#include <gtest/gtest.h>

#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "platform/Clock.h"
#include "support/ScriptTestHost.h"
#include "support/VirtualTime.h"

using com::tessarine::service::js::utils::JSUtilities;
using platform::Clock;

namespace {

const int64 nanosecondsPerMillisecond = 1000000LL;
// Clock::advance takes nanoseconds, while performance.now() answers milliseconds.
const int64 day = 24LL * 3600LL * 1000LL * nanosecondsPerMillisecond;

class JSPerformanceTest : public ::testing::Test {
protected:
    // A result that is no number becomes -1, which the checks for values of at least 0 refuse.
    double now() { return JSUtilities::toNumberOrDefault(host.context(), host.evaluate("performance.now()"), -1); }

    // Virtual time from before the context is made until after it ends.
    testsupport::VirtualTime virtualTime;
    testsupport::ScriptTestHost host;
};

TEST_F(JSPerformanceTest, NowCountsFromNearZeroAndKeepsMicrosecondsAfterADay) {
    const double first = now();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 1);
    EXPECT_GE(now(), first);

    Clock::advance(day);
    const double afterADay = now();
    Clock::advance(1000); // one microsecond
    const double next = now();
    // A day is 86,400,000 ms. That lies between 2^26 and 2^27, where neighbouring floats are 8
    // apart, so only a double can carry the microsecond step checked below.
    EXPECT_NEAR(24.0 * 3600.0 * 1000.0, afterADay, 1e-3);
    // In single precision the step would be 0 or about 8 ms here.
    EXPECT_NEAR(0.001, next - afterADay, 1e-6);
}

TEST_F(JSPerformanceTest, NowIsReplaceableAndRefusesOtherObjects) {
    EXPECT_EQ("0", host.text(host.evaluate("performance.now.call({})")));
    // Must stay last in this test, because it replaces now for the rest of the context.
    EXPECT_EQ("7", host.text(host.evaluate("performance.now = function () { return 7; }; performance.now()")));
}

} // namespace
