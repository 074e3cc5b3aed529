#include "ios/com/tessarine/core/input/IOSGyroscope.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::input::IOSGyroscope)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace input {

IOSGyroscope::IOSGyroscope() = default;

IOSGyroscope::~IOSGyroscope() = default;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
