#include "com/tessarine/core/input/Accelerometer.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::input::Accelerometer);

namespace com {
namespace tessarine {
namespace core {
namespace input {

Accelerometer::~Accelerometer() = default;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
