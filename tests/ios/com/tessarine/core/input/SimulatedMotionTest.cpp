/*
 * Checks at which frames the simulated accelerometer and gyroscope report, and with what values,
 * on a clock that the tests move by hand. Each sensor has its own recorder, which stamps every
 * reading with the fixture's frame counter, so the expected lists are frame numbers. A test sets a
 * sample and an interval, starts the sensors, runs some frames and compares. The counter runs on
 * through all runFrames calls of a test, so later expectations build on the frames already run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ios/com/tessarine/core/input/IOSAccelerometer.h"
#include "ios/com/tessarine/core/input/IOSGyroscope.h"
#include "platform/Clock.h"
#include "platform/MainLoop.h"
#include "support/TestApplication.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::input;
using ios::com::tessarine::core::input::IOSAccelerometer;
using ios::com::tessarine::core::input::IOSGyroscope;

namespace {

// Notes the frame of every reading, and the reading.
class FrameRecorder : public AccelerometerListener, public GyroscopeListener {
public:
    explicit FrameRecorder(const int& frame) : frame(frame) {}

    void accelerometerChanged(const SPAccelerometerEvent& event) override {
        note(event->getX(), event->getY(), event->getZ());
    }
    void gyroscopeChanged(const SPGyroscopeEvent& event) override { note(event->getX(), event->getY(), event->getZ()); }
    SPClass getClass() const override { return AccelerometerListener::classObject; }

    std::vector<int> frames;
    std::vector<double> last;

private:
    // Keeps the frame of each reading but only the latest values. Two readings in one frame would
    // show as a repeated number.
    void note(double x, double y, double z) {
        frames.push_back(frame);
        last = {x, y, z};
    }

    // Refers to the fixture's counter and does not copy it, so a reading gets the frame that is
    // running when it arrives.
    const int& frame;
};

// Headless frames at 60 a second: the clock moves one frame on, the main loop runs what is due, then the tick.
class SimulatedMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Virtual time is switched on before the test starts a sensor, so that the intervals are
        // measured on the clock that runFrames moves.
        platform::Clock::useVirtualTime();
        accelerometer->addAccelerometerListener(accelerometerRecorder);
        gyroscope->addGyroscopeListener(gyroscopeRecorder);
    }
    void TearDown() override {
        // Some tests have stopped their sensors already, so only a running one is stopped. The
        // system clock comes back last, for the tests that follow.
        if (accelerometer->isRunning()) {
            accelerometer->stop();
        }
        if (gyroscope->isRunning()) {
            gyroscope->stop();
        }
        platform::Clock::useSystemTime();
    }

    void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            // The step is the difference of two totals and not a fixed 16666666 ns, so rounding
            // does not pile up: the first three steps are 16666666, 16666667 and 16666667 ns,
            // exactly 50000000 together.
            const int64 now = frame * 1000000000LL / 60;
            platform::Clock::advance(now - (frame - 1) * 1000000000LL / 60);
            // Due work runs before the tick and after the counter has moved, so readings from
            // either carry the same frame number.
            platform::MainLoop::getMain().runUntilIdle();
            application->notifyApplicationTick(nullptr);
        }
    }

    testsupport::PublishedApplication application;
    const std::shared_ptr<IOSAccelerometer> accelerometer = std::make_shared<IOSAccelerometer>();
    const std::shared_ptr<IOSGyroscope> gyroscope = std::make_shared<IOSGyroscope>();
    // Declared before the recorders that refer to it, so it is destroyed after the fixture has
    // released them.
    int frame = 0;
    const std::shared_ptr<FrameRecorder> accelerometerRecorder = std::make_shared<FrameRecorder>(frame);
    const std::shared_ptr<FrameRecorder> gyroscopeRecorder = std::make_shared<FrameRecorder>(frame);
};

TEST_F(SimulatedMotionTest, BothReportEverySecondFrameAtTheDefaultIntervalAndNothingBeforeASample) {
    // No update interval is set in this test, so the sensors' default decides: at 60 frames a
    // second it comes due at every second frame.
    application->setFrameInterval(1.0f / 60.0f);
    accelerometer->start();
    gyroscope->start();
    runFrames(3);
    // No sample yet: the accelerometer says nothing; the gyroscope reads the empty record's zeros.
    EXPECT_TRUE(accelerometerRecorder->frames.empty());
    EXPECT_EQ((std::vector<int>{2}), gyroscopeRecorder->frames);
    EXPECT_EQ((std::vector<double>{0, 0, 0}), gyroscopeRecorder->last);

    accelerometer->getSimulatedSensor().setSample(0.5, -1, 0.25);
    // The angles go in as radians: a half pi must come out as 90, minus a quarter pi as -45 and pi
    // as 180.
    gyroscope->getSimulatedAttitude().set(M_PI / 2, -M_PI / 4, M_PI);
    runFrames(120);
    // Frames 4 to 123 have run, and the even ones from 4 to 122 make 60 readings. The gyroscope
    // has one more, from frame 2, hence the i + 1 in its index below. The sizes are asserted
    // because the loop indexes both lists.
    ASSERT_EQ(60u, accelerometerRecorder->frames.size());
    ASSERT_EQ(61u, gyroscopeRecorder->frames.size());
    for (std::size_t i = 0; i < 60; ++i) {
        EXPECT_EQ(static_cast<int>(4 + 2 * i), accelerometerRecorder->frames[i]);
        EXPECT_EQ(static_cast<int>(4 + 2 * i), gyroscopeRecorder->frames[i + 1]);
    }
    EXPECT_EQ((std::vector<double>{0.5, -1, 0.25}), accelerometerRecorder->last);
    // Attitude angles in degrees, not rotation rates.
    EXPECT_DOUBLE_EQ(90.0, gyroscopeRecorder->last[0]);
    EXPECT_DOUBLE_EQ(-45.0, gyroscopeRecorder->last[1]);
    EXPECT_DOUBLE_EQ(180.0, gyroscopeRecorder->last[2]);

    // Stopped: nothing more.
    accelerometer->stop();
    gyroscope->stop();
    runFrames(10);
    EXPECT_EQ(60u, accelerometerRecorder->frames.size());
    EXPECT_EQ(61u, gyroscopeRecorder->frames.size());
}

TEST_F(SimulatedMotionTest, AShortIntervalGivesTheGyroscopeOneEventPerFrame) {
    accelerometer->getSimulatedSensor().setSample(0, 0, -1);
    // An interval of 1 ms passes about 16 times within a frame of 16.7 ms, yet the missed readings
    // are not made up for: six frames give six readings.
    accelerometer->setUpdateInterval(0.001f);
    gyroscope->setUpdateInterval(0.001f);
    accelerometer->start();
    gyroscope->start();
    runFrames(6);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6}), gyroscopeRecorder->frames);
    // The accelerometer follows its own timer between the frames, at most once a frame on this clock.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6}), accelerometerRecorder->frames);
}

TEST_F(SimulatedMotionTest, ANegativeOrNaNIntervalIsKeptButRunAtTheFramePeriod) {
    accelerometer->getSimulatedSensor().setSample(0, 0, -1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The sensors are started anew for each interval and the lists are cleared, so each round
    // counts only its own four frames.
    for (const float interval : {-1.0f, nan}) {
        accelerometerRecorder->frames.clear();
        gyroscopeRecorder->frames.clear();
        accelerometer->setUpdateInterval(interval);
        gyroscope->setUpdateInterval(interval);
        accelerometer->start();
        gyroscope->start();
        runFrames(4);
        accelerometer->stop();
        gyroscope->stop();
        EXPECT_EQ(4u, accelerometerRecorder->frames.size()) << interval;
        EXPECT_EQ(4u, gyroscopeRecorder->frames.size()) << interval;
        // NaN is unequal even to itself, so the kept value has to be checked with isnan.
        if (std::isnan(interval)) {
            EXPECT_TRUE(std::isnan(accelerometer->getUpdateInterval()));
            EXPECT_TRUE(std::isnan(gyroscope->getUpdateInterval()));
        } else {
            EXPECT_EQ(interval, accelerometer->getUpdateInterval());
            EXPECT_EQ(interval, gyroscope->getUpdateInterval());
        }
    }
}

TEST_F(SimulatedMotionTest, ZeroBecomesTheFramePeriodStoredBackAndAChangeTakesEffectWhileRunning) {
    application->setFrameInterval(1.0f / 60.0f);
    accelerometer->getSimulatedSensor().setSample(1, 0, 0);
    accelerometer->setUpdateInterval(0.0f);
    gyroscope->setUpdateInterval(0.0f);
    accelerometer->start();
    gyroscope->start();
    // Starting has replaced the zero, unlike a negative interval, which stays. The comparison is
    // exact: the getter must return the very float given to the application.
    EXPECT_EQ(1.0f / 60.0f, accelerometer->getUpdateInterval());
    EXPECT_EQ(1.0f / 60.0f, gyroscope->getUpdateInterval());
    runFrames(2);
    EXPECT_EQ((std::vector<int>{1, 2}), accelerometerRecorder->frames);
    EXPECT_EQ((std::vector<int>{1, 2}), gyroscopeRecorder->frames);

    accelerometer->setUpdateInterval(0.1f);
    gyroscope->setUpdateInterval(0.1f);
    // The new 0.1 s is six frames long and counts from the last reading at frame 2: 2 + 6 = 8,
    // then 8 + 6 = 14, the last frame run here.
    runFrames(12);
    EXPECT_EQ((std::vector<int>{1, 2, 8, 14}), accelerometerRecorder->frames);
    EXPECT_EQ((std::vector<int>{1, 2, 8, 14}), gyroscopeRecorder->frames);
}

} // namespace
