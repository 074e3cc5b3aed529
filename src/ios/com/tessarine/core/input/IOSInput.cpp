#include "ios/com/tessarine/core/input/IOSInput.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::input::IOSInput)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace input {

IOSInput::IOSInput() = default;

IOSInput::~IOSInput() = default;

std::vector<std::string> IOSInput::getTouchLayerNames() {
    return std::vector<std::string>();
}

void IOSInput::enableTouchLayer(const std::string&) {
}

void IOSInput::disableTouchLayer(const std::string&) {
}

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
