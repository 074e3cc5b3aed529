/*
 * Holds the line a map built for an overlay, and the flag that says the overlay is taken.
 */
#include "ios/com/tessarine/core/gui/IOSMapViewOverlay.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::gui::IOSMapViewOverlay)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

IOSMapViewOverlay::IOSMapViewOverlay() : addedToMap(false) {
}

IOSMapViewOverlay::~IOSMapViewOverlay() = default;

const std::vector<::com::tessarine::core::location::Coordinate2D>& IOSMapViewOverlay::getPolyline() const {
    return polyline;
}

// Copies the points, so later changes to the caller's vector leave the line as built; a reference
// taken earlier from getPolyline shows the new points.
void IOSMapViewOverlay::setPolyline(const std::vector<::com::tessarine::core::location::Coordinate2D>& points) {
    polyline = points;
}

bool IOSMapViewOverlay::isAddedToMap() const {
    return addedToMap;
}

void IOSMapViewOverlay::setAddedToMap(bool added) {
    addedToMap = added;
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
