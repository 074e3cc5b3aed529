/*
 * Turns gyroscope and accelerometer samples into script events on the global object, and runs the
 * sensors only as listeners call for them. The sensorListener and sensorHandler methods decide
 * from the event type and the listener counts, then call the start and stop methods, which
 * register the window with the application's sensors. Samples come back through gyroscopeChanged
 * and accelerometerChanged, which write into script objects reused from event to event. Two flags
 * pair the samples, so a motion event needs a fresh one from each sensor. end leaves the sensors
 * before the node itself ends.
 */
#include "com/tessarine/service/js/core/Window.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/input/Accelerometer.h"
#include "com/tessarine/core/input/AccelerometerEvent.h"
#include "com/tessarine/core/input/Gyroscope.h"
#include "com/tessarine/core/input/GyroscopeEvent.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::js::core::Window)

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::input::SPAccelerometer;
using com::tessarine::core::input::SPGyroscope;
using utils::JSUtilities;

namespace {

// The types the window adds to those of a plain node. A type missing here is still supported if
// WebKitNode knows it.
const char* const windowEvents[] = {
    "error", "load", "resize", "orientationchange", "activate", "suspend", "deviceorientation", "devicemotion"};

// Looked up afresh at each use and empty without an application or a sensor, so callers test it
// first.
SPGyroscope gyroscope() {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    return application ? application->getGyroscope() : SPGyroscope();
}

SPAccelerometer accelerometer() {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    return application ? application->getAccelerometer() : SPAccelerometer();
}

void setNumber(JSContextRef ctx, const SPJSProtectedObject& object, const char* name, double value) {
    JSUtilities::setPropertyAsValue(ctx, object->getObject(), name, JSValueMakeNumber(ctx, value), false);
}

// A sensor that refuses is the platform's trouble: the page goes on without its events.
template <typename Action> void onSensor(const char* what, Action action) {
    // The text in what completes the logged sentence, as in "could not stop the gyroscope". Only
    // exceptions derived from std::exception end here; others pass through.
    try {
        action();
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "The window could not %s: %s", what, failure.what());
    }
}

} // namespace

const char* const Window::orientationType = "deviceorientation";
const char* const Window::motionType = "devicemotion";

Window::Window(JSContextRef ctx) : WebKitNode("window"), hasGyroscopeSample(false), hasAccelerometerSample(false) {
    // Made while the engine makes the global object: the context is not published yet.
    context = ctx;
    // The script context records the global object as scripts see it once the context is made.
    setJSObject(JSContextGetGlobalObject(ctx));
}

Window::~Window() = default;

bool Window::isEventSupported(const std::string& type) {
    return std::find(std::begin(windowEvents), std::end(windowEvents), type) != std::end(windowEvents) ||
           WebKitNode::isEventSupported(type);
}

void Window::end() {
    // Each sensor has its own guarded step, so a gyroscope that throws does not keep the
    // accelerometer running or the script objects held.
    if (const SPGyroscope sensor = gyroscope()) {
        onSensor("leave the gyroscope", [&sensor] {
            // The listeners go before the stop, so a sample that comes while the sensor stops no
            // longer reaches the window.
            sensor->removeAllGyroscopeListeners();
            if (sensor->isRunning()) {
                sensor->stop();
            }
        });
    }
    if (const SPAccelerometer sensor = accelerometer()) {
        onSensor("leave the accelerometer", [&sensor] {
            sensor->removeAllAccelerometerListeners();
            if (sensor->isRunning()) {
                sensor->stop();
            }
        });
    }
    // Lets go of the script objects while the node is still whole; the base class ends last.
    deviceOrientationEvent.reset();
    accelerationObject.reset();
    deviceMotionEvent.reset();
    WebKitNode::end();
}

