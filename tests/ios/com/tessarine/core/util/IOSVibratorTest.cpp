#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/core/util/Vibrator.h"
#include "ios/com/tessarine/core/util/IOSVibrator.h"
#include "support/TestApplication.h"

using com::tessarine::core::Class;
using com::tessarine::core::Logger;
using com::tessarine::core::Object;
using com::tessarine::core::SPClass;
using com::tessarine::core::util::Scheduler;
using com::tessarine::core::util::Vibrator;
using ios::com::tessarine::core::util::IOSVibrator;

namespace {

typedef std::vector<uint64> Times;

// A scheduler on a clock of its own: delayed calls wait until the test moves
// the clock past them, and then run in the order of their due times.
class FakeScheduler : public Object, public Scheduler {
public:
    uint64 callFunctionAfterDelay(const Call& call, uint64 delay) override {
        const uint64 id = ++lastId;
        pending[std::make_pair(now + delay, id)] = call;
        return id;
    }
    void callFunctionOnMainThread(const Call& call) override { call(); }
    void callFunctionInBackground(const Call& call, bool, const std::string&) override { call(); }
    bool runCallsWaitingForMainThread() override { return false; }
    bool cancelFunctionCallAfterDelay(uint64 id) override {
        cancelled.push_back(id);
        for (auto entry = pending.begin(); entry != pending.end(); ++entry) {
            if (entry->first.second == id) {
                pending.erase(entry);
                return true;
            }
        }
        return false;
    }
    SPClass getClass() const override { return Object::getClass(); }

    /*! Moves the clock on by milliseconds, running every call that falls due on the way. */
    void advance(uint64 milliseconds) {
        const uint64 target = now + milliseconds;
        while (!pending.empty() && pending.begin()->first.first <= target) {
            now = pending.begin()->first.first;
            const Call call = pending.begin()->second;
            pending.erase(pending.begin());
            call();
        }
        now = target;
    }

    uint64 now = 0;
    uint64 lastId = 0;
    std::map<std::pair<uint64, uint64>, Call> pending;
    std::vector<uint64> cancelled;
};

// Notes the time of every system vibration instead of playing it.
class RecordingVibrator : public IOSVibrator {
public:
    explicit RecordingVibrator(const FakeScheduler& scheduler) : scheduler(scheduler) {}

    Times pulses;

protected:
    void playSystemVibration() override { pulses.push_back(scheduler.now); }

private:
    const FakeScheduler& scheduler;
};

class IOSVibratorTest : public ::testing::Test {
protected:
    IOSVibratorTest()
        : scheduler(std::make_shared<FakeScheduler>()), vibrator(std::make_shared<RecordingVibrator>(*scheduler)) {
        application->scheduler = scheduler;
    }

    // Plays everything out and checks that nothing is left behind.
    Times playOut() {
        scheduler->advance(1000000);
        EXPECT_TRUE(scheduler->pending.empty()) << "a step is still scheduled";
        return vibrator->pulses;
    }

