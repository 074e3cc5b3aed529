#include "com/tessarine/core/input/GestureListener.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::input::GestureListener);

namespace com {
namespace tessarine {
namespace core {
namespace input {

GestureListener::~GestureListener() = default;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
