/*
 * Gathers quads and triangles in CPU lists and hands each list to the API's submit methods when it
 * is flushed. A textured quad first settles the texture, then goes to the colour or the opaque
 * list, which share one index list and vertex count, so one of the two must be empty while the
 * other fills. Coloured triangles have lists of their own and are drawn after the textured ones in
 * a flush. Extents go to the painted target when a drawing is requested, not when its list is
 * drawn. The draw methods submit at once and leave the queue as it is.
 */
#include "com/tessarine/core/graphics/GLBatchRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/Texture2D.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

const std::size_t INITIAL_LIST_CAPACITY = 20000;
const std::size_t INITIAL_OPAQUE_CAPACITY = 1000;

// Adds every vertex of the tessellation's chunks, its bare positions and its coloured vertices alike.
void addTessellation(VertexExtent& extent, const path::TessellationData& tessellation) {
    for (uint32 index = 0; index < tessellation.getChunkCount(); ++index) {
        const path::TessellationData::Chunk& chunk = tessellation.getChunk(index);
        extent.addVertices(chunk.vertices.data(), chunk.vertices.size());
        extent.addVertices(chunk.coloredVertices.data(), chunk.coloredVertices.size());
    }
}

} // namespace

// The bound texture starts at -1, which differs from texture 0 too, so the first bindTexture
// reaches GL. The stencil and colour write flags start at GL's own initial state: test off, writes
// on.
GLBatchRenderer::GLBatchRenderer()
    : boundTexture(-1), boundFramebuffer(-1), stencilEnabled(false), colorWrites(true), texturedVertexCount(0),
      coloredVertexCount(0), currentContext(nullptr), paintedTarget(nullptr), inUserSpace(false),
      texturedBatchIsWhite(true), currentEdge(ContentEdge::whole()), texturedBatchReachesEdge(false),
      clampingEveryList(false) {
    texturedVertices.reserve(INITIAL_LIST_CAPACITY);
    coloredVertices.reserve(INITIAL_LIST_CAPACITY);
    texturedIndices.reserve(INITIAL_LIST_CAPACITY);
    coloredIndices.reserve(INITIAL_LIST_CAPACITY);
    opaqueVertices.reserve(INITIAL_OPAQUE_CAPACITY);
}

// The early return keeps the unsigned count from wrapping below 0. Both arguments are references,
// so the caller's pointer is null once the last user has gone.
void GLBatchRenderer::releaseShared(GLBatchRenderer*& instance, uint32& useCount) {
    if (useCount == 0) {
        return;
    }
    if (--useCount == 0) {
        delete instance;
        instance = nullptr;
    }
}

// GL names are compared, not frames, so different frames of one texture share a list. On a change
// the flush must come before the assignment, because flushTextured takes the texture from
// currentFrame. The coloured list is flushed too, so triangles queued so far stay beneath quads of
// the new texture.
void GLBatchRenderer::setCurrentTextureFrame(const SPTextureFrame& frame) {
    if (currentFrame && currentFrame->getTexture() && frame->getTexture() &&
        currentFrame->getTexture()->getName() == frame->getTexture()->getName()) {
        return;
    }
    flushTextured();
    flushColoredTriangles();
    currentFrame = frame;
}

void GLBatchRenderer::addTexturedQuad(const SPTextureFrame& frame, const TransformationMatrix& matrix, float32 sx,
                                      float32 sy, float32 sw, float32 sh, float32 dx, float32 dy, float32 dw,
                                      float32 dh, const uint8* color, bool opaque) {
    addTexturedQuad(frame, matrix, QuadEdges{sx, sy, sx + sw, sy + sh}, QuadEdges{dx, dy, dx + dw, dy + dh}, color,
                    opaque);
}

