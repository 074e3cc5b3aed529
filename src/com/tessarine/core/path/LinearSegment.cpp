/*
 * Describes a straight line by its two end points and derives the length and the box from them, so
 * a change to the points must also bring those two up to date.
 */
#include "com/tessarine/core/path/LinearSegment.h"

#include <cstdio>

namespace com {
namespace tessarine {
namespace core {
namespace path {

LinearSegment::LinearSegment(float32 x0, float32 y0, float32 x1, float32 y1) {
    init(x0, y0, x1, y1);
}

LinearSegment::~LinearSegment() = default;

void LinearSegment::init(float32 x0, float32 y0, float32 x1, float32 y1) {
    start = Point3D(x0, y0, 0.0f);
    end = Point3D(x1, y1, 0.0f);
    updatePath();
}

const Point3D& LinearSegment::getEndSegmentPoint() const {
    return end;
}

const Point3D& LinearSegment::getStartSegmentPoint() const {
    return start;
}

void LinearSegment::getPosition(Point3D& out, float32 t) const {
    t = wrapParameter(t);
    out.x = start.x + t * (end.x - start.x);
    out.y = start.y + t * (end.y - start.y);
}

void LinearSegment::getPositionFromLength(Point3D& out, float32 distance) const {
    // The distance becomes a parameter first, so both position queries share one interpolation;
    // this relies on the length updatePath stored.
    getPosition(out, parameterOfLength(distance, length));
}

void LinearSegment::getContour(std::vector<Point3D>& out, float32) const {
    // The end is left out because the next segment starts there and the contour appends the last
    // end itself; adding it here would double the joints.
    out.push_back(start);
}

void LinearSegment::updatePath() {
    length = distanceBetween(start, end);
    boundingBox.reset();
    boundingBox.unite(start.x, start.y);
    boundingBox.unite(end.x, end.y);
}

int32 LinearSegment::getType() const {
    return LINEAR;
}

SPPathSegment LinearSegment::clone() const {
    return std::make_shared<LinearSegment>(*this);
}

void LinearSegment::centerAtAABB(float32 x, float32 y) {
    translatePoint(start, -x, -y);
    translatePoint(end, -x, -y);
    // A shift keeps the length, so moving the box along is enough.
    boundingBox.translate(-x, -y);
}

void LinearSegment::exportToZEMB() const {
    std::printf("    .addLineTo( %f,%f )\n", end.x, end.y);
}

void LinearSegment::exportToCanvas() const {
    std::printf("  ctx.lineTo(%f,%f);\n", end.x, end.y);
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
