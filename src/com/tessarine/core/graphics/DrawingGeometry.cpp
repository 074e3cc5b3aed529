#include "com/tessarine/core/graphics/DrawingGeometry.h"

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

float32 DrawingGeometry::transformedLineWidth(const TransformationMatrix& matrix, float32 lineWidth) {
    float32 x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    matrix.mapPoint(0.0f, 0.0f, x0, y0);
    matrix.mapPoint(0.0f, lineWidth, x1, y1);
    return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