void GLBatchRenderer::addTexturedQuad(const SPTextureFrame& frame, const TransformationMatrix& matrix,
                                      const QuadEdges& source, const QuadEdges& destination, const uint8* color,
                                      bool opaque) {
    if (!frame || !frame->getTexture()) {
        QPLX_LOG_ERROR("A quad without a texture cannot be drawn.");
        return;
    }
    // A list of 60,000 indices still takes one more quad: 60,006 indices are 10,001 quads or
    // 40,004 vertices, which 16-bit indices reach.
    if (texturedIndices.size() > MAX_QUEUED_INDICES || opaqueVertices.size() > MAX_QUEUED_INDICES) {
        flushTextured();
    }
    setCurrentTextureFrame(frame);

    const Texture2D& texture = *frame->getTexture();
    const float32 textureWidth = static_cast<float32>(texture.getPixelsWide());
    const float32 textureHeight = static_cast<float32>(texture.getPixelsHigh());
    const Rectangle& rect = frame->getRect();
    // Source edges count from the frame's rectangle, so its origin is added before dividing by the
    // whole texture's size: origin 32 and left 16 in a texture 256 wide give 48 / 256 = 0.1875.
    const float32 uLeft = (rect.origin.x + source.left) / textureWidth;
    const float32 vTop = (rect.origin.y + source.top) / textureHeight;
    const float32 uRight = (rect.origin.x + source.right) / textureWidth;
    const float32 vBottom = (rect.origin.y + source.bottom) / textureHeight;
    const float32 left = destination.left, top = destination.top;
    const float32 right = destination.right, bottom = destination.bottom;
    // Only a quad that runs past the centres of the picture's last texels can sample beyond the picture, and only
    // where the texels there are not copies of its edges: the lists are drawn clamped to them only then, so that
    // other drawing keeps the driver's plainest texture path.
    const Dimension2D content = texture.getContentSizeInPixels();
    // With a picture 100 wide in a texture 128 wide the last texel's centre is at 99.5: a quad
    // ending at 100 reaches the edge, one ending at 99 does not. The larger of the two edges is
    // taken because a mirrored quad has left and right swapped.
    const bool reachesEdge =
        clampingEveryList ||
        (!texture.hasPaddedEdges() && ((content.width < textureWidth &&
                                        rect.origin.x + std::max(source.left, source.right) > content.width - 0.5f) ||
                                       (content.height < textureHeight &&
                                        rect.origin.y + std::max(source.top, source.bottom) > content.height - 0.5f)));
    currentEdge = ContentEdge::of(texture);

    if (opaque) {
        // The two textured lists share their indices and vertex count, so the other list is drawn
        // and cleared before this one grows; otherwise base would point at the wrong vertices.
        if (!texturedVertices.empty()) {
            flushTextured();
        }
        BatchVertexOpaque quad[4] = {{left, top, uLeft, vTop},
                                     {right, top, uRight, vTop},
                                     {left, bottom, uLeft, vBottom},
                                     {right, bottom, uRight, vBottom}};
        matrix.mapPointsGeneric(quad, 4);
        // The flag belongs to a list, and clearing a list does not reset it, so the first quad of
        // a new one does.
        if (opaqueVertices.empty()) {
            texturedBatchReachesEdge = false;
        }
        texturedBatchReachesEdge = texturedBatchReachesEdge || reachesEdge;
        opaqueVertices.insert(opaqueVertices.end(), quad, quad + 4);
        reached([&](VertexExtent& extent) { extent.addVertices(quad, 4); }, nullptr);
    } else {
        if (!opaqueVertices.empty()) {
            flushTextured();
        }
        const uint8 r = color[0], g = color[1], b = color[2], a = color[3];
        if (texturedVertices.empty()) {
            texturedBatchIsWhite = true;
            texturedBatchReachesEdge = false;
        }
        texturedBatchReachesEdge = texturedBatchReachesEdge || reachesEdge;
        // The bitwise and is 255 only when all four bytes are 255; one component of 254 makes it
        // 254, and the list stays not white until it is drawn.
        texturedBatchIsWhite = texturedBatchIsWhite && (r & g & b & a) == 255;
        BatchVertex quad[4] = {{left, top, uLeft, vTop, {r, g, b, a}},
                               {right, top, uRight, vTop, {r, g, b, a}},
                               {left, bottom, uLeft, vBottom, {r, g, b, a}},
                               {right, bottom, uRight, vBottom, {r, g, b, a}}};
        matrix.mapPointsGeneric(quad, 4);
        texturedVertices.insert(texturedVertices.end(), quad, quad + 4);
        reached([&](VertexExtent& extent) { extent.addVertices(quad, 4); }, color);
    }

    // Corners run top left, top right, bottom left, bottom right, and the two triangles share the
    // diagonal between the middle two. The second quad of a list has base 4 and indices 4, 5, 6,
    // 6, 5, 7.
    const uint16 base = static_cast<uint16>(texturedVertexCount);
    const uint16 indices[6] = {base,
                               static_cast<uint16>(base + 1),
                               static_cast<uint16>(base + 2),
                               static_cast<uint16>(base + 2),
                               static_cast<uint16>(base + 1),
                               static_cast<uint16>(base + 3)};
    texturedIndices.insert(texturedIndices.end(), indices, indices + 6);
    texturedVertexCount += 4;
}

