#include "ios/com/tessarine/core/gui/IOSGUICreator.h"

#include "com/tessarine/core/ClassRegistration.h"

// Not an Object, so the registry could not hand one out as an object.
QPLX_REGISTER_ABSTRACT_CLASS(ios::com::tessarine::core::gui::IOSGUICreator)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

IOSGUICreator::IOSGUICreator() = default;

IOSGUICreator::~IOSGUICreator() = default;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
