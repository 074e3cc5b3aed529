/*
 * Turns the flattened points of a rectangle or a circle straight into triangles, appending to
 * whatever the caller's result already holds and keeping no state between calls.
 */
#include "com/tessarine/core/path/ConvexFill.h"

#include "com/tessarine/core/path/TriangleFan.h"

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
    // c is the index of the first new vertex, not 0, as the result may hold earlier shapes: with
    // 10 vertices present the triangles are 10, 11, 12 and 10, 12, 13.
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

    TriangleFan fan(result, hub, color);
    for (const Point3D& point : points) {
        fan.add(position(point));
    }
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
