/*
 * Grows a box from the vertices of a draw and carries it through a transform. The array forms feed
 * pairs one by one to add, which is where a coordinate that is not a number sets the unbounded
 * flag; mappedBy builds a fresh box from four mapped corners.
 */
#include "com/tessarine/core/graphics/VertexExtent.h"

#include <cmath>
#include <limits>

#include "com/tessarine/core/Point2D.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

// The ends start inverted, so the first vertex replaces both: adding (3, 5) to an empty extent
// gives 3..3 and 5..5.
VertexExtent::VertexExtent()
    : minX(std::numeric_limits<float32>::infinity()), minY(std::numeric_limits<float32>::infinity()),
      maxX(-std::numeric_limits<float32>::infinity()), maxY(-std::numeric_limits<float32>::infinity()),
      unbounded(false) {
}

VertexExtent::VertexExtent(float32 minX, float32 minY, float32 maxX, float32 maxY)
    : minX(minX), minY(minY), maxX(maxX), maxY(maxY),
      unbounded(std::isnan(minX) || std::isnan(minY) || std::isnan(maxX) || std::isnan(maxY)) {
}

void VertexExtent::add(float32 x, float32 y) {
    // Comparisons with NaN are false, so without this test the vertex would vanish from the extent
    // unnoticed.
    if (std::isnan(x) || std::isnan(y)) {
        unbounded = true;
        return;
    }
    minX = x < minX ? x : minX;
    maxX = x > maxX ? x : maxX;
    minY = y < minY ? y : minY;
    maxY = y > maxY ? y : maxY;
}

void VertexExtent::addPairs(const float32* pairs, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        add(pairs[2 * i], pairs[2 * i + 1]);
    }
}

void VertexExtent::addIndexedPairs(const float32* pairs, const uint16* indices, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        add(pairs[2 * indices[i]], pairs[2 * indices[i] + 1]);
    }
}

VertexExtent VertexExtent::mappedBy(const TransformationMatrix& matrix) const {
    // An empty extent has infinite corners, and mapping those could produce NaN and turn empty
    // into unbounded.
    if (isEmpty() || unbounded) {
        return *this;
    }
    // An affine map takes a box's inside to the inside of its mapped corners.
    Point2D corners[4] = {Point2D(minX, minY), Point2D(maxX, minY), Point2D(minX, maxY), Point2D(maxX, maxY)};
    matrix.mapPoints(corners, 4);
    VertexExtent mapped;
    mapped.addVertices(corners, 4);
    return mapped;
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
