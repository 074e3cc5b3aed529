#include "com/tessarine/core/input/Input.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::input::Input)

namespace com {
namespace tessarine {
namespace core {
namespace input {

Input::Input() = default;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
