#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "com/tessarine/core/Class.h"
#include "ios/com/tessarine/core/util/IOSScheduler.h"
#include "platform/MainLoop.h"
#include "support/LogAssertions.h"

using ios::com::tessarine::core::util::IOSScheduler;
using platform::MainLoop;
using testsupport::Logged;

namespace {

const int64 tenSeconds = 10000000000LL;

class IOSSchedulerTest : public ::testing::Test {
protected:
    void TearDown() override { MainLoop::getMain().runUntilIdle(); }

    static bool pumpUntil(const std::function<bool()>& done) { return MainLoop::getMain().runUntil(done, tenSeconds); }

    static std::string output(const std::function<void()>& calls) {
        ::testing::internal::CaptureStdout();
        calls();
        return ::testing::internal::GetCapturedStdout();
    }

    IOSScheduler scheduler;
};

TEST_F(IOSSchedulerTest, IsCreatedByName) {
    EXPECT_TRUE(com::tessarine::core::Class::forName("ios::com::tessarine::core::util::IOSScheduler")->newInstance());
}

TEST_F(IOSSchedulerTest, DelayedCallsGetConsecutiveIdsAndNeverRunInline) {
    int runs = 0;
    const uint64 first = scheduler.callFunctionAfterDelay([&] { ++runs; }, 0);
    const uint64 second = scheduler.callFunctionAfterDelay([&] { ++runs; }, 0);
    EXPECT_NE(0u, first);
    EXPECT_EQ(first + 1, second);
    EXPECT_EQ(0, runs);
    MainLoop::getMain().runUntilIdle();
    EXPECT_EQ(2, runs);
}

TEST_F(IOSSchedulerTest, TheFirstIdOfAProcessIsOne) {
    // A new process, so that no earlier test has taken ids from the counter.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const uint64 id = scheduler.callFunctionAfterDelay([] {}, 0);
            std::exit(id == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(IOSSchedulerTest, DelayedCallsWaitForTheirDelay) {
    bool ran = false;
    scheduler.callFunctionAfterDelay([&] { ran = true; }, 50);
    MainLoop::getMain().runUntilIdle();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(pumpUntil([&] { return ran; }));
}

TEST_F(IOSSchedulerTest, CancelledCallsNeverRun) {
    bool ran = false;
    const uint64 id = scheduler.callFunctionAfterDelay([&] { ran = true; }, 0);
    EXPECT_EQ("", output([&] { EXPECT_FALSE(scheduler.cancelFunctionCallAfterDelay(0)); }));
    EXPECT_TRUE(scheduler.cancelFunctionCallAfterDelay(id));
    const std::string warning = output([&] { EXPECT_FALSE(scheduler.cancelFunctionCallAfterDelay(id)); });
    EXPECT_NE(std::string::npos,
              warning.find("QPLX_LOG_WARNING: [QPLX] Invoked in "
                           "ios::com::tessarine::core::util::IOSScheduler::cancelFunctionCallAfterDelay line "));
    EXPECT_NE(std::string::npos,
              warning.find(": trying to remove task id: " + std::to_string(id) + " and did not exist.\n"));
    MainLoop::getMain().runUntilIdle();
    EXPECT_FALSE(ran);
}

TEST_F(IOSSchedulerTest, CallsThatRanCannotBeCancelled) {
    const uint64 id = scheduler.callFunctionAfterDelay([] {}, 0);
    MainLoop::getMain().runUntilIdle();
    EXPECT_NE("", output([&] { EXPECT_FALSE(scheduler.cancelFunctionCallAfterDelay(id)); }));
}

TEST_F(IOSSchedulerTest, CallsCancelledFromAnotherThreadNeverRun) {
    std::atomic<bool> ran(false);
    std::thread other([&] {
        for (int i = 0; i < 50; ++i) {
            const uint64 id = scheduler.callFunctionAfterDelay([&] { ran = true; }, 0);
            EXPECT_TRUE(scheduler.cancelFunctionCallAfterDelay(id));
        }
    });
    other.join();
    MainLoop::getMain().runUntilIdle();
    EXPECT_FALSE(ran);
}

TEST_F(IOSSchedulerTest, MainThreadCallsRunInlineOnTheMainThreadAndBlockElsewhere) {
    bool ranInline = false;
    scheduler.callFunctionOnMainThread([&] { ranInline = true; });
    EXPECT_TRUE(ranInline);

    std::atomic<bool> workerDone(false);
    int result = 0;
    std::thread::id ranOn;
    std::thread worker([&] {
        scheduler.callFunctionOnMainThread([&] {
            result = 42;
            ranOn = std::this_thread::get_id();
        });
        EXPECT_EQ(42, result);
        workerDone = true;
        MainLoop::getMain().post([] {}); // wakes the loop to see the flag
    });
    EXPECT_TRUE(pumpUntil([&] { return workerDone.load(); }));
    worker.join();
    EXPECT_EQ(std::this_thread::get_id(), ranOn);
}

TEST_F(IOSSchedulerTest, BackgroundCallsRunOnNewThreads) {
    // Both calls wait until both have started, so both threads live at once and their ids must differ.
    std::mutex mutex;
    std::condition_variable changed;
    std::set<std::thread::id> threads;
    int finished = 0;
    for (int i = 0; i < 2; ++i) {
        scheduler.callFunctionInBackground(
            [&] {
                std::unique_lock<std::mutex> lock(mutex);
                threads.insert(std::this_thread::get_id());
                changed.notify_all();
                changed.wait_for(lock, std::chrono::seconds(10), [&] { return threads.size() == 2; });
                ++finished;
                changed.notify_all();
            },
            true, "");
    }
    std::unique_lock<std::mutex> lock(mutex);
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return finished == 2; }));
    EXPECT_EQ(2u, threads.size());
    EXPECT_EQ(0u, threads.count(std::this_thread::get_id()));
}

