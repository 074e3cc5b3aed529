/*
 * Keeps an axis-aligned box that grows point by point, using a width and height of -1 as the mark
 * of emptiness. The first point united replaces the corners, and later ones only push them
 * outwards.
 */
#include "com/tessarine/core/path/BoundingBox2D.h"

#include <algorithm>

namespace com {
namespace tessarine {
namespace core {
namespace path {

BoundingBox2D::BoundingBox2D() {
    reset();
}

BoundingBox2D::~BoundingBox2D() = default;

void BoundingBox2D::reset() {
    x = 0.0f;
    y = 0.0f;
    x2 = 0.0f;
    y2 = 0.0f;
    width = -1.0f;
    height = -1.0f;
}

bool BoundingBox2D::isEmpty() const {
    return width == -1.0f && height == -1.0f;
}

void BoundingBox2D::unite(float32 px, float32 py) {
    if (isEmpty()) {
        x = x2 = px;
        y = y2 = py;
        width = height = 0.0f;
        return;
    }
    // The far corner is rebuilt from the size, so width and height must be kept in step with x2
    // and y2.
    x2 = x + width;
    y2 = y + height;
    x = std::min(x, px);
    y = std::min(y, py);
    x2 = std::max(x2, px);
    y2 = std::max(y2, py);
    width = x2 - x;
    height = y2 - y;
}

void BoundingBox2D::unionRectangle(const BoundingBox2D& other) {
    // Read first: other may be this box.
    const float32 left = other.x;
    const float32 top = other.y;
    const float32 right = other.x2;
    const float32 bottom = other.y2;
    unite(left, top);
    unite(right, top);
    unite(left, bottom);
    unite(right, bottom);
}

// An empty box stays empty, since its size is untouched, and the next unite overwrites the moved
// corners.
void BoundingBox2D::translate(float32 dx, float32 dy) {
    x += dx;
    y += dy;
    x2 += dx;
    y2 += dy;
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
