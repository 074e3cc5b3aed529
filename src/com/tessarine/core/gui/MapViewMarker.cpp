#include "com/tessarine/core/gui/MapViewMarker.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::gui::MapViewMarker);

namespace com {
namespace tessarine {
namespace core {
namespace gui {

MapViewMarker::~MapViewMarker() = default;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
