#include "ios/com/tessarine/core/input/IOSAccelerometer.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::input::IOSAccelerometer)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace input {

IOSAccelerometer::IOSAccelerometer() = default;

IOSAccelerometer::~IOSAccelerometer() = default;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
