#include "com/tessarine/core/gui/MapViewListener.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::gui::MapViewListener);

namespace com {
namespace tessarine {
namespace core {
namespace gui {

MapViewListener::~MapViewListener() = default;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
