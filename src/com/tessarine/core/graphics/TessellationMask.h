#ifndef COM_TESSARINE_CORE_GRAPHICS_TESSELLATIONMASK_H
#define COM_TESSARINE_CORE_GRAPHICS_TESSELLATIONMASK_H

#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/path/TessellationData.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class TessellationMask
 Draws a path's triangles at once, chunk by chunk, through either OpenGL ES
 API's batch renderer: how both contexts draw a shape again into the stencil
 buffer (a mask) after drawing it.
*/
class TessellationMask {
public:
    /*!
     With coloured, each chunk's coloured vertices; otherwise its positions in
     color (RGBA8). Chunks without the vertices asked for draw nothing.
    */
    template <typename Renderer>
    static void draw(Renderer& renderer, const path::TessellationData& triangles, bool coloured, const uint8* color) {
        for (uint32 i = 0; i < triangles.getChunkCount(); ++i) {
            const path::TessellationData::Chunk& chunk = triangles.getChunk(i);
            const uint32 indexCount = static_cast<uint32>(chunk.indices.size());
            if (coloured && !chunk.coloredVertices.empty()) {
                renderer.drawColoredTriangles(chunk.coloredVertices.data(), chunk.indices.data(), indexCount);
            } else if (!coloured && !chunk.vertices.empty()) {
                renderer.drawSolid(&chunk.vertices.data()->x, chunk.indices.data(), indexCount, color);
            }
        }
    }
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
