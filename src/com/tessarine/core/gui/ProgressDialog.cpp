#include "com/tessarine/core/gui/ProgressDialog.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::gui::ProgressDialog);

namespace com {
namespace tessarine {
namespace core {
namespace gui {

ProgressDialog::~ProgressDialog() = default;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
