#include "com/tessarine/core/path/ConvexFill.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

namespace {

Point2D position(const Point3D& point) {
    return Point2D(point.x, point.y);
}

} // namespace

void ConvexFill::fillRectangleContour(const PointList& points, TessellationData& result,
                                      const Color4<unsigned char>* color) {
    if (points.size() < 4) {
        return;
    }
    result.reserveVertices(4);
    const uint32 c = result.addVertex(position(points[0]), color);
    for (int32 i = 1; i < 4; ++i) {
        result.addVertex(position(points[i]), color);
    }
    result.addTriangle(c, c + 1, c + 2);
    result.addTriangle(c, c + 2, c + 3);
}

void ConvexFill::fillCircleContour(const PointList& points, TessellationData& result,
                                   const Color4<unsigned char>* color) {
    if (points.size() < 3) {
        return;
    }
    const Point3D& first = points.front();
    const Point3D& last = points.back();
    const Point2D hub(first.x + (last.x - first.x) * 0.5f, first.y + (last.y - first.y) * 0.5f);

    result.reserveVertices(3);
    uint32 hubIndex = result.addVertex(hub, color);
    result.addVertex(position(points[0]), color);
    uint32 previousIndex = result.addVertex(position(points[1]), color);
    result.addTriangle(hubIndex, hubIndex + 1, previousIndex);
    for (std::size_t i = 2; i < points.size(); ++i) {
        if (result.reserveVertices(1)) {
            // The fan goes on in a new chunk from its hub and its last point.
            hubIndex = result.addVertex(hub, color);
            previousIndex = result.addVertex(position(points[i - 1]), color);
        }
        const uint32 index = result.addVertex(position(points[i]), color);
        result.addTriangle(hubIndex, previousIndex, index);
        previousIndex = index;
    }
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
