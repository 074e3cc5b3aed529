#include "com/tessarine/core/graphics/QuadCrop.h"

#include <algorithm>
#include <limits>

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

// Crops one axis of the source [start, end] to [keepStart, keepEnd] and its destination [destinationStart,
// destinationEnd] in proportion. An edge's destination depends on nothing but the edge and the uncropped axis.
bool cropAxis(float32 keepStart, float32 keepEnd, float32& start, float32& end, float32& destinationStart,
              float32& destinationEnd) {
    const float32 from = std::max(start, keepStart);
    const float32 to = std::min(end, keepEnd);
    if (!(to > from)) {
        return false;
    }
    const float32 scale = (destinationEnd - destinationStart) / (end - start);
    const float32 newStart = from == start ? destinationStart : destinationStart + (from - start) * scale;
    const float32 newEnd = to == end ? destinationEnd : destinationStart + (to - start) * scale;
    start = from;
    end = to;
    destinationStart = newStart;
    destinationEnd = newEnd;
    return true;
}

// The texels kept on one axis, [start, end]; open at or past a texture edge, which clamps.
void keptSpan(float32 keptStart, float32 keptEnd, float32 textureSide, float32& start, float32& end) {
    const float32 infinity = std::numeric_limits<float32>::infinity();
    start = keptStart <= 0.0f ? -infinity : keptStart;
    end = keptEnd >= textureSide ? infinity : keptEnd;
}

} // namespace

bool QuadCrop::canCrop(const QuadEdges& source) {
    return source.right > source.left && source.bottom > source.top;
}

bool QuadCrop::crop(const Rectangle& kept, float32 textureWidth, float32 textureHeight, QuadEdges& source,
                    QuadEdges& destination) {
    if (!canCrop(source) || kept.size.isEmpty()) {
        return false;
    }
    float32 keepLeft, keepRight, keepTop, keepBottom;
    keptSpan(kept.origin.x, kept.getMaxX(), textureWidth, keepLeft, keepRight);
    keptSpan(kept.origin.y, kept.getMaxY(), textureHeight, keepTop, keepBottom);
    return cropAxis(keepLeft, keepRight, source.left, source.right, destination.left, destination.right) &&
           cropAxis(keepTop, keepBottom, source.top, source.bottom, destination.top, destination.bottom);
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
