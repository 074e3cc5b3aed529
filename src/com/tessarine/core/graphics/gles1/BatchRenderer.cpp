#include "com/tessarine/core/graphics/gles1/BatchRenderer.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstddef>
#include <cstdint>

#include "com/tessarine/core/Logger.h"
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

const std::size_t INITIAL_LIST_CAPACITY = 20000;
const std::size_t INITIAL_OPAQUE_CAPACITY = 1000;
const GLsizei COLORED_STRIDE = sizeof(path::TessellationData::ColoredTriangleVertex);
const std::size_t COLORED_COLOR_OFFSET = offsetof(path::TessellationData::ColoredTriangleVertex, color);

BatchRenderer* instance = nullptr;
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
    ++useCount;
    return instance;
}

void BatchRenderer::releaseInstance() {
    if (useCount == 0) {
        return;
    }
    if (--useCount == 0) {
        delete instance;
        instance = nullptr;
    }
}

BatchRenderer::BatchRenderer()
    : texturedVertexCount(0),
      coloredVertexCount(0),
      currentContext(nullptr),
      boundTexture(-1),
      boundFramebuffer(-1),
      texturingEnabled(true),
      texturingStateUnknown(true),
      stencilEnabled(false) {
    texturedVertices.reserve(INITIAL_LIST_CAPACITY);
    coloredVertices.reserve(INITIAL_LIST_CAPACITY);
    texturedIndices.reserve(INITIAL_LIST_CAPACITY);
    coloredIndices.reserve(INITIAL_LIST_CAPACITY);
    opaqueVertices.reserve(INITIAL_OPAQUE_CAPACITY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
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
    ExtensionManager::getInstance();
    GraphicsContext::addDirtyListener(this);
}

BatchRenderer::~BatchRenderer() {
    GraphicsContext::removeDirtyListener(this);
}

void BatchRenderer::setCurrentTextureFrame(const SPTextureFrame& frame) {
    if (currentFrame && currentFrame->getTexture() && frame->getTexture() &&
        currentFrame->getTexture()->getName() == frame->getTexture()->getName()) {
        return;
    }
    flushTextured();
    flushColoredTriangles();
    currentFrame = frame;
}

void BatchRenderer::addTexturedQuad(const SPTextureFrame& frame, const TransformationMatrix& matrix, float32 sx,
                                    float32 sy, float32 sw, float32 sh, float32 dx, float32 dy, float32 dw,
                                    float32 dh, const uint8* color, bool opaque) {
    if (!frame || !frame->getTexture()) {
        QPLX_LOG_ERROR("A quad without a texture cannot be drawn.");
        return;
    }
    if (texturedIndices.size() > MAX_QUEUED_INDICES || opaqueVertices.size() > MAX_QUEUED_INDICES) {
        flushTextured();
    }
    setCurrentTextureFrame(frame);

    const Texture2D& texture = *frame->getTexture();
    const float32 textureWidth = static_cast<float32>(texture.getPixelsWide());
    const float32 textureHeight = static_cast<float32>(texture.getPixelsHigh());
    const Rectangle& rect = frame->getRect();
    const float32 uLeft = (rect.origin.x + sx) / textureWidth;
    const float32 vTop = (rect.origin.y + sy) / textureHeight;
    const float32 uRight = (rect.origin.x + sx + sw) / textureWidth;
    const float32 vBottom = (rect.origin.y + sy + sh) / textureHeight;
    BatchVertexOpaque corners[4] = {{dx, dy, uLeft, vTop},
                                    {dx + dw, dy, uRight, vTop},
                                    {dx, dy + dh, uLeft, vBottom},
                                    {dx + dw, dy + dh, uRight, vBottom}};
    matrix.mapPointsGeneric(corners, 4);
    if (opaque) {
        if (!texturedVertices.empty()) {
            flushTextured();
        }
        opaqueVertices.insert(opaqueVertices.end(), corners, corners + 4);
    } else {
        if (!opaqueVertices.empty()) {
            flushTextured();
        }
        for (const BatchVertexOpaque& corner : corners) {
            texturedVertices.push_back(
                BatchVertex{corner.x, corner.y, corner.u, corner.v, {color[0], color[1], color[2], color[3]}});
        }
    }
    const uint16 base = static_cast<uint16>(texturedVertexCount);
    for (uint16 index : {0, 1, 2, 2, 1, 3}) {
        texturedIndices.push_back(static_cast<uint16>(base + index));
    }
    texturedVertexCount += 4;
}

void BatchRenderer::addColoredTriangles(const path::TessellationData& tessellation) {
    for (uint32 index = 0; index < tessellation.getChunkCount(); ++index) {
        const path::TessellationData::Chunk& chunk = tessellation.getChunk(index);
        addColoredTriangles(chunk.coloredVertices.data(), static_cast<uint32>(chunk.coloredVertices.size()),
                            chunk.indices.data(), static_cast<uint32>(chunk.indices.size()));
    }
}

bool BatchRenderer::reserveColored(uint32 vertexCount) {
    if (vertexCount > MAX_LIST_VERTICES) {
        QPLX_LOG_ERROR("%u coloured vertices are more than one draw reaches; they are not drawn.", vertexCount);
        return false;
    }
    // 16-bit indices reach 65,536 vertices: a list that would pass them is drawn first.
    if (coloredIndices.size() > MAX_QUEUED_INDICES || coloredVertexCount + vertexCount > MAX_LIST_VERTICES) {
        flushColoredTriangles();
    }
    return true;
}

void BatchRenderer::appendColoredIndices(const uint16* indices, uint32 indexCount, uint32 vertexCount) {
    const uint32 base = coloredVertexCount;
    for (uint32 index = 0; index < indexCount; ++index) {
        coloredIndices.push_back(static_cast<uint16>(base + indices[index]));
    }
    coloredVertexCount += vertexCount;
}

void BatchRenderer::addColoredTriangles(const path::TessellationData::ColoredTriangleVertex* vertices,
                                        uint32 vertexCount, const uint16* indices, uint32 indexCount) {
    if (vertexCount == 0 || indexCount == 0 || !reserveColored(vertexCount)) {
        return;
    }
    coloredVertices.insert(coloredVertices.end(), vertices, vertices + vertexCount);
    appendColoredIndices(indices, indexCount, vertexCount);
}

void BatchRenderer::addColoredTriangles(const float32* xy, uint32 vertexCount, const Color4<unsigned char>& color,
                                        const uint16* indices, uint32 indexCount) {
    if (vertexCount == 0 || indexCount == 0 || !reserveColored(vertexCount)) {
        return;
    }
    for (uint32 vertex = 0; vertex < vertexCount; ++vertex) {
        coloredVertices.emplace_back(Point2D(xy[2 * vertex], xy[2 * vertex + 1]), color);
    }
    appendColoredIndices(indices, indexCount, vertexCount);
}

void BatchRenderer::flushTextured() {
    if (!texturedVertices.empty() && !texturedIndices.empty() && currentFrame) {
        enableTexturing();
        bindTexture(currentFrame->getTexture()->getName());
        const char* base = reinterpret_cast<const char*>(texturedVertices.data());
        glVertexPointer(2, GL_FLOAT, sizeof(BatchVertex), base);
        glTexCoordPointer(2, GL_FLOAT, sizeof(BatchVertex), base + offsetof(BatchVertex, u));
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(BatchVertex), base + offsetof(BatchVertex, color));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(texturedIndices.size()), GL_UNSIGNED_SHORT,
                       texturedIndices.data());
    } else if (!opaqueVertices.empty() && currentFrame) {
        drawOpaqueQuads(currentFrame->getTexture()->getName(), opaqueVertices.data(), texturedIndices.data(),
                        static_cast<uint32>(texturedIndices.size()), nullptr);
    }
    texturedVertices.clear();
    opaqueVertices.clear();
    texturedIndices.clear();
    texturedVertexCount = 0;
}

