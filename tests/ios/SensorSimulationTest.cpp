/*
 * Feeds lines of a frame script to simulated sensors and checks what reaches the location manager,
 * the compass and the gyroscope, and what is logged for lines that are dropped or refused. The
 * fixture publishes an application, creates its platform layer and registers the sensor sources
 * with a script. Its run method then loads a text, plays one frame and returns the captured
 * output. Frames go on counting from one run to the next within a test, while the line numbers in
 * messages start again with each text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/location/LocationListener.h"
#include "ios/FrameScript.h"
#include "ios/SensorSimulation.h"
#include "ios/com/tessarine/core/input/IOSAccelerometer.h"
#include "ios/com/tessarine/core/location/IOSLocationManager.h"
#include "support/FullPlatformApplication.h"
#include "support/LogAssertions.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::location;

namespace {

// Writes what it hears as text in order of arrival, so that a whole run can be compared with one
// expected list: a fix as longitude, latitude and seconds, a failure as code and message.
class FixRecorder : public LocationListener {
public:
    void locationChanged(const SPLocationManager&, const SPLocation& location) override {
        log.push_back(std::to_string(location->getLongitude()) + " " + std::to_string(location->getLatitude()) + " " +
                      std::to_string(location->getTimestamp()->getSecondsSince1970()));
    }
    void locationError(const SPLocationManager&, const SPError& error) override {
        log.push_back(std::to_string(error->getCode()) + " " + error->getMessage());
    }
    SPClass getClass() const override { return LocationListener::classObject; }

    std::vector<std::string> log;
};

class SensorSimulationTest : public ::testing::Test {
protected:
    SensorSimulationTest() : application(std::make_shared<testsupport::FullPlatformApplication>()) {
        framework::Application::setInstance(application);
        application->createPlatformLayer();
        // The lambda reads the application through this fixture when it is called, so the script
        // must not be used after the fixture is gone.
        ios::SensorSimulation::addSources(script, [this]() -> framework::SPApplication { return application; });
        // Messages about dropped events are logged at debug level and would be missed at a higher
        // minimum. The level outlives a single test, so the old one is kept for the destructor.
        previousLevel = Logger::getMinimumLevel();
        Logger::setMinimumLevel(Logger::LEVEL_DEBUG);
    }
    ~SensorSimulationTest() override {
        Logger::setMinimumLevel(previousLevel);
        framework::Application::setInstance(nullptr);
    }

    // The number that opens a script line is its frame. The first call in a test plays frame 1 and
    // the second frame 2, so the texts must be numbered to match.
    std::string run(const std::string& text) {
        script.readText("sensors.txt", text);
        ::testing::internal::CaptureStdout();
        script.runFrame(1000);
        return ::testing::internal::GetCapturedStdout();
    }

    // Declared before the script and therefore destroyed after it, since the script's sources
    // reach the application through this member.
    const std::shared_ptr<testsupport::FullPlatformApplication> application;
    ios::FrameScript script;
    int32 previousLevel;
};

TEST_F(SensorSimulationTest, LinesReachTheManagersOnlyWhileTheyRunAndBadNumbersAreRefused) {
    const auto manager = std::dynamic_pointer_cast<ios::com::tessarine::core::location::IOSLocationManager>(
        application->getLocationManager());
    const auto recorder = std::make_shared<FixRecorder>();
    manager->init();
    manager->addLocationListener(recorder);

    // The manager is initialised and has its listener but is not started yet, so both well-formed
    // lines are dropped and the recorder stays empty.
    std::string output = run("1 fix 40 -3 0 0 10 20 1400000000.75\n"
                             "1 locerror 1 denied\n");
    EXPECT_TRUE(recorder->log.empty());
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_DEBUG",
                                    "A fix came while the location manager is stopped; it is dropped."));
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_DEBUG",
                                    "A location failure came while the location manager is stopped; it is dropped."));

    manager->start();
    // Just the fifth and sixth of these seven lines are good. A fix starts with latitude and
    // longitude, has the vertical accuracy as its sixth word and may end with a time.
    output = run("2 fix nan -3 0 0 10 20\n"
                 "2 fix 40 -3 0 0 10 inf\n"
                 "2 fix 40 -3 0 0 10\n"
                 "2 fix 40 -3 0 0 10 20 1e300\n"
                 "2 fix 40 -3 0 0 10 20 1400000000.75\n"
                 "2 locerror 7 the receiver lost its signal\n"
                 "2 locerror x text\n");
    // The recorder puts the longitude first, so 40 -3 in the script reads -3 40 here. The time
    // 1400000000.75 has lost its fraction.
    EXPECT_EQ((std::vector<std::string>{"-3.000000 40.000000 1400000000", "7 the receiver lost its signal"}),
              recorder->log);
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_WARNING",
                                    "sensors.txt line 1: the latitude is no finite number: 'nan'; the line is "
                                    "skipped."));
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_WARNING",
                                    "sensors.txt line 2: the vertical accuracy is no finite number: 'inf'; the line "
                                    "is skipped."));
    EXPECT_NE(std::string::npos, output.find("sensors.txt line 3: expected 6 or 7 words")) << output;
    // 1e300 is a finite number and passes the check that stops nan and inf; a separate range check
    // refuses it.
    EXPECT_NE(std::string::npos, output.find("sensors.txt line 4: the time is out of range")) << output;
    EXPECT_NE(std::string::npos, output.find("sensors.txt line 7: CODE is no whole number")) << output;
    manager->stop();
    manager->end();
}

TEST_F(SensorSimulationTest, CompassAndMotionLinesSetTheirSources) {
    const auto compass = application->getCompassManager();
    // Switching the compass on makes it available but does not start it, so the heading is
    // dropped. The attitude with two numbers is refused and the one with three sets a yaw of 1.
    std::string output = run("1 compass maybe\n"
                             "1 heading 1 2 3\n"
                             "1 compass on\n"
                             "1 accel 1 2 nan\n"
                             "1 attitude 0.5 0.25\n"
                             "1 attitude 0.5 0.25 1\n");
    EXPECT_TRUE(compass->isAvailable());
    EXPECT_NE(std::string::npos, output.find("line 1: expected on or off: 'maybe'")) << output;
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_DEBUG",
                                    "A heading came while the compass is stopped; it is "
                                    "dropped."));
    EXPECT_NE(std::string::npos, output.find("line 4: Z is no finite number: 'nan'")) << output;
    EXPECT_NE(std::string::npos, output.find("line 5: expected 3 words: PITCH ROLL YAW")) << output;
    const auto gyroscope =
        std::dynamic_pointer_cast<ios::com::tessarine::core::input::IOSGyroscope>(application->getGyroscope());
    EXPECT_EQ(1.0, gyroscope->getSimulatedAttitude().getYaw());

    compass->start();
    // Both lines belong to the same frame. The heading arrives before the compass is switched off,
    // and it can still be read afterwards; its second number is the magnetic heading.
    run("2 heading 90 92 5\n"
        "2 compass off\n");
    ASSERT_NE(nullptr, compass->getLastHeading());
    EXPECT_EQ(92, compass->getLastHeading()->getMagneticHeading());
    EXPECT_FALSE(compass->isAvailable());
    compass->stop();
}

} // namespace
