#include "com/tessarine/core/gui/MapViewOverlay.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::gui::MapViewOverlay);

namespace com {
namespace tessarine {
namespace core {
namespace gui {

MapViewOverlay::~MapViewOverlay() = default;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
