/*
 * Represents a rectangle as four corners plus a closing point equal to the first. Setting the
 * corners derives the box, and from it the perimeter and the orientation. Position queries by
 * distance become a parameter, which is then located by walking the edges in order.
 */
#include "com/tessarine/core/path/RectSegment.h"

#include <cmath>

namespace com {
namespace tessarine {
namespace core {
namespace path {

RectSegment::RectSegment(float32 x0, float32 y0, float32 x1, float32 y1, float32 x2, float32 y2, float32 x3,
                         float32 y3) {
    reset(x0, y0, x1, y1, x2, y2, x3, y3);
}

RectSegment::~RectSegment() = default;

void RectSegment::reset(float32 x0, float32 y0, float32 x1, float32 y1, float32 x2, float32 y2, float32 x3,
                        float32 y3) {
    p0 = Point3D(x0, y0, 0.0f);
    p1 = Point3D(x1, y1, 0.0f);
    p2 = Point3D(x2, y2, 0.0f);
    p3 = Point3D(x3, y3, 0.0f);
    p4 = p0;
    // Must come after the corners are set, since it derives everything from them.
    updatePath();
}

const Point3D& RectSegment::getEndSegmentPoint() const {
    return p4;
}

const Point3D& RectSegment::getStartSegmentPoint() const {
    return p0;
}

void RectSegment::getPosition(Point3D& out, float32 t) const {
    t = wrapParameter(t);
    if (!(length > 0.0f)) {
        out.x = p0.x;
        out.y = p0.y;
        return;
    }
    // Each edge takes its share of the perimeter. For a 30 by 10 box the length is 80 and the
    // shares are 0.375 and 0.125, so t = 0.4375 lies halfway along the second edge.
    const float32 widthFraction = boundingBox.width / length;
    const float32 heightFraction = boundingBox.height / length;
    const struct {
        const Point3D& from;
        const Point3D& to;
        float32 fraction;
    } edges[] = {
        {p0, p1, widthFraction},
        {p1, p2, heightFraction},
        {p2, p3, widthFraction},
        {p3, p4, heightFraction},
    };
    float32 edgeStart = 0.0f;
    for (std::size_t i = 0; i < 4; ++i) {
        const float32 edgeEnd = edgeStart + edges[i].fraction;
        // The last edge takes whatever is left, so rounding in the summed shares cannot leave out
        // unwritten.
        if (t <= edgeEnd || i == 3) {
            const float32 along = edges[i].fraction > 0.0f ? (t - edgeStart) / edges[i].fraction : 0.0f;
            out.x = edges[i].from.x + along * (edges[i].to.x - edges[i].from.x);
            out.y = edges[i].from.y + along * (edges[i].to.y - edges[i].from.y);
            return;
        }
        edgeStart = edgeEnd;
    }
}

void RectSegment::getPositionFromLength(Point3D& out, float32 distance) const {
    // Distances past the perimeter go round again. With a length of 0 fmod yields NaN, which
    // parameterOfLength discards by returning 0.
    getPosition(out, parameterOfLength(std::fmod(distance, length), length));
}

void RectSegment::getContour(std::vector<Point3D>& out, float32) const {
    out.push_back(p0);
    out.push_back(p1);
    out.push_back(p2);
    out.push_back(p3);
}

void RectSegment::updatePath() {
    boundingBox.reset();
    for (const Point3D* corner : {&p0, &p1, &p2, &p3}) {
        boundingBox.unite(corner->x, corner->y);
    }
    length = 2.0f * (boundingBox.width + boundingBox.height);
    // The first edge alone decides: rightwards, or with increasing y when it is not horizontal,
    // counts as clockwise.
    clockwise = p0.y == p1.y ? p0.x < p1.x : p0.y < p1.y;
}

int32 RectSegment::getType() const {
    return RECT;
}

SPPathSegment RectSegment::clone() const {
    return std::make_shared<RectSegment>(*this);
}

int32 RectSegment::getWindingRule() const {
    return clockwise ? WINDING_CLOCKWISE : WINDING_ANTICLOCKWISE;
}

void RectSegment::centerAtAABB(float32 x, float32 y) {
    for (Point3D* point : {&p0, &p1, &p2, &p3, &p4}) {
        translatePoint(*point, -x, -y);
    }
    // A shift changes neither length nor orientation, so moving the box is enough.
    boundingBox.translate(-x, -y);
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
