#ifndef COM_TESSARINE_SERVICE_JS_CORE_WINDOW_H
#define COM_TESSARINE_SERVICE_JS_CORE_WINDOW_H

#include <memory>
#include <string>

#include "com/tessarine/core/input/AccelerometerListener.h"
#include "com/tessarine/core/input/GyroscopeListener.h"
#include "com/tessarine/service/js/JSProtectedObject.h"
#include "com/tessarine/service/js/WebKitNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

class Window;
typedef std::shared_ptr<Window> SPWindow;

/*!
 @class Window
 The native window: the root of the page's node tree, of tag "window",
 whose wrapper is the global object. The document is its child.

 The window also turns the application's gyroscope and accelerometer
 samples into "deviceorientation" and "devicemotion" events, and starts
 and stops those sensors as scripts listen and stop listening (the start
 and stop rules below). Every "deviceorientation" event carries the same
 plain object ("alpha", "beta", "gamma", "absolute"); every "devicemotion"
 event the same plain object whose "acceleration" and
 "accelerationIncludingGravity" are the last accelerometer sample ("x",
 "y", "z"), whose "rotationRate" is the orientation object and whose
 "interval" is 0. The three objects are made on the first sample, once the
 global context is published, and live until the window ends.

 A missing sensor or a sensor that refuses to start or stop is logged; no
 rule throws. Main thread only.
*/
class Window : public WebKitNode,
               public com::tessarine::core::input::GyroscopeListener,
               public com::tessarine::core::input::AccelerometerListener {
    QPLX_CLASS_OBJECT
public:
    /*! The window of the global object being made in ctx, which becomes its wrapper. */
    explicit Window(JSContextRef ctx);
    ~Window() override;

    /*!
     True for "error", "load", "resize", "orientationchange", "activate",
     "suspend", "deviceorientation" and "devicemotion", and for the types
     every node supports.
    */
    bool isEventSupported(const std::string& type) override;

    /*!
     Leaves both sensors (all their listeners go, not only the window),
     stops each that runs, drops the three sensor objects, then ends as
     every node does.
    */
    void end() override;

    /*! A gyroscope sample: the orientation object is written and dispatched, then the motion dispatch. */
    void gyroscopeChanged(const com::tessarine::core::input::SPGyroscopeEvent& event) override;

    /*! An accelerometer sample: the acceleration object is written, then the motion dispatch. */
    void accelerometerChanged(const com::tessarine::core::input::SPAccelerometerEvent& event) override;

    /*!
     The start rules after a listener of type was added: for "deviceorientation"
     and "devicemotion" alike, the gyroscope starts when "deviceorientation"
     has listeners, and both sensors start when "devicemotion" has. Other
     types do nothing.
    */
    void sensorListenerAdded(const std::string& type);

    /*!
     The rules after the on<type> handler of "deviceorientation" or
     "devicemotion" was assigned: with cleared (null or undefined) the stop
     rule of the type; otherwise, whatever the value, the gyroscope starts,
     and for "devicemotion" the accelerometer too.
    */
    void sensorHandlerAssigned(const std::string& type, bool cleared);

    /*!
     The stop rule of type, after one of its listeners went: a sensor stops
     once neither of the two types that need it has listeners. Other types
     do nothing.
    */
    void sensorListenerRemoved(const std::string& type);

private:
    static const char* const orientationType;
    static const char* const motionType;

    void startGyroscope();
    void startAccelerometer();
    void stopGyroscope();
    void stopAccelerometer();
    // Makes the three sensor objects when they are missing; false when no global context can hold them.
    bool ensureSensorObjects();
    void dispatchMotion();

    SPJSProtectedObject deviceOrientationEvent;
    SPJSProtectedObject deviceMotionEvent;
    SPJSProtectedObject accelerationObject;
    bool hasGyroscopeSample;
    bool hasAccelerometerSample;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
