#ifndef COM_TESSARINE_SERVICE_JS_CORE_DEVICEORIENTATIONEVENT_H
#define COM_TESSARINE_SERVICE_JS_CORE_DEVICEORIENTATIONEVENT_H

#include "com/tessarine/service/js/core/JSPlaceholderClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class DeviceOrientationEvent
 The class "DeviceOrientationEvent", there for the feature tests of games: its
 global constructor only raises "Illegal constructor". No object of it is
 ever made; "deviceorientation" events carry a plain object (Window). Main thread only.
*/
class DeviceOrientationEvent : public JSPlaceholderClass {
public:
    /*! The singleton, made on first call. */
    static DeviceOrientationEvent* JSClass();

    void destroySharedInstance() override;

private:
    friend class JSAbstractObject;

    DeviceOrientationEvent();

    static DeviceOrientationEvent* sharedInstance;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
