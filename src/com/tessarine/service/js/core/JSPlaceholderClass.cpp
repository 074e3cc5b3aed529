#include "com/tessarine/service/js/core/JSPlaceholderClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

const char deviceOrientationEventName[] = "DeviceOrientationEvent";
const char deviceMotionEventName[] = "DeviceMotionEvent";

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