void Window::gyroscopeChanged(const com::tessarine::core::input::SPGyroscopeEvent& event) {
    if (!event || !ensureSensorObjects()) {
        return;
    }
    const JSContextRef ctx = WebKitContext::getInstance()->getGlobalContext();
    // The axes change order: a sample of x 1, y 2, z 3 gives alpha 3, beta 1 and gamma 2. The
    // motion event's "rotationRate" is this same object, so these writes update it too.
    setNumber(ctx, deviceOrientationEvent, "alpha", event->getZ());
    setNumber(ctx, deviceOrientationEvent, "beta", event->getX());
    setNumber(ctx, deviceOrientationEvent, "gamma", event->getY());
    JSUtilities::setPropertyAsBool(ctx, deviceOrientationEvent->getObject(), "absolute", true, false);
    dispatchEventWithObject(orientationType, deviceOrientationEvent->getObject());
    // Set after the orientation event, so listeners of "deviceorientation" hear a sample before
    // those of "devicemotion".
    hasGyroscopeSample = true;
    dispatchMotion();
}

void Window::accelerometerChanged(const com::tessarine::core::input::SPAccelerometerEvent& event) {
    if (!event || !ensureSensorObjects()) {
        return;
    }
    const JSContextRef ctx = WebKitContext::getInstance()->getGlobalContext();
    // An accelerometer sample has no event of its own: it is stored here and goes out with the
    // next motion event.
    setNumber(ctx, accelerationObject, "x", event->getX());
    setNumber(ctx, accelerationObject, "y", event->getY());
    setNumber(ctx, accelerationObject, "z", event->getZ());
    hasAccelerometerSample = true;
    dispatchMotion();
}

void Window::sensorListenerAdded(const std::string& type) {
    if (type != orientationType && type != motionType) {
        return;
    }
    // Both counts are read whichever of the two types was added. With listeners for both, the
    // gyroscope is asked to start twice, and the second request finds it running.
    if (getEventListenerCount(orientationType) > 0) {
        startGyroscope();
    }
    if (getEventListenerCount(motionType) > 0) {
        startGyroscope();
        startAccelerometer();
    }
}

void Window::sensorHandlerAssigned(const std::string& type, bool cleared) {
    if (type != orientationType && type != motionType) {
        return;
    }
    // Clearing a handler does not stop a sensor by itself: the stop rule still looks at the
    // listener counts, so other listeners keep their events.
    if (cleared) {
        sensorListenerRemoved(type);
        return;
    }
    // No count is read on this path: the assignment alone starts the sensors.
    startGyroscope();
    if (type == motionType) {
        startAccelerometer();
    }
}

void Window::sensorListenerRemoved(const std::string& type) {
    const bool motionHeard = getEventListenerCount(motionType) > 0;
    const bool orientationHeard = getEventListenerCount(orientationType) > 0;
    // Orientation events need the gyroscope alone, motion events need both sensors. So the
    // gyroscope must outlast the last orientation listener while motion is still heard.
    if (type == orientationType && !orientationHeard && !motionHeard) {
        stopGyroscope();
    } else if (type == motionType && !motionHeard) {
        // If the last motion listener goes while one orientation listener stays, the accelerometer
        // stops and the gyroscope runs on.
        if (!orientationHeard) {
            stopGyroscope();
        }
        stopAccelerometer();
    }
}

void Window::startGyroscope() {
    const SPGyroscope sensor = gyroscope();
    if (!sensor) {
        QPLX_LOG_WARNING_MODULE("JS", "No gyroscope: the window sends no %s events", orientationType);
        return;
    }
    onSensor("start the gyroscope", [this, &sensor] {
        // Makes repeated starts harmless: a second call neither registers the window again nor
        // restarts the sensor.
        if (!sensor->isRunning()) {
            // Registered before the start, so the first sample already finds its listener.
            sensor->addGyroscopeListener(getSPThis<com::tessarine::core::input::GyroscopeListener>());
            sensor->start();
        }
    });
}

