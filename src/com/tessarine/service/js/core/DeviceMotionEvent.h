#ifndef COM_TESSARINE_SERVICE_JS_CORE_DEVICEMOTIONEVENT_H
#define COM_TESSARINE_SERVICE_JS_CORE_DEVICEMOTIONEVENT_H

#include "com/tessarine/service/js/core/JSPlaceholderClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class DeviceMotionEvent
 The class "DeviceMotionEvent", there for the feature tests of games: its
 global constructor only raises "Illegal constructor". No object of it is
 ever made; "devicemotion" events carry a plain object (Window). Main thread only.
*/
class DeviceMotionEvent : public JSPlaceholderClass {
public:
    /*! The singleton, made on first call. */
    static DeviceMotionEvent* JSClass();

    void destroySharedInstance() override;

private:
    friend class JSAbstractObject;

    DeviceMotionEvent();

    static DeviceMotionEvent* sharedInstance;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
