/*
 * Turns queued lists and direct draws into fixed-function array pointers followed by
 * glDrawElements. A draw first settles texturing through a cached switch, which the notification
 * methods at the end mark unknown when GL may have changed behind it. Between draws, blending and
 * the vertex and colour arrays stay enabled, so a path that turns one off turns it on again. Draws
 * from client memory and from buffer objects share the same pointer calls, so the buffer paths
 * unbind when done; otherwise a later client address would be taken as a buffer offset.
 */
#include "com/tessarine/core/graphics/gles1/BatchRenderer.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstddef>
#include <cstdint>

#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/graphics/TessellationBuffers.h"
#include "com/tessarine/core/graphics/gles1/ExtensionManager.h"
#include "com/tessarine/core/graphics/gles1/OESFramebuffer.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles1 {

namespace {

const GLsizei COLORED_STRIDE = sizeof(path::TessellationData::ColoredTriangleVertex);
// Added to a client address in submitColoredTriangles, but passed alone as a buffer offset in
// submitTessellation.
const std::size_t COLORED_COLOR_OFFSET = offsetof(path::TessellationData::ColoredTriangleVertex, color);

// Held by its base type and handed with useCount to releaseShared. The downcast in getInstance
// relies on a BatchRenderer being the object stored here.
GLBatchRenderer* instance = nullptr;
uint32 useCount = 0;

// Points the vertex and texture-coordinate arrays at opaque vertices (16 bytes each), from base: a client pointer
// or a buffer offset. A buffer offset is no address, so the member's offset is added as an integer.
void pointAtOpaqueVertices(std::uintptr_t base) {
    glVertexPointer(2, GL_FLOAT, sizeof(BatchVertexOpaque), reinterpret_cast<const void*>(base));
    glTexCoordPointer(2, GL_FLOAT, sizeof(BatchVertexOpaque),
                      reinterpret_cast<const void*>(base + offsetof(BatchVertexOpaque, u)));
}

} // namespace

BatchRenderer* BatchRenderer::getInstance() {
    if (instance == nullptr) {
        instance = new BatchRenderer();
    }
    // The call that creates the renderer is counted too, so each getInstance needs its own
    // releaseInstance.
    ++useCount;
    return static_cast<BatchRenderer*>(instance);
}

void BatchRenderer::releaseInstance() {
    releaseShared(instance, useCount);
}

// The texturing state starts as unknown although it is enabled below, so the first switch issues
// its GL calls whichever way it goes.
BatchRenderer::BatchRenderer() : texturingEnabled(true), texturingStateUnknown(true) {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Source colours count as already multiplied by their alpha: half-transparent red is (128, 0,
    // 0, 128), is added as it stands, and keeps 127/255 of what lies below.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Before the first context binds its target, the bound framebuffer may be no drawable one.
    if (OESFramebuffer::get().checkFramebufferStatus(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Asked for here so that the limits are read while a GL context is current.
    ExtensionManager::getInstance();
    // The destructor takes this registration back; otherwise the listener list would keep a
    // pointer to a deleted renderer.
    GraphicsContext::addDirtyListener(this);
}

BatchRenderer::~BatchRenderer() {
    GraphicsContext::removeDirtyListener(this);
}

void BatchRenderer::drawTexturedList(const QueuedQuads<BatchVertex>& quads, bool allWhite) {
    (void)allWhite;
    enableTexturing();
    bindTexture(quads.texture);
    const char* base = reinterpret_cast<const char*>(quads.vertices);
    glVertexPointer(2, GL_FLOAT, sizeof(BatchVertex), base);
    glTexCoordPointer(2, GL_FLOAT, sizeof(BatchVertex), base + offsetof(BatchVertex, u));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(BatchVertex), base + offsetof(BatchVertex, color));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads.indexCount), GL_UNSIGNED_SHORT, quads.indices);
}

