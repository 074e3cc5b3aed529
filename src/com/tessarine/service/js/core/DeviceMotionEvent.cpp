/*
 * Defines the one shared instance of the "DeviceMotionEvent" placeholder class; JSClass and
 * destroySharedInstance pass the same static pointer to inherited helpers, which make and delete
 * it.
 */
#include "com/tessarine/service/js/core/DeviceMotionEvent.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

DeviceMotionEvent* DeviceMotionEvent::sharedInstance = nullptr;

DeviceMotionEvent::DeviceMotionEvent() : JSPlaceholderClass("DeviceMotionEvent") {
}

DeviceMotionEvent* DeviceMotionEvent::JSClass() {
    return getSharedInstance(sharedInstance);
}

void DeviceMotionEvent::destroySharedInstance() {
    deleteSharedInstance(sharedInstance);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
