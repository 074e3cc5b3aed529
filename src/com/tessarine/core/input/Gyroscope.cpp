#include "com/tessarine/core/input/Gyroscope.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::input::Gyroscope);

namespace com {
namespace tessarine {
namespace core {
namespace input {

Gyroscope::~Gyroscope() = default;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
