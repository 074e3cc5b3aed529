#include "com/tessarine/core/graphics/gles1/PatternTiling.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/graphics/Pattern.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles1 {

namespace {

// A tiling whose whole cells would need this many indices or more is drawn in halves.
const float64 SPLIT_ESTIMATE = 65001.0;
const uint64 MAX_VERTICES = 65536;
// Less than this is left of a row or column after float steps: no cell.
const float32 SLIVER = 1e-3f;

bool repeatsX(int32 repetition) {
    return repetition != Pattern::REPEAT_Y && repetition != Pattern::NO_REPEAT;
}

bool repeatsY(int32 repetition) {
    return repetition != Pattern::REPEAT_X && repetition != Pattern::NO_REPEAT;
}

// One side of a tiling: cells of size cell laid from start to end, the first one shortened by the phase, the
// last one cut at end; each carries its part of the texture range tMin..tMax of a whole cell.
struct Axis {
    float32 start;
    float32 end;
    float32 cell;
    float32 phase;
    float32 tMin;
    float32 tMax;

    Axis(float32 start, float32 length, float32 cell, bool repeated, float32 tMin, float32 tMax)
        : start(start), end(start + length), cell(cell), phase(0.0f), tMin(tMin), tMax(tMax) {
        // A side that does not repeat has its one cell at 0 of the pattern's space, wherever the rectangle lies;
        // what of it the rectangle leaves out is cut.
        if (!repeated) {
            this->start = std::max(start, 0.0f);
            end = std::min(end, cell);
        }
        // Cell edges lie on multiples of the cell size, on both sides of 0.
        phase = std::fmod(std::fabs(this->start), cell);
        if (this->start < 0.0f && phase > 0.0f) {
            phase = cell - phase;
        }
    }

    template <typename Visit> void walk(Visit visit) const {
        const float32 range = tMax - tMin;
        float32 position = start;
        bool first = true;
        while (end - position > SLIVER) {
            float32 size = first ? cell - phase : cell;
            const float32 t0 = first ? tMin + range * phase / cell : tMin;
            float32 t1 = tMax;
            if (position + size > end) {
                size = end - position;
                t1 = t0 + range * size / cell;
            }
            visit(position, size, t0, t1);
            position += size;
            first = false;
        }
    }

    uint64 count() const {
        uint64 cells = 0;
        walk([&cells](float32, float32, float32, float32) { ++cells; });
        return cells;
    }
};

float32 cellWidth(const TextureFrame& frame) {
    const float32 scale = frame.getScale() > 0.0f ? frame.getScale() : 1.0f;
    return frame.getRect().size.width / scale;
}

float32 cellHeight(const TextureFrame& frame) {
    const float32 scale = frame.getScale() > 0.0f ? frame.getScale() : 1.0f;
    return frame.getRect().size.height / scale;
}

// The rows' end is cut to whole pixels.
float32 truncatedEnd(const Axis& axis) {
    return axis.end >= 0.0f ? std::floor(axis.end) : axis.end;
}

Axis columnsOf(float32 x, float32 w, const TextureFrame& frame, int32 repetition, float32 uMin, float32 uMax) {
    return Axis(x, w, cellWidth(frame), repeatsX(repetition), uMin, uMax);
}

Axis rowsOf(float32 y, float32 h, const TextureFrame& frame, int32 repetition, float32 vMin, float32 vMax) {
    Axis rows(y, h, cellHeight(frame), repeatsY(repetition), vMin, vMax);
    rows.end = truncatedEnd(rows);
    return rows;
}

} // namespace

bool PatternTiling::Key::operator<(const Key& other) const {
    return std::tie(x, y, w, h, frameX, frameY, frameWidth, frameHeight, frameScale, textureName, textureAddress,
                    pixelsWide, pixelsHigh, repetition) <
           std::tie(other.x, other.y, other.w, other.h, other.frameX, other.frameY, other.frameWidth,
                    other.frameHeight, other.frameScale, other.textureName, other.textureAddress, other.pixelsWide,
                    other.pixelsHigh, other.repetition);
}

PatternTiling::Key PatternTiling::key(float32 x, float32 y, float32 w, float32 h, const TextureFrame& frame,
                                      int32 repetition) {
    const Texture2D& texture = *frame.getTexture();
    const Rectangle& rect = frame.getRect();
    return Key{x,
               y,
               w,
               h,
               rect.origin.x,
               rect.origin.y,
               rect.size.width,
               rect.size.height,
               frame.getScale(),
               texture.getName(),
               reinterpret_cast<std::uintptr_t>(&texture),
               texture.getPixelsWide(),
               texture.getPixelsHigh(),
               repetition};
}

