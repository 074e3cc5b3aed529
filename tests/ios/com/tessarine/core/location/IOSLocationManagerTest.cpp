/*
 * Tests the iOS location manager with a simulated source: the tests push fixes and errors into the
 * source and look at what the manager keeps and what its listeners hear. The manager has two
 * separate flags, initialized and running, and wants its calls in the order init, start, stop,
 * end; a call out of turn throws. While it runs, a fix is turned into a location, kept as the last
 * one and passed to the listeners. Their notifications end up as text in the fixture's log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "ios/com/tessarine/core/location/IOSLocationManager.h"
#include "support/LogAssertions.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::location;
using ios::com::tessarine::core::location::IOSLocationManager;
using Fix = platform::SimulatedLocationSource::Fix;

namespace {

// Writes notifications under its own name into a log that several listeners share, so one vector
// shows who was told and in which order. Latitudes are cut to whole numbers, as in "first 40"; an
// error reads like "second error 2 no satellites".
class RecordingLocationListener : public LocationListener {
public:
    RecordingLocationListener(std::vector<std::string>& log, const std::string& name) : log(log), name(name) {}

    void locationChanged(const SPLocationManager&, const SPLocation& location) override {
        log.push_back(name + " " + std::to_string(static_cast<int>(location->getLatitude())));
        // The hook runs after the line is logged, so a listener that removes itself or throws in
        // it has already left its trace.
        if (whenTold) {
            whenTold();
        }
    }
    void locationError(const SPLocationManager&, const SPError& error) override {
        log.push_back(name + " error " + std::to_string(error->getCode()) + " " + error->getMessage());
    }
    SPClass getClass() const override { return LocationListener::classObject; }

    std::function<void()> whenTold;

private:
    std::vector<std::string>& log;
    std::string name;
};

// Fixes altitude, speed and time at 650, 1.5 and 1400000000.75, so a test names only the
// coordinates and, where they matter, the two accuracies.
Fix fixAt(double latitude, double longitude, double horizontal = 10, double vertical = 20) {
    return Fix{latitude, longitude, 650.0, 1.5, horizontal, vertical, 1400000000.75};
}

class IOSLocationManagerTest : public ::testing::Test {
protected:
    void startManager() {
        manager->init();
        manager->start();
    }

    const std::shared_ptr<IOSLocationManager> manager = std::make_shared<IOSLocationManager>();
    std::vector<std::string> log;
};

TEST_F(IOSLocationManagerTest, CallsOutOfOrderThrowTheirTextsAndChangeNothing) {
    // One row per misuse: prepare brings a new manager into some state, call is the single step
    // that must throw, and text is looked for anywhere in the exception's message.
    struct Case {
        const char* what;
        std::function<void(IOSLocationManager&)> prepare;
        std::function<void(IOSLocationManager&)> call;
        const char* text;
    };
    const auto none = [](IOSLocationManager&) {};
    const auto initOnly = [](IOSLocationManager& m) { m.init(); };
    const auto started = [](IOSLocationManager& m) {
        m.init();
        m.start();
    };
    const std::vector<Case> cases = {
        {"start before init", none, [](IOSLocationManager& m) { m.start(); },
         "The location manager has not been initialized yet"},
        {"stop before init", none, [](IOSLocationManager& m) { m.stop(); },
         "The location manager has not been initialized yet"},
        {"end before init", none, [](IOSLocationManager& m) { m.end(); },
         "Trying to finalize a non initialized LocationManager instance."},
        {"init twice", initOnly, [](IOSLocationManager& m) { m.init(); },
         "Trying to initialize an already initialized LocationManager instance."},
        {"start twice", started, [](IOSLocationManager& m) { m.start(); },
         "Trying to start an already started location manager"},
        {"stop twice", initOnly, [](IOSLocationManager& m) { m.stop(); },
         "Trying to stop a non running location manager"},
    };
    for (const Case& c : cases) {
        // Each case needs a manager of its own, since the state left by one case would decide
        // which calls the next may make.
        IOSLocationManager m;
        c.prepare(m);
        // The flags are read between prepare and call, so the checks compare with the prepared
        // state: true and true for "start twice", true and false for "stop twice".
        const bool initialized = m.isInitialized();
        const bool running = m.isRunning();
        try {
            c.call(m);
            // This records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": nothing thrown";
        } catch (const IllegalStateException& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.text)) << c.what << ": " << e.what();
        }
        EXPECT_EQ(initialized, m.isInitialized()) << c.what;
        EXPECT_EQ(running, m.isRunning()) << c.what;
    }
}

TEST_F(IOSLocationManagerTest, EndLeavesRunningAsItWasButStopsTheFixes) {
    startManager();
    manager->addLocationListener(std::make_shared<RecordingLocationListener>(log, "l"));
    manager->end();
    EXPECT_FALSE(manager->isInitialized());
    // Ending clears only the initialized flag. Code that asks isRunning afterwards still gets
    // true, although the source takes no more fixes and the listener hears nothing.
    EXPECT_TRUE(manager->isRunning());
    EXPECT_FALSE(manager->getSimulatedSource().deliverFix(fixAt(1, 2)));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(LocationManager::AUTHORIZATION_AUTHORIZED, manager->getAuthorizationStatus());
    // Checked as a plain number too, so renumbering the constants would fail here even where the
    // named comparison passes.
    EXPECT_EQ(2, manager->getAuthorizationStatus());
}

TEST_F(IOSLocationManagerTest, AFixBecomesALocationLongitudeFirstWithItsAccuracy) {
    manager->init();
    // Before the first accepted fix there is no last location, so a caller has to expect null.
    EXPECT_EQ(nullptr, manager->getLastLocation());
    // Stopped: the fix is dropped, and nothing is kept.
    EXPECT_FALSE(manager->getSimulatedSource().deliverFix(fixAt(40, -3)));
    EXPECT_EQ(nullptr, manager->getLastLocation());
    manager->start();

    struct Case {
        double horizontal, vertical, accuracy;
    };
    // Not the mean: horizontal plus half the vertical, an unmeasured (negative) vertical included.
    for (const Case& c : {Case{10, 20, 20}, Case{10, -1, 9.5}, Case{-1, -1, -1.5}}) {
        ASSERT_TRUE(manager->getSimulatedSource().deliverFix(fixAt(40, -3, c.horizontal, c.vertical)));
        const SPLocation location = manager->getLastLocation();
        ASSERT_NE(nullptr, location);
        EXPECT_EQ(c.accuracy, location->getAccuracy()) << c.horizontal << " " << c.vertical;
    }
    const SPLocation location = manager->getLastLocation();
    // Longitude and latitude have different values, so a swap on the way from the fix to the
    // location would show.
    EXPECT_EQ(-3, location->getLongitude());
    EXPECT_EQ(40, location->getLatitude());
    EXPECT_EQ(650, location->getAltitude());
    EXPECT_EQ(1.5, location->getSpeed());
    // The fix carries 1400000000.75, and the fraction does not show in the seconds.
    EXPECT_EQ(1400000000, location->getTimestamp()->getSecondsSince1970());
}

TEST_F(IOSLocationManagerTest, ListenersAreToldOnceEachAndAThrowingOneCostsTheOthersNothing) {
    startManager();
    const auto first = std::make_shared<RecordingLocationListener>(log, "first");
    const auto second = std::make_shared<RecordingLocationListener>(log, "second");
    const auto third = std::make_shared<RecordingLocationListener>(log, "third");
    manager->addLocationListener(first);
    // Added twice on purpose: "first 40" appears once in the log below, so a repeated registration
    // does not double the notifications.
    manager->addLocationListener(first);
    manager->addLocationListener(second);
    manager->addLocationListener(third);
    // The first removes itself while told and the second throws: the second and the third are still told.
    first->whenTold = [&] { manager->removeLocationListener(first); };
    second->whenTold = [] { throw std::runtime_error("listener broke"); };

    ::testing::internal::CaptureStdout();
    manager->getSimulatedSource().deliverFix(fixAt(40, -3));
    // The second fix shows what lasts: the first listener is gone, while the second is told again
    // although it threw at the fix before.
    manager->getSimulatedSource().deliverFix(fixAt(41, -3));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ((std::vector<std::string>{"first 40", "second 40", "third 40", "second 41", "third 41"}), log);
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "A location listener failed: listener broke"));

    log.clear();
    // An error goes to the listeners still registered, and it does not stop the manager.
    manager->getSimulatedSource().deliverError(2, "no satellites");
    EXPECT_EQ((std::vector<std::string>{"second error 2 no satellites", "third error 2 no satellites"}), log);
    EXPECT_TRUE(manager->isRunning());

    manager->removeAllLocationListeners();
    log.clear();
    manager->getSimulatedSource().deliverFix(fixAt(42, -3));
    EXPECT_TRUE(log.empty());
    // A null listener is turned away when it is added, not at the next fix.
    try {
        manager->addLocationListener(nullptr);
        ADD_FAILURE() << "took a null listener";
    } catch (const NullPointerException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("The given location listener cannot be null."));
    }
    manager->stop();
    manager->end();
}

} // namespace
