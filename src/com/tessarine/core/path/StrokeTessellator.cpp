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

// The offset through a pen from a point of the line (dx, dy) long to its left edge, half the width across in the
// pen's space; false when the pen gives the line no direction.
bool penOffset(float32 dx, float32 dy, float32 halfWidth, const LinearMap& pen, float32& ox, float32& oy) {
    // The line's direction in the pen's space, its offset there, and that offset through the pen.
    float32 ux = 0.0f;
    float32 uy = 0.0f;
    if (!pen.unmappedDirection(dx, dy, ux, uy)) {
        return false;
    }
    pen.map(static_cast<float64>(uy) * halfWidth, -static_cast<float64>(ux) * halfWidth, ox, oy);
    return std::isfinite(ox) && std::isfinite(oy);
}

// The quads of the line through points [begin, end) and the joints between them, through the pen when throughPen.
template <bool throughPen>
void widen(const PointList& points, std::size_t begin, std::size_t end, TessellationData& result, float32 halfWidth,
           const Color4<unsigned char>* color, const LinearMap& pen) {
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
        float32 ox = 0.0f;
        float32 oy = 0.0f;
        if (!throughPen) {
            const float32 length = std::sqrt(dx * dx + dy * dy);
            ox = dy * halfWidth / length;
            oy = -dx * halfWidth / length;
        } else if (!penOffset(dx, dy, halfWidth, pen, ox, oy)) {
            continue;
        }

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
}

} // namespace

void StrokeTessellator::tessellateStroke(const PointLists& pointLists, TessellationData& result, float32 width,
                                         int32 cap, int32, const Color4<unsigned char>* color, const LinearMap& pen) {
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
            strokeLine(points, lineStart, i, result, width, cap, color, pen);
            if (i + 1 == count) {
                // A marked point without a partner draws nothing.
                lineStart = count;
                break;
            }
            strokeLine(points, i, i + 2, result, width, cap, color, pen);
            lineStart = i + 1;
            i += 2;
        }
        strokeLine(points, lineStart, count, result, width, cap, color, pen);
    }
}

void StrokeTessellator::strokeLine(const PointList& points, std::size_t begin, std::size_t end,
                                   TessellationData& result, float32 width, int32 cap,
                                   const Color4<unsigned char>* color, const LinearMap& pen) {
    if (end < begin + 2) {
        return;
    }
    addRoundCap(result, points[begin + 1], points[begin], cap, color, width, pen);
    // Two loops, so that a line widened in its own space pays nothing for the pen.
    if (pen == LinearMap()) {
        widen<false>(points, begin, end, result, width / 2.0f, color, pen);
    } else {
        widen<true>(points, begin, end, result, width / 2.0f, color, pen);
    }
    addRoundCap(result, points[end - 2], points[end - 1], cap, color, width, pen);
}

void StrokeTessellator::addRoundCap(TessellationData& result, const Point3D& from, const Point3D& to, int32 cap,
                                    const Color4<unsigned char>* color, float32 width, const LinearMap& pen) {
    if (cap != TessellationData::CAP_ROUND) {
        return;
    }
    if (pen != LinearMap()) {
        addPenCap(result, from, to, color, width, pen);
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

void StrokeTessellator::addPenCap(TessellationData& result, const Point3D& from, const Point3D& to,
                                  const Color4<unsigned char>* color, float32 width, const LinearMap& pen) {
    // The half disc in the pen's space, beyond the line's end there, mapped: half an ellipse on the screen.
    float32 ux = 1.0f;
    float32 uy = 0.0f;
    pen.unmappedDirection(to.x - from.x, to.y - from.y, ux, uy);
    const float32 startAngle = std::atan2(uy, ux) - static_cast<float32>(M_PI / 2);
    const float32 radius = width / 2.0f;
    TriangleFan fan(result, Point2D(to.x, to.y), color);
    for (int32 i = 0; i <= capSteps; ++i) {
        const float32 angle = startAngle + i * static_cast<float32>(M_PI) / capSteps;
        float32 x = 0.0f;
        float32 y = 0.0f;
        pen.map(static_cast<float64>(radius) * std::cos(angle), static_cast<float64>(radius) * std::sin(angle), x, y);
        fan.add(Point2D(to.x + x, to.y + y));
    }
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
