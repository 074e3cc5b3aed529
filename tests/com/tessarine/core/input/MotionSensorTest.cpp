/*
 * Runs one set of tests over two sensor classes through gtest's typed tests. Each names struct
 * maps common calls (add, remove, removeAll, notify) onto one sensor's own methods, and the
 * fixture, instantiated once per struct, holds the sensor and a log. Recording listeners append a
 * line to that log for each event they receive, so the order and number of deliveries can be
 * compared as plain strings. One test covers registration and delivery, the other the running
 * state and the update interval.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "ios/com/tessarine/core/input/IOSAccelerometer.h"
#include "ios/com/tessarine/core/input/IOSGyroscope.h"
#include "support/ExceptionAssertions.h"
#include "support/TestApplication.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::input;

namespace {

// The accelerometer and the gyroscope are one design under two sets of names: the tests run on both.
struct AccelerometerNames {
    typedef ios::com::tessarine::core::input::IOSAccelerometer Sensor;
    typedef AccelerometerListener Listener;
    typedef AccelerometerEvent SensorEvent;
    static void add(Sensor& sensor, const std::shared_ptr<Listener>& listener) {
        sensor.addAccelerometerListener(listener);
    }
    static void remove(Sensor& sensor, const std::shared_ptr<Listener>& listener) {
        sensor.removeAccelerometerListener(listener);
    }
    static void removeAll(Sensor& sensor) { sensor.removeAllAccelerometerListeners(); }
    static void notify(Sensor& sensor, const std::shared_ptr<SensorEvent>& event) {
        sensor.notifyAccelerometerListeners(event);
    }
    // The lifecycle test looks for this word in the text of the exception that stop throws, so it
    // must match the sensor's own wording.
    static const char* name() { return "accelerometer"; }
};

struct GyroscopeNames {
    typedef ios::com::tessarine::core::input::IOSGyroscope Sensor;
    typedef GyroscopeListener Listener;
    typedef GyroscopeEvent SensorEvent;
    static void add(Sensor& sensor, const std::shared_ptr<Listener>& listener) { sensor.addGyroscopeListener(listener); }
    static void remove(Sensor& sensor, const std::shared_ptr<Listener>& listener) {
        sensor.removeGyroscopeListener(listener);
    }
    static void removeAll(Sensor& sensor) { sensor.removeAllGyroscopeListeners(); }
    static void notify(Sensor& sensor, const std::shared_ptr<SensorEvent>& event) {
        sensor.notifyGyroscopeListeners(event);
    }
    static const char* name() { return "gyroscope"; }
};

// Has the callbacks of both listener interfaces, so one template serves both sensors. For either
// instantiation one of the two is not part of the base, which is why neither can be marked
// override.
template <typename Names> class RecordingListener : public Names::Listener {
public:
    RecordingListener(std::vector<std::string>& log, const std::string& name) : log(log), name(name) {}

    void changed(const std::shared_ptr<typename Names::SensorEvent>& event) {
        // The casts drop fractions, so readings should be whole numbers: listener "first" turns
        // the reading 1, 2, 3 into "first 1,2,3".
        log.push_back(name + " " + std::to_string(static_cast<int>(event->getX())) + "," +
                      std::to_string(static_cast<int>(event->getY())) + "," +
                      std::to_string(static_cast<int>(event->getZ())));
        // Runs after the entry is logged and while the sensor is still notifying, which lets a
        // test change the listeners in mid-delivery.
        if (whenTold) {
            whenTold();
        }
    }
    void accelerometerChanged(const SPAccelerometerEvent& event) { changedAs(event); }
    void gyroscopeChanged(const SPGyroscopeEvent& event) { changedAs(event); }
    SPClass getClass() const override { return Names::Listener::classObject; }

    std::function<void()> whenTold;

private:
    // Templated so that both callbacks compile for either sensor. The cast gives null for an event
    // of the other sensor, and changed dereferences it, so only the callback that belongs to Names
    // may be called.
    template <typename E> void changedAs(const std::shared_ptr<E>& event) {
        changed(std::dynamic_pointer_cast<typename Names::SensorEvent>(event));
    }

    // Refers to the fixture's vector: several listeners share it, and their entries show the order
    // in which they were told.
    std::vector<std::string>& log;
    std::string name;
};

template <typename Names> class MotionSensorTest : public ::testing::Test {
protected:
    std::shared_ptr<typename Names::SensorEvent> reading(double x, double y, double z) {
        return std::make_shared<typename Names::SensorEvent>(sensor, x, y, z);
    }

    const std::shared_ptr<typename Names::Sensor> sensor = std::make_shared<typename Names::Sensor>();
    std::vector<std::string> log;
};

typedef ::testing::Types<AccelerometerNames, GyroscopeNames> Sensors;
TYPED_TEST_SUITE(MotionSensorTest, Sensors);

TYPED_TEST(MotionSensorTest, ListenersAreKeptOnceAndToldOverACopy) {
    typedef RecordingListener<TypeParam> Listener;
    typename TypeParam::Sensor& sensor = *this->sensor;
    const auto first = std::make_shared<Listener>(this->log, "first");
    const auto second = std::make_shared<Listener>(this->log, "second");
    TypeParam::add(sensor, first);
    TypeParam::add(sensor, first);
    TypeParam::add(sensor, second);
    // The first removes itself and the second while told: the second is still told this time.
    first->whenTold = [&] {
        TypeParam::remove(sensor, first);
        TypeParam::remove(sensor, second);
    };
    TypeParam::notify(sensor, this->reading(1, 2, 3));
    // Nobody is left to hear this one. The first listener was added twice, so a second
    // registration would show up here as "first 4,5,6".
    TypeParam::notify(sensor, this->reading(4, 5, 6));
    EXPECT_EQ((std::vector<std::string>{"first 1,2,3", "second 1,2,3"}), this->log);

    TypeParam::remove(sensor, first); // absent: ignored
    TypeParam::remove(sensor, nullptr);
    // Gives removeAll something to remove; the log staying at two entries shows that it did.
    TypeParam::add(sensor, second);
    TypeParam::removeAll(sensor);
    TypeParam::notify(sensor, this->reading(7, 8, 9));
    EXPECT_EQ(2u, this->log.size());

    try {
        TypeParam::add(sensor, nullptr);
        ADD_FAILURE() << "took a null listener";
    } catch (const NullPointerException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.what(), "NullPointerException", "The given listener cannot be null.",
                                             "Listener"))
            << e.what();
    }
}

TYPED_TEST(MotionSensorTest, StartsAndStopsOnceEachWithTheIntervalKept) {
    typename TypeParam::Sensor& sensor = *this->sensor;
    EXPECT_EQ(1.0f / 30.0f, sensor.getUpdateInterval());
    EXPECT_FALSE(sensor.isRunning());
    sensor.start();
    EXPECT_TRUE(sensor.isRunning());
    // A refused second start must leave the sensor running, and a refused second stop must leave
    // it stopped.
    EXPECT_THROW(sensor.start(), IllegalStateException);
    EXPECT_TRUE(sensor.isRunning());
    sensor.stop();
    EXPECT_THROW(sensor.stop(), IllegalStateException);
    EXPECT_FALSE(sensor.isRunning());
    // Needs no failure line for a missing exception: the EXPECT_THROW above has already shown that
    // stopping a stopped sensor throws. This round only reads the text.
    try {
        sensor.stop();
    } catch (const IllegalStateException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find(TypeParam::name())) << e.what();
    }

    // An interval of 0 becomes the application's frame interval when the sensor starts.
    testsupport::PublishedApplication application;
    application->setFrameInterval(0.5f);
    sensor.setUpdateInterval(0.0f);
    sensor.start();
    // The substitute is stored, not just used: the getter now returns 0.5 instead of the 0 that
    // was set. A nonzero interval, such as 0.25 below, is left alone.
    EXPECT_EQ(0.5f, sensor.getUpdateInterval());
    sensor.stop();
    sensor.setUpdateInterval(0.25f);
    sensor.start();
    EXPECT_EQ(0.25f, sensor.getUpdateInterval());
}

} // namespace