void Window::startAccelerometer() {
    const SPAccelerometer sensor = accelerometer();
    if (!sensor) {
        QPLX_LOG_WARNING_MODULE("JS", "No accelerometer: the window sends no %s events", motionType);
        return;
    }
    onSensor("start the accelerometer", [this, &sensor] {
        if (!sensor->isRunning()) {
            // As with the gyroscope, the listener is in place before samples can come.
            sensor->addAccelerometerListener(getSPThis<com::tessarine::core::input::AccelerometerListener>());
            sensor->start();
        }
    });
}

void Window::stopGyroscope() {
    const SPGyroscope sensor = gyroscope();
    if (!sensor) {
        return;
    }
    onSensor("stop the gyroscope", [this, &sensor] {
        if (sensor->isRunning()) {
            // If the stop throws, the listener stays registered along with a sensor that may still
            // run, so a later start that finds it running has nothing to add.
            sensor->stop();
            sensor->removeGyroscopeListener(getSPThis<com::tessarine::core::input::GyroscopeListener>());
        }
    });
}

void Window::stopAccelerometer() {
    const SPAccelerometer sensor = accelerometer();
    if (!sensor) {
        return;
    }
    onSensor("stop the accelerometer", [this, &sensor] {
        if (sensor->isRunning()) {
            // The same order as for the gyroscope: the listener goes only once the stop has
            // succeeded.
            sensor->stop();
            sensor->removeAccelerometerListener(getSPThis<com::tessarine::core::input::AccelerometerListener>());
        }
    });
}

bool Window::ensureSensorObjects() {
    // One object answers for the three: they are made together below and dropped together in end.
    // One that is no longer alive makes the whole set anew.
    if (deviceOrientationEvent && deviceOrientationEvent->isAlive()) {
        return true;
    }
    const JSContextRef ctx = WebKitContext::getInstance()->getGlobalContext();
    // Without a published context there is nothing to make objects in, and an ended window must
    // not take hold of new ones; the sample is then dropped by the caller.
    if (ctx == nullptr || isEnded()) {
        return false;
    }
    deviceOrientationEvent = std::make_shared<JSProtectedObject>(ctx, JSObjectMake(ctx, nullptr, nullptr));
    accelerationObject = std::make_shared<JSProtectedObject>(ctx, JSObjectMake(ctx, nullptr, nullptr));
    deviceMotionEvent = std::make_shared<JSProtectedObject>(ctx, JSObjectMake(ctx, nullptr, nullptr));
    const JSObjectRef motion = deviceMotionEvent->getObject();
    // Linked by reference, once: later writes of "x", "y" and "z" show in the motion event without
    // linking again. Both acceleration properties name one object, so an x of 0.5 reads the same
    // in each.
    JSUtilities::setPropertyAsObject(ctx, motion, "acceleration", accelerationObject->getObject(), false);
    JSUtilities::setPropertyAsObject(ctx, motion, "accelerationIncludingGravity", accelerationObject->getObject(),
                                     false);
    JSUtilities::setPropertyAsObject(ctx, motion, "rotationRate", deviceOrientationEvent->getObject(), false);
    return true;
}

void Window::dispatchMotion() {
    // Waits for a sample from each sensor since the last motion event. Gyroscope, gyroscope,
    // accelerometer gives one event, with the second gyroscope sample. Without listeners the flags
    // stay set, so a first listener may hear an event on the very next sample.
    if (getEventListenerCount(motionType) < 1 || !hasGyroscopeSample || !hasAccelerometerSample) {
        return;
    }
    // Written again for each event, as the object is shared with scripts and one of them may have
    // changed it.
    setNumber(WebKitContext::getInstance()->getGlobalContext(), deviceMotionEvent, "interval", 0);
    dispatchEventWithObject(motionType, deviceMotionEvent->getObject());
    // Both flags fall together, so neither sample counts towards a second motion event.
    hasGyroscopeSample = false;
    hasAccelerometerSample = false;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
