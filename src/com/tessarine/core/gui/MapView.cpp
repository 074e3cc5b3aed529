#include "com/tessarine/core/gui/MapView.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::gui::MapView);

namespace com {
namespace tessarine {
namespace core {
namespace gui {

MapView::~MapView() = default;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
