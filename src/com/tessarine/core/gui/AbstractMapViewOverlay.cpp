/*
 * Stores the shape and drawing style of a map overlay for a platform class to draw from.
 * Coordinates only accumulate, while colours and line width are overwritten by each set. No setter
 * checks its value or triggers a redraw.
 */
#include "com/tessarine/core/gui/AbstractMapViewOverlay.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::gui::AbstractMapViewOverlay)

namespace com {
namespace tessarine {
namespace core {
namespace gui {

AbstractMapViewOverlay::AbstractMapViewOverlay()
    : fillColor(0, 230, 0, 255), strokeColor(0, 255, 0, 255), lineWidth(1.0f) {
}

AbstractMapViewOverlay::~AbstractMapViewOverlay() = default;

void AbstractMapViewOverlay::addCoordinates(const std::vector<location::Coordinate2D>& coordinates) {
    // Appends, never replaces: a call with 3 points and then one with 2 leave 5, in call order.
    // The argument must not be this overlay's own list from getCoordinates, because insert may not
    // read from the vector it is growing.
    this->coordinates.insert(this->coordinates.end(), coordinates.begin(), coordinates.end());
}

void AbstractMapViewOverlay::setFillColor(const Color4<unsigned char>& color) {
    fillColor = color;
}

Color4<unsigned char> AbstractMapViewOverlay::getFillColor() {
    return fillColor;
}

void AbstractMapViewOverlay::setStrokeColor(const Color4<unsigned char>& color) {
    strokeColor = color;
}

Color4<unsigned char> AbstractMapViewOverlay::getStrokeColor() {
    return strokeColor;
}

void AbstractMapViewOverlay::setLineWidth(float32 width) {
    lineWidth = width;
}

float32 AbstractMapViewOverlay::getLineWidth() {
    return lineWidth;
}

// Returns the live list, not a copy: a later addCoordinates shows through the reference and may
// invalidate iterators into it.
const std::vector<location::Coordinate2D>& AbstractMapViewOverlay::getCoordinates() const {
    return coordinates;
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