// The null colour selects the opaque path: white, with blending off.
void BatchRenderer::drawOpaqueList(const QueuedQuads<BatchVertexOpaque>& quads) {
    submitOpaqueQuads(quads.texture, quads.vertices, quads.indices, quads.indexCount, nullptr);
}

void BatchRenderer::submitColoredTriangles(const path::TessellationData::ColoredTriangleVertex* vertices,
                                           const uint16* indices, uint32 indexCount) {
    // Returning before the switch leaves the texturing state untouched by an empty draw.
    if (indexCount == 0) {
        return;
    }
    disableTexturing();
    const char* base = reinterpret_cast<const char*>(vertices);
    glVertexPointer(2, GL_FLOAT, COLORED_STRIDE, base);
    glColorPointer(4, GL_UNSIGNED_BYTE, COLORED_STRIDE, base + COLORED_COLOR_OFFSET);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
}

// While the colour array is enabled GL takes colours from it and ignores glColor4ub, so the array
// is off for the length of draw. It is enabled again afterwards because the textured and coloured
// paths set only its pointer. The colour must not be null; callers choose a substitute first.
void BatchRenderer::drawUniformColor(const uint8* color, const std::function<void()>& draw) {
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4ub(color[0], color[1], color[2], color[3]);
    draw();
    glEnableClientState(GL_COLOR_ARRAY);
}

void BatchRenderer::submitSolid(const float32* positions, const uint16* indices, uint32 indexCount,
                                const uint8* color) {
    if (positions == nullptr || indexCount == 0) {
        return;
    }
    disableTexturing();
    drawUniformColor(color, [&]() {
        // Stride 0 means tightly packed pairs: index 3 reads positions[6] and positions[7].
        glVertexPointer(2, GL_FLOAT, 0, positions);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
    });
}

// The colour decides which vertices are uploaded and drawn: with one, the bare positions; without,
// the vertices that carry their own colours.
void BatchRenderer::submitTessellation(path::TessellationData& tessellation, const uint8* color) {
    const bool positions = color != nullptr;
    disableTexturing();
    for (uint32 index = 0; index < tessellation.getChunkCount(); ++index) {
        const GLsizei indexCount = static_cast<GLsizei>(tessellation.getChunk(index).indices.size());
        // Must come before the pointer calls, since glVertexPointer and glColorPointer take the
        // buffer bound at that moment. An empty chunk binds nothing, so skipping it needs no
        // unbind.
        if (!TessellationBuffers::bindChunk(tessellation, index, positions)) {
            continue;
        }
        if (positions) {
            drawUniformColor(color, [&]() {
                // With buffers bound, null is offset 0: positions and indices both start at the
                // beginning of their buffers.
                glVertexPointer(2, GL_FLOAT, 0, nullptr);
                glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
            });
        } else {
            glVertexPointer(2, GL_FLOAT, COLORED_STRIDE, nullptr);
            glColorPointer(4, GL_UNSIGNED_BYTE, COLORED_STRIDE, reinterpret_cast<const void*>(COLORED_COLOR_OFFSET));
            glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
        }
        TessellationBuffers::unbind();
    }
}

void BatchRenderer::drawVBO(const TextureGeometryVBO& geometry, uint32 texture, const uint8* color) {
    // The extent comes ready from the geometry, as its vertices are in a GL buffer and not at hand
    // to be walked.
    reached([&](VertexExtent& extent) { extent = geometry.getExtent(); }, color);
    enableTexturing();
    glBindTexture(GL_TEXTURE_2D, texture);
    // This path calls glBindTexture itself, so the cached name is updated by hand to keep it
    // matching GL.
    boundTexture = static_cast<int32>(texture);
    glBindBuffer(GL_ARRAY_BUFFER, geometry.getVertexBuffer());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry.getIndexBuffer());
    // Base 0 makes the pointers offsets into the vertex buffer bound above: positions at 0,
    // texture coordinates at 8.
    pointAtOpaqueVertices(0);
    static const uint8 white[4] = {255, 255, 255, 255};
    // Without a colour the texels replace what lies below, so blending is off for this draw and
    // restored after it.
    if (color == nullptr) {
        glDisable(GL_BLEND);
    }
    drawUniformColor(color != nullptr ? color : white, [&]() {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(geometry.getIndexCount()), GL_UNSIGNED_SHORT, nullptr);
    });
    if (color == nullptr) {
        glEnable(GL_BLEND);
    }
    TessellationBuffers::unbind();
}

