#include "com/tessarine/core/gui/TextDialog.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::gui::TextDialog);

namespace com {
namespace tessarine {
namespace core {
namespace gui {

TextDialog::~TextDialog() = default;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
