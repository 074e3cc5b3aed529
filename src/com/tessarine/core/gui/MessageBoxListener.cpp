#include "com/tessarine/core/gui/MessageBoxListener.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::gui::MessageBoxListener);

namespace com {
namespace tessarine {
namespace core {
namespace gui {

MessageBoxListener::~MessageBoxListener() = default;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
