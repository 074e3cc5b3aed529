#include "com/tessarine/service/js/core/DeviceOrientationEvent.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

DeviceOrientationEvent* DeviceOrientationEvent::sharedInstance = nullptr;

DeviceOrientationEvent::DeviceOrientationEvent() : JSAbstractObject(true) {
    constructorName = "DeviceOrientationEvent";
}

DeviceOrientationEvent* DeviceOrientationEvent::JSClass() {
    return getSharedInstance(sharedInstance);
}

void DeviceOrientationEvent::init() {
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = "DeviceOrientationEvent";
    classRef = createClass(definition);
}

void DeviceOrientationEvent::destroySharedInstance() {
    deleteSharedInstance(sharedInstance);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
