#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSGEOLOCATION_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSGEOLOCATION_H

#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSGeolocation
 The binding class "Geolocation", a Node class whose one object,
 navigator.geolocation, holds a Geolocation node. Functions:
 getCurrentPosition(success, error), watchPosition(success, error) (always
 2) and clearWatch(id) (its argument is ignored); options are ignored, and
 fewer than two callbacks only log a WARNING. No constructor is exported.

 Main thread only.
*/
class JSGeolocation : public JSBindingClass<JSGeolocation> {
public:
    /*! Makes the class, with the Node class as its parent. */
    void init() override;

    /*! A new object on a new Geolocation node, registered with the application's location manager. */
    JSObjectRef makeObject(JSContextRef ctx) override;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
