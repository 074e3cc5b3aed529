#ifndef COM_TESSARINE_CORE_GRAPHICS_GLES1_TEXTUREGEOMETRYVBO_H
#define COM_TESSARINE_CORE_GRAPHICS_GLES1_TEXTUREGEOMETRYVBO_H

#include <memory>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/BatchVertex.h"
#include "com/tessarine/core/graphics/VertexExtent.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles1 {

/*!
 @class TextureGeometryVBO
 The pre-built geometry of a tiled pattern in two GL buffer objects: opaque
 textured vertices (16 bytes each) and 16-bit indices. Its contents never
 change; destroying it deletes both buffers. Main thread only, on the GL
 context that made it.
*/
class TextureGeometryVBO {
public:
    /*! Uploads the vertices and indices (GL_STATIC_DRAW), leaving no buffer bound. */
    TextureGeometryVBO(const BatchVertexOpaque* vertices, uint32 vertexCount, const uint16* indices,
                       uint32 indexCount);
    ~TextureGeometryVBO();

    TextureGeometryVBO(const TextureGeometryVBO&) = delete;
    TextureGeometryVBO& operator=(const TextureGeometryVBO&) = delete;

    uint32 getVertexBuffer() const { return vertexBuffer; }
    uint32 getIndexBuffer() const { return indexBuffer; }
    uint32 getIndexCount() const { return indexCount; }
    /*! Where the vertices lie, kept from the upload: the buffers are not read back. */
    const VertexExtent& getExtent() const { return extent; }

private:
    uint32 vertexBuffer;
    uint32 indexBuffer;
    uint32 indexCount;
    VertexExtent extent;
};

typedef std::shared_ptr<TextureGeometryVBO> SPTextureGeometryVBO;

} // namespace gles1
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
