/*
 * Checks a time value held as one signed 64-bit count of nanoseconds, together with two static
 * conversions. The seconds, milliseconds and text views are all derived from that count, so the
 * tables put one total in and compare every view. Other tests cover replacing the count, equality,
 * copying and creation by class name. The conversion tests concentrate on inputs where a plain
 * float-to-integer cast or a division would be undefined.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/util/Time.h"

using namespace com::tessarine::core;
using com::tessarine::core::util::Time;

namespace {

const int64 INT64_LOWEST = std::numeric_limits<int64>::min();
const int64 INT64_HIGHEST = std::numeric_limits<int64>::max();

TEST(TimeTest, ViewsOfTheTotal) {
    struct Case {
        int64 total;
        int64 wholeSeconds, nanosecondsBeyond, milliseconds;
        float64 seconds;
        const char* text;
    };
    // The two integer parts must add up to the total again: wholeSeconds * 1000000000 +
    // nanosecondsBeyond. Both carry the sign of the total, so -1.5 s splits into -1 and
    // -500000000, not -2 and +500000000. The two int64 limits show that the split itself must not
    // overflow.
    const Case cases[] = {
        {0, 0, 0, 0, 0.0, "0"},
        {1500000000LL, 1, 500000000LL, 1500, 1.5, "1500000000"},
        {-1500000000LL, -1, -500000000LL, -1500, -1.5, "-1500000000"},
        // Millisecond and second views truncate toward zero.
        {-1500000LL, 0, -1500000LL, -1, -0.0015, "-1500000"},
        {999999LL, 0, 999999LL, 0, 0.000999999, "999999"},
        // Just short of a whole second beyond 2^53 ns: a double would round it up.
        {8999999999999999999LL, 8999999999LL, 999999999LL, 8999999999999LL, 9e9, "8999999999999999999"},
        {INT64_HIGHEST, 9223372036LL, 854775807LL, 9223372036854LL, 9223372036.854775807, "9223372036854775807"},
        {INT64_LOWEST, -9223372036LL, -854775808LL, -9223372036854LL, -9223372036.854775808, "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        const Time time(c.total);
        EXPECT_EQ(c.total, time.getNanoseconds()) << c.text;
        EXPECT_EQ(c.wholeSeconds, time.getWholeSeconds()) << c.text;
        EXPECT_EQ(c.nanosecondsBeyond, time.getNanosecondsBeyondSeconds()) << c.text;
        EXPECT_EQ(c.milliseconds, time.getMilliseconds()) << c.text;
        // Only this view may round: the total just short of 9e9 s is expected as 9e9 here, while
        // getWholeSeconds must still give 8999999999.
        EXPECT_DOUBLE_EQ(c.seconds, time.getSeconds()) << c.text;
        EXPECT_EQ(c.text, time.toString());
    }
}

TEST(TimeTest, SetNanosecondsReplacesEveryView) {
    Time time(1500000000LL);
    // The new total is -2.25 s, so a view still holding anything from the old 1.5 s would show up
    // below.
    time.setNanoseconds(-2250000000LL);
    EXPECT_EQ(-2250000000LL, time.getNanoseconds());
    EXPECT_EQ(-2, time.getWholeSeconds());
    EXPECT_EQ(-250000000LL, time.getNanosecondsBeyondSeconds());
    EXPECT_EQ(-2250, time.getMilliseconds());
}

TEST(TimeTest, EqualityComparesTheTotalOnly) {
    EXPECT_TRUE(Time(1500000000LL).equals(Time(1500000000LL)));
    EXPECT_FALSE(Time(1500000000LL).equals(Time(1500000001LL)));
    EXPECT_TRUE(Time().equals(Time(0)));
    EXPECT_FALSE(Time(0).equals(Object()));
    // Time(0) also has the text "0", so this fails if equality ever compares the text instead of
    // the type and the count.
    EXPECT_FALSE(Time(0).equals(String("0")));

    const auto shared = std::make_shared<Time>(7);
    EXPECT_TRUE(Time(7).equals(SPObject(shared)));
}

TEST(TimeTest, CopiesAreIndependentValues) {
    // The original is made by make_shared so that it has an owner; only then does the check on the
    // copy show that ownership is not copied along with the value.
    const auto original = std::make_shared<Time>(42);
    Time copy = *original;
    copy.setNanoseconds(43);
    EXPECT_EQ(42, original->getNanoseconds());
    EXPECT_EQ(43, copy.getNanoseconds());
    // The copy is not owned by the original's shared pointer.
    EXPECT_THROW(copy.getSPThis<Time>(), std::bad_weak_ptr);
}

TEST(TimeTest, CreatedByNameIsZero) {
    // The lookup uses the full name with its namespaces as a string, so renaming or moving the
    // class must change this text as well.
    const SPObject object = Class::forName("com::tessarine::core::util::Time")->newInstance();
    ASSERT_TRUE(object);
    EXPECT_EQ(Time::classObject, object->getClass());
    EXPECT_TRUE(object->equals(Time()));
    EXPECT_EQ("0", object->toString());
}

TEST(TimeTest, SecondsToNanosecondsTruncatesAndClamps) {
    struct Case {
        float64 seconds;
        int64 nanoseconds;
    };
    const float64 infinity = std::numeric_limits<float64>::infinity();
    // The fraction of a nanosecond is dropped toward zero: 1.5e-9 s is 1.5 ns and gives 1, and
    // -1.5e-9 gives -1 rather than -2. The int64 limit lies near 9.22e9 s, so 9.2e9 still converts
    // exactly while 9.3e9 is held at the highest value.
    const Case cases[] = {
        {1.25, 1250000000LL},
        {-0.5, -500000000LL},
        {0.0, 0},
        {1.5e-9, 1},
        {-1.5e-9, -1},
        {9.2e9, 9200000000000000000LL},
        // Beyond the int64 range, and NaN, the plain conversion is undefined.
        {9.3e9, INT64_HIGHEST},
        {-9.3e9, INT64_LOWEST},
        {infinity, INT64_HIGHEST},
        {-infinity, INT64_LOWEST},
        {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.nanoseconds, Time::secondsToNanoseconds(c.seconds)) << c.seconds;
    }
}

TEST(TimeTest, FrameIntervalForPeriod) {
    struct Case {
        float32 period;
        uint32 framesPerSecond;
        uint32 interval;
    };
    const float32 infinity = std::numeric_limits<float32>::infinity();
    const uint32 uint32Highest = std::numeric_limits<uint32>::max();
    // The interval is the display rate divided by the rate the period asks for, rounded down but
    // never below 1. A period of 1/45 s at 60 gives 60 / 45 = 1, and 1/120 s gives 0, raised to 1.
    // A period of 2 s asks for half a frame per second yet yields 60, not 120. In the last row
    // 4294967295 / 1000000 gives 4294.
    const Case cases[] = {
        {1.0f / 60.0f, 60, 1},
        {1.0f / 30.0f, 60, 2},
        {1.0f / 20.0f, 60, 3},
        {1.0f / 45.0f, 60, 1},
        {2.0f, 60, 60},
        {1.0f / 120.0f, 60, 1},
        {1.0f / 60.0f, 120, 2},
        {1.0f / 30.0f, 0, 1},
        // Periods with no usable frame rate: 1 / period is infinite, negative,
        // NaN, zero or too large for uint32, where the plain conversion is
        // undefined or the division would be by zero.
        {0.0f, 60, 1},
        {-0.0f, 60, 1},
        {-1.0f / 60.0f, 60, 1},
        {-2.0f, 60, 1},
        {std::nanf(""), 60, 1},
        {infinity, 60, 1},
        {-infinity, 60, 1},
        {1e-30f, 60, 1},
        {std::numeric_limits<float32>::denorm_min(), 60, 1},
        {1e-30f, uint32Highest, 1},
        {1e-6f, uint32Highest, 4294},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.interval, Time::frameIntervalForPeriod(c.period, c.framesPerSecond))
            << c.period << " s at " << c.framesPerSecond;
    }
}

} // namespace
