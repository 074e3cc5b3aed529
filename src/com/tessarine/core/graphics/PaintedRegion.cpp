#include "com/tessarine/core/graphics/PaintedRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

// A bilinear sample takes the two texels around it: one more than a texel beyond the painted texels, it takes
// none of them.
const float32 FILTER_REACH = 1.0f;

// Crops one axis of the source (start, length) to [keepStart, keepEnd] and its destination in proportion.
bool cropAxis(float32 keepStart, float32 keepEnd, float32& start, float32& length, float32& destination,
              float32& destinationLength) {
    const float32 from = std::max(start, keepStart);
    const float32 to = std::min(start + length, keepEnd);
    if (!(to > from)) {
        return false;
    }
    if (from == start && to == start + length) {
        return true;
    }
    const float32 scale = destinationLength / length;
    destination += (from - start) * scale;
    destinationLength = (to - from) * scale;
    start = from;
    length = to - from;
    return true;
}

// The texels a sample may take from painted, [start, end] on one axis; open at a texture edge, which clamps.
void keptSpan(float32 paintedStart, float32 paintedEnd, float32 textureSide, float32& start, float32& end) {
    const float32 infinity = std::numeric_limits<float32>::infinity();
    start = paintedStart <= 0.0f ? -infinity : paintedStart - FILTER_REACH;
    end = paintedEnd >= textureSide ? infinity : paintedEnd + FILTER_REACH;
}

} // namespace

bool PaintedRegion::around(const float32* points, uint32 count, Rectangle& bounds) {
    if (count == 0) {
        bounds = Rectangle();
        return true;
    }
    float32 minX = points[0], maxX = points[0], minY = points[1], maxY = points[1];
    for (uint32 i = 0; i < count; ++i) {
        const float32 x = points[2 * i], y = points[2 * i + 1];
        if (!std::isfinite(x) || !std::isfinite(y)) {
            return false;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const float32 left = std::floor(minX) - 1.0f, top = std::floor(minY) - 1.0f;
    bounds = Rectangle(left, top, std::ceil(maxX) + 1.0f - left, std::ceil(maxY) + 1.0f - top);
    return true;
}

bool PaintedRegion::crop(const Rectangle& painted, float32 textureWidth, float32 textureHeight, float32& sx,
                         float32& sy, float32& sw, float32& sh, float32& dx, float32& dy, float32& dw, float32& dh) {
    if (!(sw > 0.0f) || !(sh > 0.0f)) {
        return true;
    }
    if (painted.size.isEmpty()) {
        return false;
    }
    float32 keepLeft, keepRight, keepTop, keepBottom;
    keptSpan(painted.origin.x, painted.getMaxX(), textureWidth, keepLeft, keepRight);
    keptSpan(painted.origin.y, painted.getMaxY(), textureHeight, keepTop, keepBottom);
    return cropAxis(keepLeft, keepRight, sx, sw, dx, dw) && cropAxis(keepTop, keepBottom, sy, sh, dy, dh);
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
