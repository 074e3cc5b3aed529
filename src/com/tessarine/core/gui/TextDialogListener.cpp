#include "com/tessarine/core/gui/TextDialogListener.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::gui::TextDialogListener);

namespace com {
namespace tessarine {
namespace core {
namespace gui {

TextDialogListener::~TextDialogListener() = default;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