bool PatternTiling::fillsTexture(const TextureFrame& frame) {
    const Texture2D& texture = *frame.getTexture();
    const Dimension2D content = texture.getContentSize();
    const float32 pixelsWide = static_cast<float32>(texture.getPixelsWide());
    const float32 pixelsHigh = static_cast<float32>(texture.getPixelsHigh());
    // A frame of part of an atlas would repeat the whole atlas.
    const Rectangle& rect = frame.getRect();
    return content.width == pixelsWide && content.height == pixelsHigh && rect.origin.x == 0.0f &&
           rect.origin.y == 0.0f && rect.size.width == pixelsWide && rect.size.height == pixelsHigh;
}

constexpr float64 PatternTiling::MAX_CELLS;

float64 PatternTiling::estimateCells(float32 w, float32 h, const TextureFrame& frame, int32 repetition) {
    // A phase adds a partial cell at each end.
    const float64 columns = repeatsX(repetition) ? static_cast<float64>(w) / cellWidth(frame) + 2.0 : 1.0;
    const float64 rows = repeatsY(repetition) ? static_cast<float64>(h) / cellHeight(frame) + 2.0 : 1.0;
    return columns * rows;
}

void PatternTiling::countCells(float32 x, float32 y, float32 w, float32 h, const TextureFrame& frame,
                               int32 repetition, uint64& columns, uint64& rows) {
    columns = columnsOf(x, w, frame, repetition, 0.0f, 1.0f).count();
    rows = rowsOf(y, h, frame, repetition, 0.0f, 1.0f).count();
}

PatternTiling::Split PatternTiling::split(float32 x, float32 y, float32 w, float32 h, const TextureFrame& frame,
                                          int32 repetition) {
    const Rectangle& rect = frame.getRect();
    // Only a repeated side multiplies the cells: halving a side that is not repeated would lay its cell twice.
    const float64 across = repeatsX(repetition) ? static_cast<float64>(w) / rect.size.width : 1.0;
    const float64 down = repeatsY(repetition) ? static_cast<float64>(h) / rect.size.height : 1.0;
    if (std::trunc(6.0 * down * across) >= SPLIT_ESTIMATE) {
        return SPLIT_WIDTH;
    }
    uint64 columns = 0;
    uint64 rows = 0;
    countCells(x, y, w, h, frame, repetition, columns, rows);
    if (4 * columns * rows <= MAX_VERTICES) {
        return SPLIT_NONE;
    }
    return columns >= rows ? SPLIT_WIDTH : SPLIT_HEIGHT;
}

void PatternTiling::buildRepeatingQuad(float32 x, float32 y, float32 w, float32 h, const TextureFrame& frame,
                                       std::vector<BatchVertexOpaque>& vertices, std::vector<uint16>& indices) {
    // One period is the picture's own size, which a halved picture or a supersampled canvas spans with fewer or
    // more texels.
    const float32 fw = cellWidth(frame);
    const float32 fh = cellHeight(frame);
    const uint16 base = static_cast<uint16>(vertices.size());
    const float32 corners[4][2] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
    for (const auto& corner : corners) {
        vertices.push_back(BatchVertexOpaque{corner[0], corner[1], corner[0] / fw, corner[1] / fh});
    }
    for (uint16 index : {0, 1, 2, 2, 1, 3}) {
        indices.push_back(static_cast<uint16>(base + index));
    }
}

void PatternTiling::buildCells(float32 x, float32 y, float32 w, float32 h, const TextureFrame& frame, int32 repetition,
                               std::vector<BatchVertexOpaque>& vertices, std::vector<uint16>& indices) {
    const Texture2D& texture = *frame.getTexture();
    const float32 pixelsWide = static_cast<float32>(texture.getPixelsWide());
    const float32 pixelsHigh = static_cast<float32>(texture.getPixelsHigh());
    const Rectangle& rect = frame.getRect();
    // Every cell takes the whole picture: under a scale or a turn, the filtering at its edges reaches into the
    // texels past the picture, which repeat its edges (TexturePadding).
    const float32 uMin = rect.origin.x / pixelsWide;
    const float32 uMax = (rect.origin.x + rect.size.width) / pixelsWide;
    const float32 vMin = rect.origin.y / pixelsHigh;
    const float32 vMax = (rect.origin.y + rect.size.height) / pixelsHigh;
    const Axis columns = columnsOf(x, w, frame, repetition, uMin, uMax);
    const Axis rows = rowsOf(y, h, frame, repetition, vMin, vMax);
    const std::size_t first = vertices.size();
    rows.walk([&](float32 rowY, float32 height, float32 t0, float32 t1) {
        columns.walk([&](float32 colX, float32 width, float32 s0, float32 s1) {
            const uint16 base = static_cast<uint16>(vertices.size() - first);
            vertices.push_back(BatchVertexOpaque{colX, rowY, s0, t0});
            vertices.push_back(BatchVertexOpaque{colX + width, rowY, s1, t0});
            vertices.push_back(BatchVertexOpaque{colX, rowY + height, s0, t1});
            vertices.push_back(BatchVertexOpaque{colX + width, rowY + height, s1, t1});
            for (uint16 index : {0, 1, 2, 2, 1, 3}) {
                indices.push_back(static_cast<uint16>(base + index));
            }
        });
    });
}

} // namespace gles1
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
