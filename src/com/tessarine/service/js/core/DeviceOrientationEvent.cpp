/*
 * Gives the "DeviceOrientationEvent" placeholder class a static instance pointer of its own, which
 * JSClass and destroySharedInstance hand to the inherited helpers that make and delete the
 * instance.
 */
#include "com/tessarine/service/js/core/DeviceOrientationEvent.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

DeviceOrientationEvent* DeviceOrientationEvent::sharedInstance = nullptr;

DeviceOrientationEvent::DeviceOrientationEvent() : JSPlaceholderClass("DeviceOrientationEvent") {
}

DeviceOrientationEvent* DeviceOrientationEvent::JSClass() {
    return getSharedInstance(sharedInstance);
}

void DeviceOrientationEvent::destroySharedInstance() {
    deleteSharedInstance(sharedInstance);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
