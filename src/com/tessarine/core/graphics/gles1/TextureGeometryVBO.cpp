/*
 * Uploads a tiling's vertices and 16-bit indices once into two static GL buffers and deletes them
 * with the object. Both ends call GL, so the context that made the buffers must be current for
 * each.
 */
#include "com/tessarine/core/graphics/gles1/TextureGeometryVBO.h"

#include <GLES/gl.h>

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles1 {

TextureGeometryVBO::TextureGeometryVBO(const BatchVertexOpaque* vertices, uint32 vertexCount, const uint16* indices,
                                       uint32 indexCount)
    : vertexBuffer(0), indexBuffer(0), indexCount(indexCount) {
    extent.addVertices(vertices, vertexCount);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // GL takes the size in bytes: one cell's 4 vertices of 16 bytes make 64.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount) * sizeof(BatchVertexOpaque), vertices,
                 GL_STATIC_DRAW);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount) * sizeof(uint16), indices,
                 GL_STATIC_DRAW);
    // A buffer left bound would make later client-memory pointers be read as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

TextureGeometryVBO::~TextureGeometryVBO() {
    const GLuint buffers[2] = {vertexBuffer, indexBuffer};
    glDeleteBuffers(2, buffers);
}

} // namespace gles1
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
