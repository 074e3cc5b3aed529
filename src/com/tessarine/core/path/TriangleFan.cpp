#include "com/tessarine/core/path/TriangleFan.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

TriangleFan::TriangleFan(TessellationData& result, const Point2D& hub, const Color4<unsigned char>* color)
    : result(result), color(color), hub(hub), hubIndex(0), previousIndex(0), started(false) {
    // The hub and the first triangle's two rim points go into one chunk.
    result.reserveVertices(3);
    hubIndex = result.addVertex(hub, color);
}

void TriangleFan::add(const Point2D& point) {
    if (!started) {
        previousIndex = result.addVertex(point, color);
        previous = point;
        started = true;
        return;
    }
    if (result.reserveVertices(1)) {
        hubIndex = result.addVertex(hub, color);
        previousIndex = result.addVertex(previous, color);
    }
    const uint32 index = result.addVertex(point, color);
    result.addTriangle(hubIndex, previousIndex, index);
    previousIndex = index;
    previous = point;
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
