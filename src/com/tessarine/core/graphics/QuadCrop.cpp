#include "com/tessarine/core/graphics/QuadCrop.h"

#include <algorithm>
#include <cmath>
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

// The edges of one axis of a rectangle, the lesser first.
void orderedEdges(float32 origin, float32 size, float32& start, float32& end) {
    start = origin;
    end = origin + size;
    if (size < 0.0f) {
        std::swap(start, end);
    }
}

bool isFinite(const QuadEdges& edges) {
    return std::isfinite(edges.left) && std::isfinite(edges.right) && std::isfinite(edges.top) &&
           std::isfinite(edges.bottom);
}

// Cuts one axis of an image's source [start, end] to the image, [0, side], and its destination in proportion.
bool cropAxisToImage(float32 side, float32& start, float32& end, float32& destinationStart, float32& destinationEnd) {
    // Thinner than a float's step: its one edge stands for it.
    if (start == end) {
        return start >= 0.0f && start < side;
    }
    return cropAxis(0.0f, side, start, end, destinationStart, destinationEnd);
}

} // namespace

bool QuadCrop::cropToImage(float32 imageWidth, float32 imageHeight, const Rectangle& source,
                           const Rectangle& destination, QuadEdges& sourceEdges, QuadEdges& destinationEdges) {
    if (source.size.width == 0.0f || source.size.height == 0.0f || destination.size.width == 0.0f ||
        destination.size.height == 0.0f) {
        return false;
    }
    orderedEdges(source.origin.x, source.size.width, sourceEdges.left, sourceEdges.right);
    orderedEdges(source.origin.y, source.size.height, sourceEdges.top, sourceEdges.bottom);
    orderedEdges(destination.origin.x, destination.size.width, destinationEdges.left, destinationEdges.right);
    orderedEdges(destination.origin.y, destination.size.height, destinationEdges.top, destinationEdges.bottom);
    if (!isFinite(sourceEdges) || !isFinite(destinationEdges)) {
        return false;
    }
    return cropAxisToImage(imageWidth, sourceEdges.left, sourceEdges.right, destinationEdges.left,
                           destinationEdges.right) &&
           cropAxisToImage(imageHeight, sourceEdges.top, sourceEdges.bottom, destinationEdges.top,
                           destinationEdges.bottom);
}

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
