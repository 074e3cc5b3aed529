#include "com/tessarine/service/box2d/Box2DInputCheck.h"

#include <cmath>

#include "com/tessarine/core/Logger.h"

namespace com {
namespace tessarine {
namespace service {
namespace box2d {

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

bool Box2DInputCheck::edge(const char* command, const b2Vec2& p1, const b2Vec2& p2) {
    if (!finite(command, {p1.x, p1.y, p2.x, p2.y})) {
        return false;
    }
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
        if (!finite(command, {vertex.x, vertex.y})) {
            return false;
        }
    }
    // Welding, as b2PolygonShape::Set welds.
    const float weldDistance = 0.5f * b2_linearSlop;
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
        if (static_cast<int32>(hull.size()) >= n) {
            return refuse(command, "the polygon's hull does not close");
        }
        hull.push_back(ih);
        int32 ie = 0;
        for (int32 j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = points[ie] - points[hull.back()];
            const b2Vec2 v = points[j] - points[hull.back()];
            const float c = b2Cross(r, v);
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
    if (m < 3) {
        return refuse(command, "the polygon's vertices are collinear");
    }
    float area = 0.0f;
    const b2Vec2 origin = points[hull[0]];
    for (int32 i = 0; i < m; ++i) {
        const b2Vec2 edgeVector = points[hull[(i + 1) % m]] - points[hull[i]];
        if (!(edgeVector.LengthSquared() > b2_epsilon * b2_epsilon)) {
            return refuse(command, "the polygon has an edge of no length");
        }
        const b2Vec2 e1 = points[hull[i]] - origin;
        const b2Vec2 e2 = points[hull[(i + 1) % m]] - origin;
        area += 0.5f * b2Cross(e1, e2);
    }
    if (!(area > b2_epsilon)) {
        return refuse(command, "the polygon's hull has no area");
    }
    return true;
}

} // namespace box2d
} // namespace service
} // namespace tessarine
} // namespace com
