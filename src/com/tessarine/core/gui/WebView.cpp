#include "com/tessarine/core/gui/WebView.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::gui::WebView);

namespace com {
namespace tessarine {
namespace core {
namespace gui {

const int32 WebView::REFUSED_LOAD_CODE;

WebView::~WebView() = default;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