void BatchRenderer::flushColoredTriangles() {
    if (!coloredVertices.empty()) {
        drawColoredTriangles(coloredVertices.data(), coloredIndices.data(),
                             static_cast<uint32>(coloredIndices.size()));
    }
    coloredVertices.clear();
    coloredIndices.clear();
    coloredVertexCount = 0;
}

void BatchRenderer::flush() {
    flushTextured();
    flushColoredTriangles();
}

void BatchRenderer::discardBatches() {
    texturedVertices.clear();
    opaqueVertices.clear();
    texturedIndices.clear();
    texturedVertexCount = 0;
    coloredVertices.clear();
    coloredIndices.clear();
    coloredVertexCount = 0;
}

void BatchRenderer::drawColoredTriangles(const path::TessellationData& tessellation) {
    for (uint32 index = 0; index < tessellation.getChunkCount(); ++index) {
        const path::TessellationData::Chunk& chunk = tessellation.getChunk(index);
        if (!chunk.coloredVertices.empty()) {
            drawColoredTriangles(chunk.coloredVertices.data(), chunk.indices.data(),
                                 static_cast<uint32>(chunk.indices.size()));
        }
    }
}

void BatchRenderer::drawColoredTriangles(const path::TessellationData::ColoredTriangleVertex* vertices,
                                         const uint16* indices, uint32 indexCount) {
    if (indexCount == 0) {
        return;
    }
    disableTexturing();
    const char* base = reinterpret_cast<const char*>(vertices);
    glVertexPointer(2, GL_FLOAT, COLORED_STRIDE, base);
    glColorPointer(4, GL_UNSIGNED_BYTE, COLORED_STRIDE, base + COLORED_COLOR_OFFSET);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
}

