#include "com/tessarine/core/gui/GUICreator.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::gui::GUICreator);

namespace com {
namespace tessarine {
namespace core {
namespace gui {

GUICreator::~GUICreator() = default;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
