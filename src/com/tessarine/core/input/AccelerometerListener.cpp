#include "com/tessarine/core/input/AccelerometerListener.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::input::AccelerometerListener);

namespace com {
namespace tessarine {
namespace core {
namespace input {

AccelerometerListener::~AccelerometerListener() = default;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
