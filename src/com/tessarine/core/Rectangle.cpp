/*
 * Stores a rectangle as origin and size and derives the far edges on demand, so moving the origin
 * moves those edges too. Uniting has to allow for that.
 */
#include "com/tessarine/core/Rectangle.h"

#include <algorithm>

namespace com {
namespace tessarine {
namespace core {

Rectangle::Rectangle() {
}

Rectangle::Rectangle(const Point2D& origin, const Dimension2D& size) : origin(origin), size(size) {
}

Rectangle::Rectangle(float32 x, float32 y, float32 width, float32 height) : origin(x, y), size(width, height) {
}

void Rectangle::translate(float32 dx, float32 dy) {
    origin.translate(dx, dy);
}

float32 Rectangle::getMaxX() const {
    return origin.x + size.width;
}

float32 Rectangle::getMaxY() const {
    return origin.y + size.height;
}

void Rectangle::unite(const Rectangle& other) {
    if (other.size.isEmpty()) {
        return;
    }
    if (size.isEmpty()) {
        *this = other;
        return;
    }
    // Both far edges are read before the origin changes, because getMaxX and getMaxY depend on it.
    // Uniting x 0, width 10 with x -5, width 10 gives maxX 10 and width 15; moving the origin
    // first would give maxX 5.
    const float32 maxX = std::max(getMaxX(), other.getMaxX());
    const float32 maxY = std::max(getMaxY(), other.getMaxY());
    origin.x = std::min(origin.x, other.origin.x);
    origin.y = std::min(origin.y, other.origin.y);
    size.width = maxX - origin.x;
    size.height = maxY - origin.y;
}

} // namespace core
} // namespace tessarine
} // namespace com
