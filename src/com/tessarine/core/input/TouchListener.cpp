#include "com/tessarine/core/input/TouchListener.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::input::TouchListener);

namespace com {
namespace tessarine {
namespace core {
namespace input {

TouchListener::~TouchListener() = default;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
