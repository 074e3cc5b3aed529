#include "com/tessarine/core/gui/WebViewListener.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::gui::WebViewListener);

namespace com {
namespace tessarine {
namespace core {
namespace gui {

WebViewListener::~WebViewListener() = default;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