TEST_F(IOSSchedulerTest, AThrowingCallIsLoggedAndTheLoopGoesOn) {
    bool after = false;
    scheduler.callFunctionAfterDelay([] { throw std::runtime_error("boom"); }, 0);
    scheduler.callFunctionAfterDelay([] { throw 7; }, 0);
    scheduler.callFunctionAfterDelay([&] { after = true; }, 0);
    const std::string log = output([] { MainLoop::getMain().runUntilIdle(); });
    EXPECT_NE(std::string::npos, log.find("QPLX_LOG_ERROR: [QPLX] Invoked in "));
    EXPECT_NE(std::string::npos, log.find(": Exception calling function from scheduler: boom\n"));
    EXPECT_NE(std::string::npos,
              log.find(": Exception calling function from scheduler: an exception of an unknown type\n"));
    EXPECT_TRUE(after);
}

TEST_F(IOSSchedulerTest, ASchedulerTakesItsPendingCallsWithIt) {
    bool ran = false;
    {
        IOSScheduler shortLived;
        shortLived.callFunctionAfterDelay([&] { ran = true; }, 0);
    }
    MainLoop::getMain().runUntilIdle();
    EXPECT_FALSE(ran);
}

// A one-way gate that threads wait at until it opens.
class Gate {
public:
    void open() {
        std::lock_guard<std::mutex> lock(mutex);
        opened = true;
        condition.notify_all();
    }

    bool wait(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mutex);
        return condition.wait_for(lock, limit, [this] { return opened; });
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool opened = false;
};

// On a loop of its own, which a test may finish for good without touching the program's main loop.
class IOSSchedulerOnItsOwnLoopTest : public ::testing::Test {
protected:
    bool pumpUntil(const std::function<bool()>& done) { return loop.runUntil(done, tenSeconds); }

    MainLoop loop;
    IOSScheduler scheduler{loop};
};

TEST_F(IOSSchedulerOnItsOwnLoopTest, MainThreadCallsPostedBeforeTheLoopRunsRunInOrderOnceItDoes) {
    std::vector<std::string> order;
    std::atomic<bool> returned(false);
    std::thread worker([&] {
        scheduler.callFunctionAfterDelay([&] { order.push_back("delayed"); }, 0);
        scheduler.callFunctionOnMainThread([&] { order.push_back("waited for"); });
        returned = true;
        loop.post([] {}); // wakes the loop to see the flag
    });
    // Nothing runs the loop for a while: the worker waits, and its call is not lost.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned);
    EXPECT_TRUE(pumpUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ((std::vector<std::string>{"delayed", "waited for"}), order);
}

TEST_F(IOSSchedulerOnItsOwnLoopTest, AFinishedLoopLetsWaitingCallersGoWithAWarning) {
    std::atomic<int> ran(0);
    ::testing::internal::CaptureStdout();
    // One caller already waits when the loop finishes, another comes afterwards.
    std::thread early([&] { scheduler.callFunctionOnMainThread([&] { ++ran; }); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    loop.finish();
    const auto start = std::chrono::steady_clock::now();
    early.join();
    std::thread late([&] { scheduler.callFunctionOnMainThread([&] { ++ran; }); });
    late.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    scheduler.callFunctionAfterDelay([&] { ++ran; }, 0);
    loop.runUntilIdle();
    const std::string log = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(0, ran);
    const std::string warning = "The main loop has finished: the call ";
    const std::string::size_type first = log.find(warning);
    ASSERT_NE(std::string::npos, first) << log;
    EXPECT_NE(std::string::npos, log.find(warning, first + 1)) << log;
    EXPECT_NE(std::string::npos, log.find("lambda")) << log; // the call is named
    EXPECT_TRUE(Logged(log, "QPLX_LOG_WARNING", "The main loop has finished: the delayed call "));
}

TEST_F(IOSSchedulerOnItsOwnLoopTest, TheEndWaitsForBackgroundCallsAndRunsWhatTheyWaitForOnTheMainThread) {
    std::atomic<bool> slept(false);
    std::atomic<bool> askedMainThread(false);
    std::thread::id ranOn;
    scheduler.callFunctionInBackground(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            slept = true;
        },
        true, "");
    scheduler.callFunctionInBackground(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            scheduler.callFunctionOnMainThread([&] { ranOn = std::this_thread::get_id(); });
            askedMainThread = true;
        },
        true, "");
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(scheduler.endBackgroundCalls());
    EXPECT_TRUE(slept);
    EXPECT_TRUE(askedMainThread);
    EXPECT_EQ(std::this_thread::get_id(), ranOn);

    // After the end nothing more starts.
    std::atomic<bool> lateRan(false);
    scheduler.callFunctionInBackground([&] { lateRan = true; }, true, "");
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Logged(log, "QPLX_LOG_WARNING", "The application has ended: the background call ")) << log;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(lateRan);
}

TEST_F(IOSSchedulerOnItsOwnLoopTest, TheEndGivesUpOnABackgroundCallThatNeverEndsAfterItsBound) {
    Gate release;
    scheduler.callFunctionInBackground([&] { release.wait(); }, true, "");
    ::testing::internal::CaptureStdout();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(scheduler.endBackgroundCalls(300));
    const auto waited = std::chrono::steady_clock::now() - start;
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_TRUE(Logged(log, "QPLX_LOG_ERROR", "The application ended with 1 background calls still running."));
    release.open();
    // Counted out once it leaves, so a second end finds nothing running.
    EXPECT_TRUE(scheduler.endBackgroundCalls());
}

} // namespace
