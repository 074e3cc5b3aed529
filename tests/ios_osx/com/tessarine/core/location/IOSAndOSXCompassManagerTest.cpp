/*
 * Drives the compass manager through its simulated source and compares what a listener hears with
 * an expected log. A test makes the source available or leaves it absent, starts the manager, and
 * delivers headings by hand. Headings pass from the source through the manager, which keeps the
 * latest one, to the listener, while a start without a compass ends in an error there instead.
 * Deliveries count only between a successful start and the next stop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/location/CompassListener.h"
#include "ios_osx/com/tessarine/core/location/IOSAndOSXCompassManager.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::location;
using ios_osx::com::tessarine::core::location::IOSAndOSXCompassManager;

namespace {

class RecordingCompassListener : public CompassListener {
public:
    explicit RecordingCompassListener(std::vector<std::string>& log) : log(log) {}

    // The last word of the entry shows whether the manager already held this very heading object
    // when it called the listener. "kept" thus fixes an order: store first, then notify, so a
    // listener may ask for the last heading.
    void headingChanged(const SPCompassManager& manager, const SPHeading& heading) override {
        log.push_back("heading " + std::to_string(static_cast<int>(heading->getTrueHeading())) + " " +
                      std::to_string(static_cast<int>(heading->getMagneticHeading())) + " " +
                      std::to_string(static_cast<int>(heading->getHeadingAccuracy())) +
                      (manager->getLastHeading() == heading ? " kept" : " not kept"));
    }
    void headingError(const SPCompassManager&, const SPError& error) override {
        log.push_back("error " + std::to_string(error->getCode()) + " " + error->getMessage());
    }

private:
    std::vector<std::string>& log;
};

class IOSAndOSXCompassManagerTest : public ::testing::Test {
protected:
    // The listener refers to the fixture's log. That member is declared after the manager but
    // already exists here, because SetUp runs once the fixture is fully constructed.
    void SetUp() override { manager->addCompassListener(std::make_shared<RecordingCompassListener>(log)); }

    const std::shared_ptr<IOSAndOSXCompassManager> manager = std::make_shared<IOSAndOSXCompassManager>();
    std::vector<std::string> log;
};

TEST_F(IOSAndOSXCompassManagerTest, WithoutACompassEveryStartReportsItAndNothingRuns) {
    EXPECT_FALSE(manager->isAvailable());
    manager->start();
    manager->start();
    EXPECT_FALSE(manager->isRunning());
    EXPECT_EQ((std::vector<std::string>{"error 0 Compass not available on this device",
                                        "error 0 Compass not available on this device"}),
              log);
    // Nothing was started, so the source reports the heading as undelivered, and neither the last
    // heading nor the log changes.
    EXPECT_FALSE(manager->getSimulatedSource().deliverHeading(10, 12, 5));
    EXPECT_EQ(nullptr, manager->getLastHeading());
    EXPECT_EQ(2u, log.size());
}

TEST_F(IOSAndOSXCompassManagerTest, WithACompassHeadingsArriveOnceAndAreKept) {
    EXPECT_TRUE(manager->isDisplayHeadingCalibration());
    manager->setDisplayHeadingCalibration(false);
    EXPECT_FALSE(manager->isDisplayHeadingCalibration());

    manager->stop(); // stopped: nothing
    EXPECT_FALSE(manager->isRunning());
    manager->getSimulatedSource().setAvailable(true);
    manager->start();
    // If this start registered a second time, the single delivery below could be logged twice.
    manager->start(); // running already: one start
    EXPECT_TRUE(manager->isRunning());
    EXPECT_EQ(nullptr, manager->getLastHeading());
    EXPECT_TRUE(manager->getSimulatedSource().deliverHeading(10, 12, 5));
    EXPECT_EQ((std::vector<std::string>{"heading 10 12 5 kept"}), log);
    ASSERT_NE(nullptr, manager->getLastHeading());
    EXPECT_EQ(12, manager->getLastHeading()->getMagneticHeading());
    EXPECT_NE(nullptr, manager->getLastHeading()->getTimestamp());

    manager->stop();
    EXPECT_FALSE(manager->isRunning());
    // Stopping cuts off delivery but does not forget: the last heading stays at 10 and does not
    // become 20.
    EXPECT_FALSE(manager->getSimulatedSource().deliverHeading(20, 22, 5));
    EXPECT_EQ(10, manager->getLastHeading()->getTrueHeading());
    EXPECT_THROW(manager->addCompassListener(nullptr), NullPointerException);
}

} // namespace
