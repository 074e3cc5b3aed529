/*
 * Checks how MainLoop runs posted tasks, timers and sources polled through file descriptors, on
 * the system's clock and on a virtual one. A test queues work and drives it with run, runUntil or
 * runUntilIdle on its own thread, while the callbacks record what ran, and in which order, in
 * variables the test compares afterwards. Times are in nanoseconds, so 20000000 is 20 ms, and the
 * 10-second limits are there to end a failing test, not to be reached. The virtual clock is state
 * shared by the whole process, so its fixture puts the system's clock back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/MainLoop.h"
#include "platform/MainLoopSource.h"

using platform::MainLoop;

namespace {

const int64 second = 1000000000LL;

// Task 3 is posted while task 1 runs, when 2 is already waiting, so it comes last; runUntilIdle
// goes on until such late arrivals are done too.
TEST(MainLoopTest, PostedTasksRunInOrderOnALaterPassNeverInline) {
    MainLoop loop;
    std::vector<int> order;
    loop.post([&] {
        order.push_back(1);
        loop.post([&] { order.push_back(3); });
    });
    loop.post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    loop.runUntilIdle();
    EXPECT_EQ((std::vector<int>{1, 2, 3}), order);
}

// Tasks after a throwing one still run, and the exception leaves the loop afterwards. Just one can
// leave, and it is the first: the caller does not see "second".
TEST(MainLoopTest, ATaskThatThrowsDoesNotCostTheRestOfItsPass) {
    MainLoop loop;
    std::vector<int> order;
    loop.post([] { throw std::runtime_error("first"); });
    loop.post([&] { order.push_back(1); });
    loop.post([] { throw std::runtime_error("second"); });
    loop.post([&] { order.push_back(2); });
    try {
        loop.runUntilIdle();
        ADD_FAILURE() << "the exception did not leave the pass";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ("first", error.what());
    }
    EXPECT_EQ((std::vector<int>{1, 2}), order);
}

TEST(MainLoopTest, AFinishedLoopDropsWhatWaitsAndRefusesWhatComesLater) {
    MainLoop loop;
    int runs = 0;
    EXPECT_TRUE(loop.post([&] { ++runs; }));
    loop.addTimer(1000000, [&] { ++runs; });
    EXPECT_FALSE(loop.isFinished());
    loop.finish();
    EXPECT_TRUE(loop.isFinished());
    EXPECT_FALSE(loop.post([&] { ++runs; }));
    // 0 is the id that stands for a refused timer.
    EXPECT_EQ(0u, loop.addTimer(0, [&] { ++runs; }));
    EXPECT_FALSE(loop.runUntil([] { return false; }, 20000000));
    EXPECT_EQ(0, runs);
}

TEST(MainLoopTest, TimersRunByDueTimeAndCanBeCancelled) {
    MainLoop loop;
    std::vector<int> order;
    loop.addTimer(20000000, [&] { order.push_back(2); });
    // Were it not cancelled, this timer would run first and end the wait with 99 and 1 in the
    // list.
    const MainLoop::TimerId cancelled = loop.addTimer(0, [&] { order.push_back(99); });
    loop.addTimer(1000000, [&] { order.push_back(1); });
    EXPECT_TRUE(loop.cancelTimer(cancelled));
    EXPECT_FALSE(loop.cancelTimer(cancelled));
    EXPECT_TRUE(loop.runUntil([&] { return order.size() == 2; }, 10 * second));
    EXPECT_EQ((std::vector<int>{1, 2}), order);
    EXPECT_FALSE(loop.cancelTimer(12345));
}

TEST(MainLoopTest, AFarTimerDoesNotRunEarly) {
    MainLoop loop;
    bool ran = false;
    const MainLoop::TimerId id = loop.addTimer(3600 * second, [&] { ran = true; });
    // This delay added to a clock reading above zero overflows int64; a due time wrapped into the
    // past would run the timer at once.
    loop.addTimer(std::numeric_limits<int64>::max(), [&] { ran = true; });
    EXPECT_FALSE(loop.runUntil([&] { return ran; }, 20000000));
    EXPECT_TRUE(loop.cancelTimer(id));
}

TEST(MainLoopTest, OtherThreadsWakeARunningLoopAndStopIt) {
    MainLoop loop;
    std::atomic<int> ran(0);
    std::thread other([&] {
        for (int i = 0; i < 100; ++i) {
            loop.post([&] { ++ran; });
        }
        // Posted last by the same thread, so the loop has run all 100 increments before it stops.
        loop.post([&] { loop.stop(); });
    });
    loop.run();
    other.join();
    EXPECT_EQ(100, ran.load());
    EXPECT_TRUE(loop.isLoopThread());
}

class PipeSource : public platform::MainLoopSource {
public:
    explicit PipeSource(int descriptor) : descriptor(descriptor) {}

    int64 prepare(std::vector<pollfd>& fds) override {
        fds.push_back({descriptor, POLLIN, 0});
        // -1 asks for no time-out: the descriptor alone is to wake this source.
        return -1;
    }

    void dispatch(const std::vector<pollfd>& fds) override {
        ASSERT_EQ(1u, fds.size());
        // Without data waiting, read would block the loop's thread.
        if ((fds[0].revents & POLLIN) != 0) {
            char byte;
            if (read(descriptor, &byte, 1) == 1) {
                received.push_back(byte);
            }
        }
    }

    const int descriptor;
    std::string received;
};

TEST(MainLoopTest, SourcesAreWokenByTheirDescriptors) {
    int descriptors[2];
    ASSERT_EQ(0, pipe(descriptors));
    MainLoop loop;
    PipeSource source(descriptors[0]);
    loop.addSource(&source);
    std::thread writer([&] { EXPECT_EQ(1, write(descriptors[1], "x", 1)); });
    EXPECT_TRUE(loop.runUntil([&] { return source.received == "x"; }, 10 * second));
    writer.join();
    // The loop was given a bare pointer, and source is destroyed before loop, so it has to be
    // taken out first.
    loop.removeSource(&source);
    close(descriptors[0]);
    close(descriptors[1]);
}

} // namespace

namespace {

class MainLoopVirtualClockTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Clock::useVirtualTime(); }
    void TearDown() override { platform::Clock::useSystemTime(); }
};

TEST_F(MainLoopVirtualClockTest, TimersFallDueOnlyAsTheVirtualClockIsAdvanced) {
    MainLoop loop;
    bool ran = false;
    loop.addTimer(2 * second, [&] { ran = true; });
    loop.runUntilIdle();
    // One nanosecond short of the due time: the timer must still wait, and run once the last one
    // has passed.
    platform::Clock::advance(2 * second - 1);
    loop.runUntilIdle();
    EXPECT_FALSE(ran);
    platform::Clock::advance(1);
    loop.runUntilIdle();
    EXPECT_TRUE(ran);
}

TEST_F(MainLoopVirtualClockTest, WaitingTimesOutOnTheSystemsClockWhenNothingAdvancesTheVirtualOne) {
    MainLoop loop;
    bool ran = false;
    loop.addTimer(1, [&] { ran = true; });
    // Neither sleeps for the virtual timer nor waits for a virtual time-out that would never come.
    EXPECT_FALSE(loop.runUntil([&] { return ran; }, 20000000));
    EXPECT_FALSE(ran);
    platform::Clock::advance(1);
    EXPECT_TRUE(loop.runUntil([&] { return ran; }, 10 * second));
}

TEST_F(MainLoopVirtualClockTest, AnIdleLoopThatAdvancesTheClockTakesItToEachTimerInTurnAndNoFurther) {
    // The idle loop sleeps on the system's clock for as long as the next timer is ahead: short steps.
    const int64 step = 20000000;
    MainLoop loop;
    loop.setAdvancesVirtualTimeWhenIdle(true);
    const int64 start = platform::Clock::monotonicNanoseconds();
    std::vector<std::pair<char, int64>> runs; // which timer, and how long after the start
    const auto record = [&](char name) { runs.emplace_back(name, platform::Clock::monotonicNanoseconds() - start); };
    loop.addTimer(2 * step, [&] { record('b'); });
    // Timer a runs at 20 ms and adds c for 10 ms later, which puts c at 30 ms, ahead of b at 40
    // ms.
    loop.addTimer(step, [&] {
        record('a');
        loop.addTimer(step / 2, [&] { record('c'); });
    });
    loop.runUntilIdle();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(start, platform::Clock::monotonicNanoseconds());
    // The wait of 5 ms ends before the 20 ms to the first timer have been slept, so the clock must
    // not be moved.
    EXPECT_FALSE(loop.runUntil([&] { return !runs.empty(); }, step / 4));
    EXPECT_EQ(start, platform::Clock::monotonicNanoseconds()) << "a wait its time-out cut short moved the clock";

    ASSERT_TRUE(loop.runUntil([&] { return runs.size() == 3; }, 10 * second));
    EXPECT_EQ((std::vector<std::pair<char, int64>>{{'a', step}, {'c', 3 * step / 2}, {'b', 2 * step}}), runs);
    EXPECT_EQ(start + 2 * step, platform::Clock::monotonicNanoseconds());
}

// Wants to run at once a number of times, as running frames do, then has nothing more to do.
class BusySource : public platform::MainLoopSource {
public:
    explicit BusySource(int runs) : remaining(runs) {}

    // 0 means ready at once, so the loop is not idle; after the last run -1 leaves it free to
    // sleep.
    int64 prepare(std::vector<pollfd>&) override { return remaining > 0 ? 0 : -1; }
    void dispatch(const std::vector<pollfd>&) override {
        if (remaining > 0) {
            --remaining;
            ++ran;
        }
    }

    int remaining;
    int ran = 0;
};

TEST_F(MainLoopVirtualClockTest, AnIdleLoopLeavesTheClockAloneWhileASourceWantsToRunAtOnce) {
    const int64 step = 20000000;
    MainLoop loop;
    loop.setAdvancesVirtualTimeWhenIdle(true);
    BusySource busy(5);
    loop.addSource(&busy);
    const int64 start = platform::Clock::monotonicNanoseconds();
    int sourceRunsBeforeTimer = -1;
    int64 timerRanAfter = -1;
    loop.addTimer(step, [&] {
        sourceRunsBeforeTimer = busy.ran;
        timerRanAfter = platform::Clock::monotonicNanoseconds() - start;
    });
    ASSERT_TRUE(loop.runUntil([&] { return timerRanAfter >= 0; }, 10 * second));
    loop.removeSource(&busy);
    // The timer ran after all five of the source's runs, so the clock stood still until the source
    // was done.
    EXPECT_EQ(5, sourceRunsBeforeTimer);
    EXPECT_EQ(step, timerRanAfter);
}

} // namespace
