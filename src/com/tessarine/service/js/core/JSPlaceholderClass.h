#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSPLACEHOLDERCLASS_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSPLACEHOLDERCLASS_H

#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSPlaceholderClass
 A class that exists only for the feature tests of games: an empty engine
 class named name whose global constructor of the same name only raises
 "Illegal constructor". No object of such a class is ever made. Main thread only.
*/
template <const char* name> class JSPlaceholderClass : public JSBindingClass<JSPlaceholderClass<name>> {
public:
    /*! Makes the empty class, named as its constructor. */
    void init() override { this->defineClass(name, nullptr, nullptr); }

protected:
    JSPlaceholderClass() : JSPlaceholderClass::JSBindingClass(true) { this->constructorName = name; }
};

extern const char deviceOrientationEventName[];
extern const char deviceMotionEventName[];

/*! "DeviceOrientationEvent": "deviceorientation" events carry a plain object (Window). */
typedef JSPlaceholderClass<deviceOrientationEventName> DeviceOrientationEvent;

/*! "DeviceMotionEvent": "devicemotion" events carry a plain object (Window). */
typedef JSPlaceholderClass<deviceMotionEventName> DeviceMotionEvent;

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
