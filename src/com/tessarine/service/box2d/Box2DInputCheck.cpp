/*
 * Screens values before they reach Box2D, so that what would trip one of its assertions ends in a
 * log line and a false answer. The checks build on each other: the range tests run the finite test
 * first, the shape tests run the range tests on their coordinates, and polygon and box both end in
 * polygonArea. The first failing test decides the logged reason and stops the rest. Nothing is
 * stored between calls; the time step test gets the last step's inverse from its caller.
 */
#include "com/tessarine/service/box2d/Box2DInputCheck.h"

#include <cmath>

#include "com/tessarine/core/Logger.h"

namespace com {
namespace tessarine {
namespace service {
namespace box2d {

// Four factors of this size make 1e36, which still fits below float's largest value of about
// 3.4e38.
const float Box2DInputCheck::MAX_SHAPE_COORDINATE = 1e9f;

// The fixed false answer lets a check log and fail in a single return statement.
bool Box2DInputCheck::refuse(const char* command, const std::string& reason) {
    QPLX_LOG_ERROR("Box2D %s refused: %s", command, reason);
    return false;
}

bool Box2DInputCheck::finite(const char* command, std::initializer_list<float> values) {
    for (const float value : values) {
        if (!std::isfinite(value)) {
            return refuse(command, "a real value is not finite");
        }
    }
    return true;
}

bool Box2DInputCheck::notNegative(const char* command, const char* what, std::initializer_list<float> values) {
    // Must come before the sign test: NaN < 0 is false, so a NaN would pass the loop below. Minus
    // zero passes as zero.
    if (!finite(command, values)) {
        return false;
    }
    for (const float value : values) {
        if (value < 0.0f) {
            return refuse(command, std::string(what) + " is negative");
        }
    }
    return true;
}

bool Box2DInputCheck::positive(const char* command, const char* what, std::initializer_list<float> values) {
    if (!finite(command, values)) {
        return false;
    }
    for (const float value : values) {
        if (!(value > 0.0f)) {
            return refuse(command, std::string(what) + " is not above 0");
        }
    }
    return true;
}

bool Box2DInputCheck::shapeCoordinates(const char* command, std::initializer_list<float> values) {
    if (!finite(command, values)) {
        return false;
    }
    for (const float value : values) {
        // The bound itself is allowed: 1e9 passes, the next larger float does not.
        if (std::fabs(value) > MAX_SHAPE_COORDINATE) {
            return refuse(command, "a shape coordinate lies further than " +
                                       std::to_string(static_cast<long long>(MAX_SHAPE_COORDINATE)) + " from 0");
        }
    }
    return true;
}

bool Box2DInputCheck::edge(const char* command, const b2Vec2& p1, const b2Vec2& p2) {
    if (!shapeCoordinates(command, {p1.x, p1.y, p2.x, p2.y})) {
        return false;
    }
    // Written as a negated "greater than" so that an edge of exactly the slop, or a distance that
    // is not a number, is refused too.
    if (!(b2Distance(p1, p2) > b2_linearSlop)) {
        return refuse(command, "the edge is not longer than the linear slop");
    }
    return true;
}

bool Box2DInputCheck::polygon(const char* command, const std::vector<b2Vec2>& vertices) {
    const int32 count = static_cast<int32>(vertices.size());
    if (count < 3 || count > b2_maxPolygonVertices) {
        return refuse(command, "a polygon needs 3 to " + std::to_string(b2_maxPolygonVertices) + " vertices, not " +
                                   std::to_string(count));
    }
    for (const b2Vec2& vertex : vertices) {
        if (!shapeCoordinates(command, {vertex.x, vertex.y})) {
            return false;
        }
    }
    // Welding, as b2PolygonShape::Set welds.
    const float weldDistance = 0.5f * b2_linearSlop;
    // Each vertex is compared only with the points already kept, so order matters. With points at
    // 0, 0.6 and 1.2 weld distances along a line, the second is dropped and the third stays, since
    // it is measured against the first and not the dropped one.
    std::vector<b2Vec2> points;
    for (const b2Vec2& vertex : vertices) {
        bool unique = true;
        for (const b2Vec2& kept : points) {
            if (b2DistanceSquared(vertex, kept) < weldDistance * weldDistance) {
                unique = false;
                break;
            }
        }
        if (unique) {
            points.push_back(vertex);
        }
    }
    const int32 n = static_cast<int32>(points.size());
    if (n < 3) {
        return refuse(command, "fewer than 3 distinct polygon vertices");
    }
    // Gift wrapping from the rightmost point, as Box2D wraps.
    int32 i0 = 0;
    // The rightmost point, the lowest one on a tie, is sure to be a hull corner, so the wrap can
    // start and end there.
    float x0 = points[0].x;
    for (int32 i = 1; i < n; ++i) {
        const float x = points[i].x;
        if (x > x0 || (x == x0 && points[i].y < points[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    std::vector<int32> hull;
    int32 ih = i0;
    for (;;) {
        // A hull cannot have more corners than points. Without this bound, round-off that keeps
        // the wrap from returning to i0 would loop forever.
        if (static_cast<int32>(hull.size()) >= n) {
            return refuse(command, "the polygon's hull does not close");
        }
        hull.push_back(ih);
        int32 ie = 0;
        for (int32 j = 1; j < n; ++j) {
            // The candidate must differ from the current corner, or r would be the zero vector and
            // every cross product 0.
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = points[ie] - points[hull.back()];
            const b2Vec2 v = points[j] - points[hull.back()];
            const float c = b2Cross(r, v);
            // A negative cross product puts j clockwise of the candidate, which makes the hull run
            // counter-clockwise. From (2,0) with candidate (0,0), the point (2,2) gives -4 and
            // wins. On a tie the farther point wins, so points inside a straight side are left
            // out.
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared())) {
                ie = j;
            }
        }
        ih = ie;
        if (ie == i0) {
            break;
        }
    }
    const int32 m = static_cast<int32>(hull.size());
    // Points on one line wrap to the far end and straight back, giving a hull of 2.
    if (m < 3) {
        return refuse(command, "the polygon's vertices are collinear");
    }
    std::vector<b2Vec2> corners;
    for (const int32 index : hull) {
        corners.push_back(points[index]);
    }
    for (int32 i = 0; i < m; ++i) {
        const b2Vec2 edgeVector = corners[(i + 1) % m] - corners[i];
        if (!(edgeVector.LengthSquared() > b2_epsilon * b2_epsilon)) {
            return refuse(command, "the polygon has an edge of no length");
        }
    }
    // The counter-clockwise hull gives a positive area, so no absolute value is needed.
    if (!(polygonArea(corners.data(), m) > b2_epsilon)) {
        return refuse(command, "the polygon's hull has no area");
    }
    return true;
}

bool Box2DInputCheck::box(const char* command, float halfWidth, float halfHeight) {
    if (!positive(command, "a half extent", {halfWidth, halfHeight}) ||
        !shapeCoordinates(command, {halfWidth, halfHeight})) {
        return false;
    }
    b2PolygonShape shape;
    shape.SetAsBox(halfWidth, halfHeight);
    // Half extents of 0.0001 each pass the tests above but give an area of 4e-8, below epsilon
    // (about 1.19e-7), and are refused here.
    if (!(polygonArea(shape.m_vertices, shape.m_count) > b2_epsilon)) {
        return refuse(command, "the box has no area");
    }
    return true;
}

bool Box2DInputCheck::density(const char* command, const b2Shape& shape, float density) {
    if (!notNegative(command, "the density", {density})) {
        return false;
    }
    // An edge or a chain has no area: Box2D gives it no mass whatever its density.
    const bool hasArea = shape.GetType() == b2Shape::e_circle || shape.GetType() == b2Shape::e_polygon;
    if (density == 0.0f || !hasArea) {
        return true;
    }
    b2MassData mass;
    shape.ComputeMass(&mass, density);
    // The inverse is tested on its own because a tiny mass can be finite while its inverse is not:
    // 1e-39 is above 0, yet 1e39 overflows a float.
    if (!(mass.mass > 0.0f) || !std::isfinite(mass.mass) || !std::isfinite(1.0f / mass.mass) ||
        !std::isfinite(mass.center.x) || !std::isfinite(mass.center.y) || !std::isfinite(mass.I)) {
        return refuse(command, "the density gives the fixture a mass too small or too large for Box2D");
    }
    return true;
}

bool Box2DInputCheck::timeStep(const char* command, float seconds, float inverseOfLastStep) {
    if (!finite(command, {seconds})) {
        return false;
    }
    // A step of 0 or less only finds contacts: Box2D neither inverts it nor keeps it.
    if (!(seconds > 0.0f)) {
        return true;
    }
    if (!std::isfinite(1.0f / seconds)) {
        return refuse(command, "the time step is too short: its inverse overflows a float");
    }
    // After a step of 1e-38 the inverse is 1e38, so a step of 10 gives 1e39 and is refused. Before
    // any step the inverse is 0 and the product passes.
    if (!std::isfinite(inverseOfLastStep * seconds)) {
        return refuse(command, "the time step is too long after the last one: their ratio overflows a float");
    }
    return true;
}

float Box2DInputCheck::polygonArea(const b2Vec2* vertices, int32 count) {
    // Triangles fanned out from the first vertex, which Box2D takes as the origin to keep round-off small.
    const b2Vec2 origin = vertices[0];
    float area = 0.0f;
    for (int32 i = 0; i < count; ++i) {
        const b2Vec2 e1 = vertices[i] - origin;
        const b2Vec2 e2 = i + 1 < count ? vertices[i + 1] - origin : vertices[0] - origin;
        // The first and last triangles have a zero side and add nothing. A counter-clockwise 2 by
        // 2 square adds 0, 2, 2 and 0, giving 4; clockwise order would give -4. At least one
        // vertex must be there, since vertices[0] is read as the origin.
        const float triangleArea = 0.5f * b2Cross(e1, e2);
        area += triangleArea;
    }
    return area;
}

} // namespace box2d
} // namespace service
} // namespace tessarine
} // namespace com
