#ifndef COM_TESSARINE_CORE_GRAPHICS_TESSELLATIONBUFFERS_H
#define COM_TESSARINE_CORE_GRAPHICS_TESSELLATIONBUFFERS_H

#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/path/TessellationData.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class TessellationBuffers
 The GL buffer objects the batch renderers of both OpenGL ES APIs draw a
 path's tessellation from, one pair per chunk: created (1.3 times the bytes
 needed, GL_DYNAMIC_DRAW) or grown when too small, written with
 glBufferSubData when the tessellation changed or the chunk has none yet,
 bound as they are otherwise. Main thread only.
*/
class TessellationBuffers {
public:
    /*!
     @method bindChunk
     Binds the chunk's vertex and index buffers to GL_ARRAY_BUFFER and
     GL_ELEMENT_ARRAY_BUFFER, uploading positions (or, without positions, the
     coloured vertices) first when needed; the first upload of a tessellation
     hands it the deleter that lets its buffers go. False (nothing bound) for
     an empty chunk.
    */
    static bool bindChunk(path::TessellationData& tessellation, uint32 chunkIndex, bool positions);

    /*! Binds 0 to both buffer targets. */
    static void unbind();
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