void BatchRenderer::drawOpaqueQuads(uint32 texture, const BatchVertexOpaque* vertices, const uint16* indices,
                                    uint32 indexCount, const uint8* color) {
    // Only vertices named by an index widen the extent; others in the array are not drawn.
    reached([&](VertexExtent& extent) { extent.addIndexed(vertices, indices, indexCount); }, color);
    submitOpaqueQuads(texture, vertices, indices, indexCount, color);
}

void BatchRenderer::submitOpaqueQuads(uint32 texture, const BatchVertexOpaque* vertices, const uint16* indices,
                                      uint32 indexCount, const uint8* color) {
    if (indexCount == 0) {
        return;
    }
    enableTexturing();
    bindTexture(texture);
    // No buffer may be bound to GL_ARRAY_BUFFER here, or this address would be read as an offset.
    pointAtOpaqueVertices(reinterpret_cast<std::uintptr_t>(vertices));
    static const uint8 white[4] = {255, 255, 255, 255};
    if (color == nullptr) {
        glDisable(GL_BLEND);
    }
    drawUniformColor(color != nullptr ? color : white, [&]() {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
    });
    if (color == nullptr) {
        glEnable(GL_BLEND);
    }
}

void BatchRenderer::setTexturing(bool enabled) {
    // The flag alone is not enough to skip the calls: it tells what was last set here, which GL
    // may no longer hold.
    if (!texturingStateUnknown && texturingEnabled == enabled) {
        return;
    }
    if (enabled) {
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    } else {
        glDisable(GL_TEXTURE_2D);
        // The array goes off with the texture unit because GL fetches from enabled arrays: an
        // untextured draw would otherwise read through the coordinate pointer of an earlier draw,
        // whose memory may be gone.
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    texturingEnabled = enabled;
    texturingStateUnknown = false;
}

void BatchRenderer::enableTexturing() {
    setTexturing(true);
}

void BatchRenderer::disableTexturing() {
    setTexturing(false);
}

void BatchRenderer::reapplyTexturingState() {
    // Marking the state unknown first gets past the early return in setTexturing, so the calls are
    // issued even when the flag does not change.
    texturingStateUnknown = true;
    setTexturing(texturingEnabled);
}

void BatchRenderer::resetCachedState() {
    texturingStateUnknown = true;
    // No texture or framebuffer name is -1, so the cached value cannot match a real one. The
    // texturingEnabled flag keeps its value, which reapplyTexturingState can still put into
    // effect.
    boundTexture = -1;
    boundFramebuffer = -1;
}

void BatchRenderer::setGraphicsContext(GraphicsContext* context) {
    GLBatchRenderer::setGraphicsContext(context);
    // The flag describes GL as it was before the change of context, so it cannot be relied on to
    // skip a switch.
    texturingStateUnknown = true;
}

void BatchRenderer::onTextureBindingChanged() {
    texturingStateUnknown = true;
    boundTexture = -1;
}

void BatchRenderer::onExternalGLStateChanged() {
    // Unlike onTextureBindingChanged, this keeps boundTexture, so it suits changes that leave the
    // texture binding alone.
    texturingStateUnknown = true;
}

void BatchRenderer::onGLTakenBack() {
    texturingStateUnknown = true;
    boundTexture = -1;
    boundFramebuffer = -1;
}

} // namespace gles1
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