void GLBatchRenderer::addColoredTriangles(const path::TessellationData& tessellation) {
    // One drawing: one extent, of all its chunks.
    reached([&](VertexExtent& extent) { addTessellation(extent, tessellation); }, nullptr);
    for (uint32 index = 0; index < tessellation.getChunkCount(); ++index) {
        const path::TessellationData::Chunk& chunk = tessellation.getChunk(index);
        queueColored(chunk.coloredVertices.data(), static_cast<uint32>(chunk.coloredVertices.size()),
                     chunk.indices.data(), static_cast<uint32>(chunk.indices.size()));
    }
}

void GLBatchRenderer::addColoredTriangles(const path::TessellationData::ColoredTriangleVertex* vertices,
                                          uint32 vertexCount, const uint16* indices, uint32 indexCount) {
    reached([&](VertexExtent& extent) { extent.addVertices(vertices, vertexCount); }, nullptr);
    queueColored(vertices, vertexCount, indices, indexCount);
}

void GLBatchRenderer::queueColored(const path::TessellationData::ColoredTriangleVertex* vertices, uint32 vertexCount,
                                   const uint16* indices, uint32 indexCount) {
    // The tests for emptiness come first so that an empty chunk cannot cause a flush. Room must be
    // made before appending, since a flush there sets the vertex count back to 0.
    if (vertexCount == 0 || indexCount == 0 || !reserveColored(vertexCount)) {
        return;
    }
    coloredVertices.insert(coloredVertices.end(), vertices, vertices + vertexCount);
    appendColoredIndices(indices, indexCount, vertexCount);
}

