/*
 * Switches the clock between system and virtual time and checks that its readings never go
 * backwards. Virtual time moves by positive advances alone, while system time ignores them. The
 * clock's mode is static state shared by the whole process, so the fixture restores system time
 * after each case.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"

using platform::Clock;

namespace {

const int64 hour = 3600LL * 1000000000LL;

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::useSystemTime(); }
};

TEST_F(ClockTest, VirtualTimeStartsAtTheReadingAndMovesOnlyByAdvance) {
    const int64 before = Clock::monotonicNanoseconds();
    Clock::useVirtualTime();
    EXPECT_TRUE(Clock::isVirtual());
    const int64 start = Clock::monotonicNanoseconds();
    EXPECT_GE(start, before);
    // However long the system takes, virtual time stands still.
    const int64 systemStart = Clock::systemMonotonicNanoseconds();
    // Spins until the system's reading has changed; without that, equal virtual readings would
    // prove nothing.
    while (Clock::systemMonotonicNanoseconds() == systemStart) {
    }
    EXPECT_EQ(start, Clock::monotonicNanoseconds());
    Clock::advance(5);
    // Negative and zero steps are ignored: 5, -3 and 0 move the clock by 5, not 2.
    Clock::advance(-3);
    Clock::advance(0);
    EXPECT_EQ(start + 5, Clock::monotonicNanoseconds());
    // A second switch keeps the time reached.
    Clock::useVirtualTime();
    EXPECT_EQ(start + 5, Clock::monotonicNanoseconds());
}

TEST_F(ClockTest, SystemTimeIgnoresAdvanceAndNeverGoesBackAfterAVirtualRun) {
    const int64 before = Clock::monotonicNanoseconds();
    Clock::advance(hour);
    // Real time still passes between the two readings, so the check is for less than an hour, not
    // for equality.
    EXPECT_LT(Clock::monotonicNanoseconds(), before + hour);

    Clock::useVirtualTime();
    Clock::advance(hour);
    const int64 virtualEnd = Clock::monotonicNanoseconds();
    Clock::useSystemTime();
    EXPECT_FALSE(Clock::isVirtual());
    const int64 after = Clock::monotonicNanoseconds();
    EXPECT_GE(after, virtualEnd);
    EXPECT_GE(Clock::monotonicNanoseconds(), after);
    // The system's own reading is untouched by the virtual hour.
    EXPECT_LT(Clock::systemMonotonicNanoseconds(), virtualEnd);
}

} // namespace
