#include "com/tessarine/core/graphics/TessellationBuffers.h"

#include <GLES2/gl2.h>

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

// Buffers grow with room to spare, so that a path that grows a little does not make a new buffer each frame.
const float32 BUFFER_GROWTH = 1.3f;

void deleteBuffer(uint32 name) {
    glDeleteBuffers(1, &name);
}

// Binds the buffer of name (creating it, or a larger one in its place, when it holds fewer than size bytes) and
// writes data into it.
void uploadBuffer(GLenum target, uint32& name, uint32& capacity, const void* data, std::size_t size) {
    if (name != 0 && capacity < size) {
        deleteBuffer(name);
        name = 0;
        capacity = 0;
    }
    if (name == 0) {
        glGenBuffers(1, &name);
        glBindBuffer(target, name);
        capacity = static_cast<uint32>(static_cast<float32>(size) * BUFFER_GROWTH);
        glBufferData(target, capacity, nullptr, GL_DYNAMIC_DRAW);
    } else {
        glBindBuffer(target, name);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(size), data);
}

} // namespace

bool TessellationBuffers::bindChunk(path::TessellationData& tessellation, uint32 chunkIndex, bool positions) {
    path::TessellationData::Chunk& chunk = tessellation.getChunk(chunkIndex);
    const std::size_t vertexCount = positions ? chunk.vertices.size() : chunk.coloredVertices.size();
    if (chunk.indices.empty() || vertexCount == 0) {
        return false;
    }
    // A chunk never uploaded (a copied result, or one drawn only from the lists so far) has no buffers yet.
    if (tessellation.isChanged() || chunk.vertexBuffer == 0 || chunk.indexBuffer == 0) {
        tessellation.setBufferDeleter(deleteBuffer);
        const void* vertexData = positions ? static_cast<const void*>(chunk.vertices.data())
                                           : static_cast<const void*>(chunk.coloredVertices.data());
        const std::size_t vertexBytes =
            vertexCount * (positions ? sizeof(Point2D) : sizeof(path::TessellationData::ColoredTriangleVertex));
        uploadBuffer(GL_ARRAY_BUFFER, chunk.vertexBuffer, chunk.vertexBufferCapacity, vertexData, vertexBytes);
        uploadBuffer(GL_ELEMENT_ARRAY_BUFFER, chunk.indexBuffer, chunk.indexBufferCapacity, chunk.indices.data(),
                     chunk.indices.size() * sizeof(uint16));
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, chunk.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, chunk.indexBuffer);
    }
    return true;
}

void TessellationBuffers::unbind() {
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
