/*
 * Checks when a FrameDriver calls its frame callback, mostly on virtual time, where times compare
 * exactly. The fixture switches the process-wide Clock to virtual time, counts frames and notes
 * the clock at each, and runFrames turns the MainLoop until enough have come. A test that installs
 * its own callback must go on counting in frames, since runFrames watches nothing else. The last
 * test uses the system's clock and so checks lower bounds only.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Clock.h"
#include "platform/FrameDriver.h"
#include "platform/MainLoop.h"

using platform::Clock;
using platform::FrameDriver;
using platform::MainLoop;

namespace {

const int64 second = 1000000000LL;
const int64 guard = 60 * second; // against a hang only

// Frames on virtual time, as a headless run has them.
class FrameDriverTest : public ::testing::Test {
protected:
    FrameDriverTest() : driver(loop), frames(0) {}

    void SetUp() override {
        Clock::useVirtualTime();
        driver.setFrameCallback([this] {
            ++frames;
            frameTimes.push_back(Clock::monotonicNanoseconds());
        });
    }

    void TearDown() override {
        driver.stop();
        // The clock is shared by the whole process: left virtual, it would fail the system clock
        // test below.
        Clock::useSystemTime();
    }

    bool runFrames(int count) {
        // Counts on from the frames already run, so after 5 frames runFrames(1) waits for the
        // sixth.
        const int target = frames + count;
        return loop.runUntil([&] { return frames >= target; }, guard);
    }

    // Declared before driver, which is built on it: members are made in this order and destroyed
    // in reverse.
    MainLoop loop;
    FrameDriver driver;
    int frames;
    std::vector<int64> frameTimes;
};

TEST_F(FrameDriverTest, EachFrameAdvancesTheVirtualClockByExactlyOnePeriodBeforeItRuns) {
    struct Case {
        uint32 interval;
        int frames;
        int64 elapsed; // frames * interval / 60 s
    };
    // The elapsed time is rounded once, not per frame: 601 periods are 10016666666 ns, while 601
    // times a rounded 16666666 would fall 400 ns short.
    const Case cases[] = {
        {1, 1, 16666666}, {1, 3, 50000000},  {1, 60, second},     {1, 601, 10016666666LL},
        {2, 30, second},  {3, 7, 350000000}, {4, 45, 3 * second}, {60, 2, 2 * second},
    };
    for (const Case& c : cases) {
        driver.setFrameInterval(c.interval);
        EXPECT_EQ(c.interval, driver.getFrameInterval());
        // Virtual time runs on from case to case, so each measures from its own start.
        const int64 start = Clock::monotonicNanoseconds();
        frameTimes.clear();
        driver.start();
        ASSERT_TRUE(runFrames(c.frames));
        driver.stop();
        EXPECT_EQ(start + c.elapsed, Clock::monotonicNanoseconds()) << c.interval << " refreshes, " << c.frames;
        EXPECT_EQ(start + c.elapsed, frameTimes.back());
        EXPECT_EQ(start + c.interval * second / 60, frameTimes.front());
    }
}

TEST_F(FrameDriverTest, DelayedCallsRunAfterTheFramesThatCoverTheirDelayAndBeforeTheNext) {
    const struct {
        uint32 interval;
        int framesInTwoSeconds;
    } cases[] = {{1, 120}, {2, 60}, {3, 40}};
    for (const auto& c : cases) {
        // chainFrames and framesInTwoSeconds are counts from zero, so each round starts over.
        frames = 0;
        int framesSeenByTimer = -1;
        std::vector<int> framesSeenByChains;
        driver.setFrameInterval(c.interval);
        // Added before the driver starts, so its two seconds and the first period begin together:
        // at interval 3 a frame takes 50 ms, and the timer falls due with frame 40.
        loop.addTimer(2 * second, [&] { framesSeenByTimer = frames; });
        // A call that a frame posts, and the call that one posts in turn, both run before the next frame, also
        // in the pass where the timer comes due.
        const int chainFrames[] = {5, c.framesInTwoSeconds - 1};
        // Set before start, because the callback of the round before refers to locals that are
        // gone.
        driver.setFrameCallback([&] {
            ++frames;
            if (frames == chainFrames[0] || frames == chainFrames[1]) {
                loop.post([&] { loop.post([&] { framesSeenByChains.push_back(frames); }); });
            }
        });
        driver.start();
        // The three further frames let a late timer still run and show a count that is too high.
        ASSERT_TRUE(runFrames(c.framesInTwoSeconds + 3));
        driver.stop();
        EXPECT_EQ(c.framesInTwoSeconds, framesSeenByTimer) << c.interval << " refreshes a frame";
        EXPECT_EQ((std::vector<int>{chainFrames[0], chainFrames[1]}), framesSeenByChains);
    }
}

TEST_F(FrameDriverTest, StartsOnceStopsFromItsOwnCallbackAndRestartsAPeriodLater) {
    driver.start();
    driver.start();
    driver.setFrameCallback([&] {
        ++frames;
        if (frames == 5) {
            driver.stop();
        }
    });
    ASSERT_TRUE(runFrames(5));
    const int64 stoppedAt = Clock::monotonicNanoseconds();
    // Runs what is still queued: a frame left over from the second start or from before the stop
    // would raise the count to 6.
    loop.runUntilIdle();
    EXPECT_EQ(5, frames);
    EXPECT_FALSE(driver.isRunning());
    EXPECT_EQ(stoppedAt, Clock::monotonicNanoseconds());
    driver.stop();

    driver.setFrameInterval(0); // counts as 1
    EXPECT_EQ(1u, driver.getFrameInterval());
    driver.setFrameCallback([&] {
        ++frames;
        frameTimes.push_back(Clock::monotonicNanoseconds());
    });
    driver.start();
    ASSERT_TRUE(driver.isRunning());
    ASSERT_TRUE(runFrames(1));
    EXPECT_EQ(stoppedAt + 16666666, frameTimes.back());
}

TEST_F(FrameDriverTest, ALoopThatAdvancesIdleTimeKeepsFramesAsTheyWereAndRunsDelayedCallsWhenTheyStop) {
    loop.setAdvancesVirtualTimeWhenIdle(true);
    int framesSeenByTimer = -1;
    loop.addTimer(2 * second, [&] { framesSeenByTimer = frames; });
    driver.setFrameCallback([&] {
        ++frames;
        frameTimes.push_back(Clock::monotonicNanoseconds());
        // Stops well past frame 120, where the two-second timer falls due.
        if (frames == 150) {
            driver.stop();
        }
    });
    driver.start();
    ASSERT_TRUE(runFrames(150));
    EXPECT_EQ(120, framesSeenByTimer);

    // Nothing moves the clock now but the loop: a call a second away still comes, after exactly a second.
    const int64 stoppedAt = Clock::monotonicNanoseconds();
    int64 restartedAt = -1;
    loop.addTimer(second, [&] {
        restartedAt = Clock::monotonicNanoseconds();
        driver.start();
    });
    // Waits for frame 151, which the callback lets pass: it stops the driver at exactly 150.
    ASSERT_TRUE(runFrames(1));
    EXPECT_EQ(stoppedAt + second, restartedAt);
    EXPECT_EQ(stoppedAt + second + 16666666, frameTimes.back());
}

TEST(FrameDriverSystemClockTest, FramesFallDueOnThePeriodOfTheSystemsClock) {
    ASSERT_FALSE(Clock::isVirtual());
    MainLoop loop;
    FrameDriver driver(loop);
    driver.setFrameInterval(2);
    std::vector<int64> times;
    driver.setFrameCallback([&] { times.push_back(Clock::monotonicNanoseconds()); });
    const int64 start = Clock::monotonicNanoseconds();
    driver.start();
    ASSERT_TRUE(loop.runUntil([&] { return times.size() == 3; }, guard));
    driver.stop();
    // Never early; how late a busy machine makes them is not the driver's to promise.
    const int64 period = 2 * second / 60;
    EXPECT_GE(times[0] - start, period);
    // The period is rounded down to 33333333 ns, so this bound is 99999999 ns, just under the true
    // 100 ms, and rounding cannot fail a punctual frame.
    EXPECT_GE(times[2] - start, 3 * period);
}

} // namespace