void BatchRenderer::drawUniformColor(const uint8* color, const std::function<void()>& draw) {
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4ub(color[0], color[1], color[2], color[3]);
    draw();
    glEnableClientState(GL_COLOR_ARRAY);
}

void BatchRenderer::drawSolid(const float32* positions, const uint16* indices, uint32 indexCount,
                              const uint8* color) {
    if (positions == nullptr || indexCount == 0) {
        return;
    }
    disableTexturing();
    drawUniformColor(color, [&]() {
        glVertexPointer(2, GL_FLOAT, 0, positions);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
    });
}

void BatchRenderer::drawTessellation(path::TessellationData& tessellation, const uint8* color) {
    const bool positions = color != nullptr;
    disableTexturing();
    for (uint32 index = 0; index < tessellation.getChunkCount(); ++index) {
        const GLsizei indexCount = static_cast<GLsizei>(tessellation.getChunk(index).indices.size());
        if (!TessellationBuffers::bindChunk(tessellation, index, positions)) {
            continue;
        }
        if (positions) {
            drawUniformColor(color, [&]() {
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
    enableTexturing();
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture = static_cast<int32>(texture);
    glBindBuffer(GL_ARRAY_BUFFER, geometry.getVertexBuffer());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry.getIndexBuffer());
    pointAtOpaqueVertices(0);
    static const uint8 white[4] = {255, 255, 255, 255};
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
    if (indexCount == 0) {
        return;
    }
    enableTexturing();
    bindTexture(texture);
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
    if (!texturingStateUnknown && texturingEnabled == enabled) {
        return;
    }
    if (enabled) {
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    } else {
        glDisable(GL_TEXTURE_2D);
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
    texturingStateUnknown = true;
    setTexturing(texturingEnabled);
}

void BatchRenderer::resetCachedState() {
    texturingStateUnknown = true;
    boundTexture = -1;
    boundFramebuffer = -1;
}

void BatchRenderer::bindTexture(uint32 name) {
    if (boundTexture != static_cast<int32>(name)) {
        glBindTexture(GL_TEXTURE_2D, name);
        boundTexture = static_cast<int32>(name);
    }
}

void BatchRenderer::setStencilEnabled(bool enabled) {
    if (stencilEnabled != enabled) {
        if (enabled) {
            glEnable(GL_STENCIL_TEST);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
        stencilEnabled = enabled;
    }
}

void BatchRenderer::setGraphicsContext(GraphicsContext* context) {
    currentContext = context;
    texturingStateUnknown = true;
}

void BatchRenderer::onTextureBindingChanged() {
    texturingStateUnknown = true;
    boundTexture = -1;
}

void BatchRenderer::onExternalGLStateChanged() {
    texturingStateUnknown = true;
}

} // namespace gles1
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
