#include "com/tessarine/core/path/StrokeTessellator.h"

#include <cmath>

#include "com/tessarine/core/path/TriangleFan.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

namespace {

// The triangles of a round cap's half disc.
const int32 capSteps = 20;

bool isMarked(const Point3D& point) {
    return point.z == BREAK_MARKER_Z;
}

} // namespace

void StrokeTessellator::tessellateStroke(const PointLists& pointLists, TessellationData& result, float32 width,
                                         int32 cap, int32, const Color4<unsigned char>* color) {
    // A NaN, zero or negative width strokes nothing.
    if (!(width > 0.0f) || !std::isfinite(width)) {
        return;
    }
    for (const SPPointList& list : pointLists) {
        if (!list || list->size() < 2) {
            continue;
        }
        const PointList& points = *list;
        const std::size_t count = points.size();
        std::size_t lineStart = 0;
        std::size_t i = 0;
        while (i < count) {
            if (!isMarked(points[i])) {
                ++i;
                continue;
            }
            strokeLine(points, lineStart, i, result, width, cap, color);
            if (i + 1 == count) {
                // A marked point without a partner draws nothing.
                lineStart = count;
                break;
            }
            strokeLine(points, i, i + 2, result, width, cap, color);
            lineStart = i + 1;
            i += 2;
        }
        strokeLine(points, lineStart, count, result, width, cap, color);
    }
}

void StrokeTessellator::strokeLine(const PointList& points, std::size_t begin, std::size_t end,
                                   TessellationData& result, float32 width, int32 cap,
                                   const Color4<unsigned char>* color) {
    if (end < begin + 2) {
        return;
    }
    addRoundCap(result, points[begin + 1], points[begin], cap, color, width);

    const float32 halfWidth = width / 2.0f;
    Point2D previous(points[begin].x, points[begin].y);
    Point2D farLeft;
    Point2D farRight;
    bool firstQuad = true;
    for (std::size_t i = begin + 1; i < end; ++i) {
        const Point2D point(points[i].x, points[i].y);
        if (point.x == previous.x && point.y == previous.y) {
            continue;
        }
        const float32 dx = point.x - previous.x;
        const float32 dy = point.y - previous.y;
        const float32 length = std::sqrt(dx * dx + dy * dy);
        const float32 ox = dy * halfWidth / length;
        const float32 oy = -dx * halfWidth / length;

        const bool newChunk = result.reserveVertices(4);
        if (newChunk && !firstQuad) {
            // The joint needs the previous quad's far edge in this chunk too.
            result.addVertex(farLeft, color);
            result.addVertex(farRight, color);
        }
        const uint32 c = result.addVertex(Point2D(previous.x + ox, previous.y + oy), color);
        result.addVertex(Point2D(previous.x - ox, previous.y - oy), color);
        farLeft = Point2D(point.x + ox, point.y + oy);
        farRight = Point2D(point.x - ox, point.y - oy);
        result.addVertex(farLeft, color);
        result.addVertex(farRight, color);
        if (!firstQuad) {
            result.addTriangle(c - 2, c - 1, c);
            result.addTriangle(c - 1, c, c + 1);
        }
        result.addTriangle(c, c + 1, c + 2);
        result.addTriangle(c + 1, c + 2, c + 3);
        firstQuad = false;
        previous = point;
    }

    addRoundCap(result, points[end - 2], points[end - 1], cap, color, width);
}

void StrokeTessellator::addRoundCap(TessellationData& result, const Point3D& from, const Point3D& to, int32 cap,
                                    const Color4<unsigned char>* color, float32 width) {
    if (cap != TessellationData::CAP_ROUND) {
        return;
    }
    const float32 startAngle = std::atan2(to.y - from.y, to.x - from.x) - static_cast<float32>(M_PI / 2);
    const float32 radius = width / 2.0f;
    TriangleFan fan(result, Point2D(to.x, to.y), color);
    for (int32 i = 0; i <= capSteps; ++i) {
        const float32 angle = startAngle + i * static_cast<float32>(M_PI) / capSteps;
        fan.add(Point2D(to.x + radius * std::cos(angle), to.y + radius * std::sin(angle)));
    }
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
