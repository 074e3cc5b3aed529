#include "com/tessarine/core/graphics/DrawingGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

const uint16 DrawingGeometry::QUAD_INDICES[6] = {0, 1, 2, 2, 1, 3};
const uint16 DrawingGeometry::STROKE_RECT_INDICES[24] = {0, 1, 2, 2, 1, 3, 4,  5, 6,  6,  5, 7,
                                                         2, 8, 4, 4, 8, 9, 10, 3, 11, 11, 3, 5};

void DrawingGeometry::rectCorners(float32 x, float32 y, float32 w, float32 h, float32 corners[8]) {
    const float32 values[8] = {x, y, x + w, y, x, y + h, x + w, y + h};
    std::memcpy(corners, values, sizeof values);
}

namespace {

// Rounds an edge that lies within a quarter pixel of a whole pixel; false for any other.
bool wholePixelEdge(float32 value, float32& rounded) {
    rounded = std::round(value);
    return std::fabs(value - rounded) < 0.25f;
}

// Whether value lies on one of the two edges (to within rounding error).
bool onEitherEdge(float32 value, float32 low, float32 high) {
    const float32 tolerance = 1.0e-3f;
    return std::fabs(value - low) < tolerance || std::fabs(value - high) < tolerance;
}

} // namespace

bool DrawingGeometry::wholePixelBox(const float32 windowCorners[8], float32 maxX, float32 maxY, int32 box[4]) {
    float32 left = windowCorners[0], right = windowCorners[0];
    float32 bottom = windowCorners[1], top = windowCorners[1];
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, windowCorners[2 * i]);
        right = std::max(right, windowCorners[2 * i]);
        bottom = std::min(bottom, windowCorners[2 * i + 1]);
        top = std::max(top, windowCorners[2 * i + 1]);
    }
    // Every corner on a corner of the bounds: the quad is that box, not a slanted shape within it.
    for (int i = 0; i < 4; ++i) {
        if (!onEitherEdge(windowCorners[2 * i], left, right) || !onEitherEdge(windowCorners[2 * i + 1], bottom, top)) {
            return false;
        }
    }
    if (!(wholePixelEdge(left, left) && wholePixelEdge(right, right) && wholePixelEdge(bottom, bottom) &&
          wholePixelEdge(top, top))) {
        return false;
    }
    left = std::min(std::max(left, 0.0f), maxX);
    right = std::min(std::max(right, 0.0f), maxX);
    bottom = std::min(std::max(bottom, 0.0f), maxY);
    top = std::min(std::max(top, 0.0f), maxY);
    box[0] = static_cast<int32>(left);
    box[1] = static_cast<int32>(bottom);
    box[2] = static_cast<int32>(right - left);
    box[3] = static_cast<int32>(top - bottom);
    return true;
}

bool DrawingGeometry::isDrawableRect(const TransformationMatrix& matrix, float32 x, float32 y, float32 w,
                                     float32 h) {
    const float32 values[10] = {x, y, w, h, matrix.m[0], matrix.m[1], matrix.m[4], matrix.m[5], matrix.m[12],
                                matrix.m[13]};
    for (const float32 value : values) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

void DrawingGeometry::strokeRectVertices(float32 x, float32 y, float32 w, float32 h, float32 t, float32 vertices[24]) {
    const float32 m = t / 2.0f;
    const float32 values[24] = {x - m,     y - m,     x + w + m, y - m,     x - m,     y + m,
                                x + w + m, y + m,     x - m,     y + h - m, x + w + m, y + h - m,
                                x - m,     y + h + m, x + w + m, y + h + m, x + m,     y + m,
                                x + m,     y + h - m, x + w - m, y + m,     x + w - m, y + h - m};
    std::memcpy(vertices, values, sizeof values);
}

void DrawingGeometry::mapPairs(const TransformationMatrix& matrix, float32* pairs, uint32 count) {
    for (uint32 i = 0; i < count; ++i) {
        matrix.mapPoint(pairs[2 * i], pairs[2 * i + 1], pairs[2 * i], pairs[2 * i + 1]);
    }
}

bool DrawingGeometry::mapsTexelForPixel(const TransformationMatrix& matrix, float32 x, float32 y, float32 w, float32 h,
                                        float32 texelsWide, float32 texelsHigh) {
    if (w != texelsWide || h != texelsHigh) {
        return false;
    }
    const float32* m = matrix.m;
    // Element k is row k mod 4, column k div 4: only the x and y scales (±1) and the translation may differ from
    // the identity's.
    const bool movesAndMirrors = std::fabs(m[0]) == 1.0f && std::fabs(m[5]) == 1.0f && m[10] == 1.0f && m[15] == 1.0f &&
                                 m[1] == 0.0f && m[2] == 0.0f && m[3] == 0.0f && m[4] == 0.0f && m[6] == 0.0f &&
                                 m[7] == 0.0f && m[8] == 0.0f && m[9] == 0.0f && m[11] == 0.0f;
    if (!movesAndMirrors) {
        return false;
    }
    float32 corner[2] = {x, y};
    mapPairs(matrix, corner, 1);
    const auto whole = [](float32 value) { return std::isfinite(value) && std::floor(value) == value; };
    return whole(corner[0]) && whole(corner[1]) && whole(w) && whole(h);
}

float32 DrawingGeometry::transformedLineWidth(const TransformationMatrix& matrix, float32 lineWidth) {
    float32 x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    matrix.mapPoint(0.0f, 0.0f, x0, y0);
    matrix.mapPoint(0.0f, lineWidth, x1, y1);
    return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
}

DrawingGeometry::DeviceStroke DrawingGeometry::deviceStroke(const TransformationMatrix& matrix, float32 lineWidth) {
    if (path::LinearMap::keepsCircles(matrix)) {
        const float32 width = transformedLineWidth(matrix, lineWidth);
        return DeviceStroke{width, path::LinearMap(), width};
    }
    const path::LinearMap pen = path::LinearMap::of(matrix);
    // An offset of half the width in user space moves x by at most its length times the norm of the pen's first
    // row, and y by that of its second.
    const float64 acrossX = std::sqrt(static_cast<float64>(pen.a) * pen.a + static_cast<float64>(pen.c) * pen.c);
    const float64 acrossY = std::sqrt(static_cast<float64>(pen.b) * pen.b + static_cast<float64>(pen.d) * pen.d);
    return DeviceStroke{lineWidth, pen, static_cast<float32>(lineWidth * std::max(acrossX, acrossY))};
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