// With 65,000 vertices queued, 536 more fit exactly, the last having index 65,535, while 600 more
// draw the list first and start a new one.
bool GLBatchRenderer::reserveColored(uint32 vertexCount) {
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

void GLBatchRenderer::appendColoredIndices(const uint16* indices, uint32 indexCount, uint32 vertexCount) {
    // The base is the count before these vertices are added, so with 10 queued the indices 0, 1, 2
    // become 10, 11, 12. The count is raised only after the loop.
    const uint32 base = coloredVertexCount;
    for (uint32 index = 0; index < indexCount; ++index) {
        coloredIndices.push_back(static_cast<uint16>(base + indices[index]));
    }
    coloredVertexCount += vertexCount;
}

void GLBatchRenderer::addColoredTriangles(const float32* xy, uint32 vertexCount, const Color4<unsigned char>& color,
                                          const uint16* indices, uint32 indexCount) {
    if (vertexCount == 0 || indexCount == 0 || !reserveColored(vertexCount)) {
        return;
    }
    // The colour is passed as the address of its first component, from which isTransparentBlack
    // reads four bytes in a row. A refused request has returned by now and is not told to the
    // target.
    reached([&](VertexExtent& extent) { extent.addPairs(xy, vertexCount); }, &color.r);
    for (uint32 vertex = 0; vertex < vertexCount; ++vertex) {
        coloredVertices.emplace_back(Point2D(xy[2 * vertex], xy[2 * vertex + 1]), color);
    }
    appendColoredIndices(indices, indexCount, vertexCount);
}

// Needs a current frame with a texture, so hasTexturedColorList is asked first. The pointers lead
// into the member vectors and hold only until a list is next appended to or cleared.
GLBatchRenderer::QueuedQuads<BatchVertex> GLBatchRenderer::texturedColorList() const {
    return {texturedVertices.data(),
            texturedIndices.data(),
            static_cast<uint32>(texturedIndices.size()),
            currentFrame->getTexture()->getName(),
            currentEdge,
            texturedBatchReachesEdge};
}

// Lists are cleared even when nothing could be drawn. The current frame stays, so later quads of
// the same texture go on without another change of frame.
void GLBatchRenderer::flushTextured() {
    if (hasTexturedColorList()) {
        drawTexturedList(texturedColorList(), texturedBatchIsWhite);
    } else if (!opaqueVertices.empty() && currentFrame) {
        drawOpaqueList({opaqueVertices.data(), texturedIndices.data(), static_cast<uint32>(texturedIndices.size()),
                        currentFrame->getTexture()->getName(), currentEdge, texturedBatchReachesEdge});
    }
    clearTexturedLists();
}

void GLBatchRenderer::clearTexturedLists() {
    texturedVertices.clear();
    opaqueVertices.clear();
    texturedIndices.clear();
    texturedVertexCount = 0;
}

void GLBatchRenderer::flushColoredTriangles() {
    if (!coloredVertices.empty()) {
        submitColoredTriangles(coloredVertices.data(), coloredIndices.data(),
                               static_cast<uint32>(coloredIndices.size()));
    }
    coloredVertices.clear();
    coloredIndices.clear();
    coloredVertexCount = 0;
}

// Coloured triangles land on top of quads in the same flush, even quads queued after them with the
// same texture. A caller that needs the other order flushes in between.
void GLBatchRenderer::flush() {
    flushTextured();
    flushColoredTriangles();
}

// The painted target heard of these drawings when they were queued, and nothing here takes that
// back.
void GLBatchRenderer::discardBatches() {
    clearTexturedLists();
    coloredVertices.clear();
    coloredIndices.clear();
    coloredVertexCount = 0;
}

// The queued lists are not flushed here, so a caller that wants earlier queued drawing beneath
// this one flushes first. Each chunk is told to the target as an extent of its own.
void GLBatchRenderer::drawColoredTriangles(const path::TessellationData& tessellation) {
    for (uint32 index = 0; index < tessellation.getChunkCount(); ++index) {
        const path::TessellationData::Chunk& chunk = tessellation.getChunk(index);
        if (!chunk.coloredVertices.empty()) {
            drawColoredTriangles(chunk.coloredVertices.data(), chunk.indices.data(),
                                 static_cast<uint32>(chunk.indices.size()));
        }
    }
}

void GLBatchRenderer::drawColoredTriangles(const path::TessellationData::ColoredTriangleVertex* vertices,
                                           const uint16* indices, uint32 indexCount) {
    reached([&](VertexExtent& extent) { extent.addIndexed(vertices, indices, indexCount); }, nullptr);
    submitColoredTriangles(vertices, indices, indexCount);
}

void GLBatchRenderer::drawSolid(const float32* positions, const uint16* indices, uint32 indexCount,
                                const uint8* color) {
    // Null positions leave nothing to measure, so the target is told nothing, but submitSolid is
    // still called.
    if (positions != nullptr) {
        reached([&](VertexExtent& extent) { extent.addIndexedPairs(positions, indices, indexCount); }, color);
    }
    submitSolid(positions, indices, indexCount, color);
}

void GLBatchRenderer::drawTessellation(path::TessellationData& tessellation, const uint8* color) {
    reached([&](VertexExtent& extent) { addTessellation(extent, tessellation); }, color);
    submitTessellation(tessellation, color);
}

// A null colour means the vertices carry their own, which counts as painting. All four bytes must
// be 0: red 10 with alpha 0 can still add light when blended.
bool GLBatchRenderer::isTransparentBlack(const uint8* color) {
    // A source of transparent black leaves a transparent pixel as it is in every blending: each factor times 0.
    return color != nullptr && color[0] == 0 && color[1] == 0 && color[2] == 0 && color[3] == 0;
}

// The target is not checked for null here, because reached has done so. An empty extent is dropped
// before any mapping.
void GLBatchRenderer::tell(const VertexExtent& extent) {
    if (!extent.isEmpty()) {
        paintedTarget->reached(inUserSpace ? extent.mappedBy(userSpace) : extent);
    }
}

// After null the old matrix stays stored but is not read, as inUserSpace guards it.
void GLBatchRenderer::setUserSpace(const TransformationMatrix* matrix) {
    inUserSpace = matrix != nullptr;
    if (matrix != nullptr) {
        userSpace = *matrix;
    }
}

// The mask acts when a list is drawn, whereas reached looks at colorWrites when a drawing is
// queued. Queued lists therefore have to be flushed before a switch, or the two disagree.
void GLBatchRenderer::setColorWrites(bool on) {
    const GLboolean value = on ? GL_TRUE : GL_FALSE;
    glColorMask(value, value, value, value);
    colorWrites = on;
}

// The bind is skipped when the cached name matches, so code that binds a texture directly must
// report it through setBoundTexture, or a needed bind is left out.
void GLBatchRenderer::bindTexture(uint32 name) {
    if (boundTexture != static_cast<int32>(name)) {
        glBindTexture(GL_TEXTURE_2D, name);
        boundTexture = static_cast<int32>(name);
    }
}

// GL is called only on a change, so the test has to be switched through this method for the flag
// to stay true.
void GLBatchRenderer::setStencilEnabled(bool enabled) {
    if (stencilEnabled != enabled) {
        if (enabled) {
            glEnable(GL_STENCIL_TEST);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
        stencilEnabled = enabled;
    }
}

// Just the pointer changes here; lists queued for the former context stay queued unless they are
// flushed beforehand.
void GLBatchRenderer::setGraphicsContext(GraphicsContext* context) {
    currentContext = context;
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
