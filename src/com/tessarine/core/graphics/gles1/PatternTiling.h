#ifndef COM_TESSARINE_CORE_GRAPHICS_GLES1_PATTERNTILING_H
#define COM_TESSARINE_CORE_GRAPHICS_GLES1_PATTERNTILING_H

#include <cstdint>
#include <vector>

#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/BatchVertex.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles1 {

/*!
 @class PatternTiling
 The geometry a pattern fills a rectangle with on OpenGL ES 1.1, which has no
 pattern shader: one textured quad per cell of the pattern's frame (the frame
 size divided by its scale), each taking the whole frame, laid from the
 rectangle's corner with the phase that puts cell edges on multiples of the
 cell size, the cells at the rectangle's edges cut (with their texture range)
 to fit. A side that does not repeat has one cell, at 0 of the pattern's
 space: "repeat-x" lays one row, "repeat-y" one column, "no-repeat" one cell,
 each cut to the rectangle (and nothing where the rectangle misses it). A
 repeated image that fills its power-of-two texture needs no cells: one quad
 with GL_REPEAT wrapping.

 16-bit indices reach 65,536 vertices: a tiling that would need more is split
 in halves (split) and each half tiled on its own.
*/
class PatternTiling {
public:
    /*!
     What the geometry of one tiling depends on, exactly: the rectangle, the
     frame's rectangle and scale, the texture (its GL name, the object's
     address and its size) and the repetition code. The key of the contexts'
     geometry cache.
    */
    struct Key {
        float32 x, y, w, h;
        float32 frameX, frameY, frameWidth, frameHeight, frameScale;
        uint32 textureName;
        std::uintptr_t textureAddress;
        uint32 pixelsWide, pixelsHigh;
        int32 repetition;

        bool operator<(const Key& other) const;
    };

    /*! How a rectangle too large for one draw is halved. */
    enum Split { SPLIT_NONE, SPLIT_WIDTH, SPLIT_HEIGHT };

    static Key key(float32 x, float32 y, float32 w, float32 h, const TextureFrame& frame, int32 repetition);

    /*! Whether the frame is its whole texture, and the image fills it (its content size is its pixel size). */
    static bool fillsTexture(const TextureFrame& frame);

    /*!
     Whether (x, y, w, h) is tiled in halves: by width when 6 × (h / fh) ×
     (w / fw) (counting only the repeated sides) reaches 65,001; and, along
     the side with more cells, whenever the cells laid need more than 65,536
     vertices.
    */
    static Split split(float32 x, float32 y, float32 w, float32 h, const TextureFrame& frame, int32 repetition);

    /*!
     Beyond this many cells a tiling is limited to what the target shows:
     tiling all of a huge rectangle would take millions of draws.
    */
    static constexpr float64 MAX_CELLS = 1048576.0;

    /*! At least as many cells as (x, y, w, h) lays, without laying them. */
    static float64 estimateCells(float32 w, float32 h, const TextureFrame& frame, int32 repetition);

    /*! The cells laid over (x, y, w, h), as columns and rows. */
    static void countCells(float32 x, float32 y, float32 w, float32 h, const TextureFrame& frame, int32 repetition,
                           uint64& columns, uint64& rows);

    /*!
     Appends one quad over (x, y, w, h) whose texture coordinates are the
     position divided by the cell size, for GL_REPEAT wrapping.
    */
    static void buildRepeatingQuad(float32 x, float32 y, float32 w, float32 h, const TextureFrame& frame,
                                   std::vector<BatchVertexOpaque>& vertices, std::vector<uint16>& indices);

    /*!
     Appends the cells over (x, y, w, h); indices count from the first vertex
     appended. The caller splits first: more cells than 16-bit indices reach
     are the caller's fault.
    */
    static void buildCells(float32 x, float32 y, float32 w, float32 h, const TextureFrame& frame, int32 repetition,
                           std::vector<BatchVertexOpaque>& vertices, std::vector<uint16>& indices);
};

} // namespace gles1
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