    testsupport::PublishedApplication application;
    std::shared_ptr<FakeScheduler> scheduler;
    std::shared_ptr<RecordingVibrator> vibrator;
};

TEST_F(IOSVibratorTest, ADurationVibratesEvery700MillisecondsWhileItLasts) {
    const struct {
        uint64 duration;
        Times pulses;
    } cases[] = {
        {0, {}}, {1, {0}}, {700, {0}}, {701, {0, 700}}, {1000, {0, 700}}, {1400, {0, 700}}, {1401, {0, 700, 1400}},
    };
    for (const auto& c : cases) {
        scheduler->now = 0;
        vibrator->pulses.clear();
        vibrator->vibrate(c.duration);
        EXPECT_TRUE(vibrator->pulses.empty()) << "the first step waits for the main loop";
        EXPECT_EQ(c.pulses, playOut()) << c.duration << " ms";
    }
}

TEST_F(IOSVibratorTest, PatternsAlternateVibrationsAndPauses) {
    const struct {
        Times pattern;
        Times pulses;
    } cases[] = {
        {{1000, 500, 1000}, {0, 700, 1900, 2600}},
        {{500, 200, 500}, {0, 900}},
        {{0, 300, 100}, {300}},
        {{100, 0, 100}, {0, 700}},
        {{700, 1000}, {0}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        scheduler->now = 0;
        vibrator->pulses.clear();
        vibrator->vibrate(c.pattern.data(), static_cast<uint32>(c.pattern.size()));
        EXPECT_EQ(c.pulses, playOut()) << c.pattern.size() << " entries";
    }
}

TEST_F(IOSVibratorTest, TheLastStepOfAPatternEndsWhereItsEntriesEnd) {
    const Times pattern = {1000, 500, 1000};
    vibrator->vibrate(pattern.data(), 3);
    scheduler->advance(3300 - 1);
    EXPECT_FALSE(scheduler->pending.empty());
    scheduler->advance(1);
    EXPECT_TRUE(scheduler->pending.empty()) << "the pattern ends 700 * ceil(1000 / 700) ms after its last entry began";
}

TEST_F(IOSVibratorTest, ANewPatternMidwayReplacesTheOldOneAndItsPendingStep) {
    vibrator->vibrate(2100);
    scheduler->advance(1000);
    EXPECT_EQ((Times{0, 700}), vibrator->pulses);
    ASSERT_EQ(1u, scheduler->pending.size());
    const uint64 oldStep = scheduler->pending.begin()->first.second;

    vibrator->vibrate(1400);
    EXPECT_EQ(std::vector<uint64>{oldStep}, scheduler->cancelled);
    EXPECT_EQ((Times{0, 700, 1000, 1700}), playOut()) << "only the new pattern advances";
}

TEST_F(IOSVibratorTest, CancelStopsARunningPattern) {
    vibrator->vibrate(2100);
    scheduler->advance(800);
    vibrator->cancel();
    EXPECT_EQ((Times{0, 700}), playOut());
    vibrator->cancel();
    EXPECT_EQ(1u, scheduler->cancelled.size()) << "a cancel with nothing running withdraws nothing";
}

TEST_F(IOSVibratorTest, APatternWithoutEntriesStopsTheRunningOne) {
    vibrator->vibrate(2100);
    scheduler->advance(100);
    ::testing::internal::CaptureStdout();
    vibrator->vibrate(nullptr, 3);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("A vibration pattern of 3 entries without the entries")) << log;
    EXPECT_EQ((Times{0}), playOut());
}

TEST_F(IOSVibratorTest, TheEntriesAreCopied) {
    Times pattern = {100, 100, 100};
    vibrator->vibrate(pattern.data(), 3);
    pattern.assign(3, 0);
    EXPECT_EQ((Times{0, 800}), playOut());
}

TEST_F(IOSVibratorTest, AVibratorThatGoesAwayWithdrawsItsStep) {
    vibrator->vibrate(2100);
    scheduler->advance(100);
    vibrator.reset();
    EXPECT_TRUE(scheduler->pending.empty());
}

TEST_F(IOSVibratorTest, EntriesAsLongAsTheCounterAllowsDoNotWrapAround) {
    const Times pattern = {~0ULL - 1, 0, 1};
    vibrator->vibrate(pattern.data(), 3);
    scheduler->advance(1400);
    EXPECT_EQ((Times{0, 700, 1400}), vibrator->pulses);
    vibrator->cancel();
}

TEST(IOSVibratorWithoutControllerTest, VibratesAsADebugLine) {
    testsupport::PublishedApplication application;
    const std::shared_ptr<Vibrator> vibrator =
        Class::newTypedInstance<Vibrator>("ios::com::tessarine::core::util::IOSVibrator");
    if (vibrator->hasVibrator()) {
        GTEST_SKIP() << "a game controller that can rumble is connected";
    }
    const int32 level = Logger::getMinimumLevel();
    Logger::setMinimumLevel(Logger::LEVEL_DEBUG);
    ::testing::internal::CaptureStdout();
    vibrator->vibrate(700);
    platform::MainLoop::getMain().runUntilIdle();
    const std::string log = ::testing::internal::GetCapturedStdout();
    Logger::setMinimumLevel(level);
    EXPECT_NE(std::string::npos, log.find("QPLX_LOG_DEBUG")) << log;
    EXPECT_NE(std::string::npos, log.find("System vibration (no game controller to rumble).")) << log;
    vibrator->cancel();
}

TEST(IOSVibratorWithoutApplicationTest, LogsThatItCannotPlay) {
    IOSVibrator vibrator;
    ::testing::internal::CaptureStdout();
    vibrator.vibrate(700);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("There is no scheduler to play the vibration pattern on; it stops.")) << log;
}

} // namespace
