#include "com/tessarine/core/input/GyroscopeListener.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::input::GyroscopeListener);

namespace com {
namespace tessarine {
namespace core {
namespace input {

GyroscopeListener::~GyroscopeListener() = default;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
