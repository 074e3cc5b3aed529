#include <gtest/gtest.h>

#include <chrono>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/util/DefaultTimer.h"
#include "platform/Clock.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::util;

// No test here depends on how fast the clock runs: every reading the timer
// takes is bracketed by readings of the same monotonic clock, and the timer's
// results must fall inside those brackets.
namespace {

// The clock readings just before and just after a timer's own reading.
struct Bracket {
    int64 before;
    int64 after;
};

template <typename Action> Bracket bracket(Action action) {
    Bracket result;
    result.before = platform::Clock::monotonicNanoseconds();
    action();
    result.after = platform::Clock::monotonicNanoseconds();
    return result;
}

void expectZero(const DefaultTimer& timer) {
    EXPECT_EQ(0, timer.getCurrentTime().getNanoseconds());
    EXPECT_EQ(0, timer.getElapsedTime().getNanoseconds());
    EXPECT_EQ(0, timer.getAccumulatedTime().getNanoseconds());
}

TEST(DefaultTimerTest, FirstUpdateMeasuresFromConstruction) {
    std::unique_ptr<DefaultTimer> timer;
    const Bracket constructed = bracket([&] { timer.reset(new DefaultTimer()); });
    expectZero(*timer);

    const Bracket updated = bracket([&] { timer->update(); });
    const int64 current = timer->getCurrentTime().getNanoseconds();
    const int64 elapsed = timer->getElapsedTime().getNanoseconds();
    EXPECT_GE(current, updated.before);
    EXPECT_LE(current, updated.after);
    // The construction reading is current − elapsed.
    EXPECT_GE(current - elapsed, constructed.before);
    EXPECT_LE(current - elapsed, constructed.after);
    EXPECT_EQ(elapsed, timer->getAccumulatedTime().getNanoseconds());
}

TEST(DefaultTimerTest, UpdatesAccumulateTheirElapsedTimes) {
    DefaultTimer timer;
    int64 sum = 0;
    int64 previous = 0;
    for (int i = 0; i < 5; ++i) {
        timer.update();
        const int64 current = timer.getCurrentTime().getNanoseconds();
        const int64 elapsed = timer.getElapsedTime().getNanoseconds();
        EXPECT_GE(elapsed, 0);
        if (i > 0) {
            EXPECT_GE(current, previous);
            EXPECT_EQ(current - previous, elapsed);
        }
        sum += elapsed;
        EXPECT_EQ(sum, timer.getAccumulatedTime().getNanoseconds());
        previous = current;
    }
}

TEST(DefaultTimerTest, ResetRestartsOnlyTheAccumulation) {
    DefaultTimer timer;
    timer.update();
    timer.update();
    const Time current = timer.getCurrentTime();
    const Time elapsed = timer.getElapsedTime();

    const Bracket reset = bracket([&] { timer.reset(); });
    EXPECT_EQ(0, timer.getAccumulatedTime().getNanoseconds());
    EXPECT_TRUE(timer.getCurrentTime().equals(current));
    EXPECT_TRUE(timer.getElapsedTime().equals(elapsed));

    // The next update measures from the reset, not from the last update.
    timer.update();
    const int64 now = timer.getCurrentTime().getNanoseconds();
    const int64 sinceReset = timer.getElapsedTime().getNanoseconds();
    EXPECT_GE(now - sinceReset, reset.before);
    EXPECT_LE(now - sinceReset, reset.after);
    EXPECT_EQ(sinceReset, timer.getAccumulatedTime().getNanoseconds());
}

TEST(DefaultTimerTest, GettersNeverReadTheClock) {
    DefaultTimer timer;
    timer.update();
    const Time current = timer.getCurrentTime();
    const Time elapsed = timer.getElapsedTime();
    const Time accumulated = timer.getAccumulatedTime();
    platform::Clock::monotonicNanoseconds();
    EXPECT_TRUE(timer.getCurrentTime().equals(current));
    EXPECT_TRUE(timer.getElapsedTime().equals(elapsed));
    EXPECT_TRUE(timer.getAccumulatedTime().equals(accumulated));

    // Each getter hands out a copy: changing it leaves the timer alone.
    Time copy = timer.getCurrentTime();
    copy.setNanoseconds(-1);
    EXPECT_TRUE(timer.getCurrentTime().equals(current));
}

TEST(DefaultTimerTest, SystemTimeIsTheWallClockInSeconds) {
    using std::chrono::duration;
    using std::chrono::system_clock;
    const DefaultTimer timer;
    const float64 before = duration<float64>(system_clock::now().time_since_epoch()).count();
    const float64 seconds = timer.getSystemTimeInSeconds();
    const float64 after = duration<float64>(system_clock::now().time_since_epoch()).count();
    // Generous bounds: only the unit and the epoch are checked, not the clock's speed.
    EXPECT_GE(seconds, before - 1.0);
    EXPECT_LE(seconds, after + 1.0);
}

TEST(DefaultTimerTest, CreatedByNameAsATimer) {
    const SPTimer timer = Class::newTypedInstance<Timer>("com::tessarine::core::util::DefaultTimer");
    ASSERT_TRUE(timer);
    EXPECT_EQ(DefaultTimer::classObject, timer->getClass());
    EXPECT_EQ("com::tessarine::core::util::DefaultTimer", timer->getClass()->getName());
    EXPECT_EQ(0, timer->getAccumulatedTime().getNanoseconds());

    // A private timer of the same class as a given one, as components ask for.
    const SPTimer another = Class::newTypedInstance<Timer, Timer>(timer);
    ASSERT_TRUE(another);
    EXPECT_NE(timer, another);
    EXPECT_EQ(DefaultTimer::classObject, another->getClass());

    EXPECT_TRUE(Timer::classObject->instanceof (std::dynamic_pointer_cast<Object>(timer)));
    EXPECT_EQ("com::tessarine::core::util::Timer", Timer::classObject->getName());
    EXPECT_THROW(Class::forName("com::tessarine::core::util::Timer")->newInstance(), IllegalStateException);
}

} // namespace
