#ifndef COM_TESSARINE_CORE_GRAPHICS_GLES1_BATCHRENDERER_H
#define COM_TESSARINE_CORE_GRAPHICS_GLES1_BATCHRENDERER_H

#include <functional>
#include <vector>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/core/TransformationMatrix.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/core/graphics/gles1/BatchVertex.h"
#include "com/tessarine/core/graphics/gles1/BatchVertexOpaque.h"
#include "com/tessarine/core/graphics/gles1/TextureGeometryVBO.h"
#include "com/tessarine/core/path/TessellationData.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles1 {

/*!
 @class BatchRenderer
 The OpenGL ES 1.1 counterpart of the GLES2 batch renderer: the same lists of
 CPU-transformed vertices and the same flush rules, drawn through the
 fixed-function pipeline from client-side arrays (glVertexPointer,
 glTexCoordPointer, glColorPointer) and the current colour (glColor4ub).
 Texturing (GL_TEXTURE_2D with the texture-coordinate array) is switched on
 for textured draws and off for untextured ones, and only when it changes.
 All GLES1 contexts of the process share one renderer (getInstance /
 releaseInstance).

 Main thread only, with the GL context current.
*/
class BatchRenderer : public GraphicsContext::DirtyListener {
public:
    /*! A list flushes once it holds more indices than this. */
    static const uint32 MAX_QUEUED_INDICES = 60000;
    /*! The most vertices one list draws: what 16-bit indices reach. */
    static const uint32 MAX_LIST_VERTICES = 65536;

    /*! The shared renderer, made (with its fixed-function state) on first use; each call counts one user. */
    static BatchRenderer* getInstance();
    /*! One user fewer; the last one destroys the renderer. */
    static void releaseInstance();

    ~BatchRenderer() override;

    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    /*! Makes frame's texture the one the textured lists use, flushing everything first when it changes. */
    void setCurrentTextureFrame(const SPTextureFrame& frame);

    /*!
     Queues the source rectangle (sx, sy, sw, sh; relative to the frame's rectangle, in texture pixels) of frame
     into the destination rectangle (dx, dy, dw, dh) mapped by matrix, with one premultiplied RGBA8 colour, or
     without colour and blending when opaque.
    */
    void addTexturedQuad(const SPTextureFrame& frame, const TransformationMatrix& matrix, float32 sx, float32 sy,
                         float32 sw, float32 sh, float32 dx, float32 dy, float32 dw, float32 dh, const uint8* color,
                         bool opaque);

    /*! Queues a tessellation's coloured triangles (in device space), chunk by chunk. */
    void addColoredTriangles(const path::TessellationData& tessellation);
    /*!
     Queues coloured triangles (in device space); indices count from the first of vertices. More vertices than
     one draw reaches are refused with an error line.
    */
    void addColoredTriangles(const path::TessellationData::ColoredTriangleVertex* vertices, uint32 vertexCount,
                             const uint16* indices, uint32 indexCount);
    /*! Queues x, y pairs (device space) in one premultiplied colour; indices count from the first pair. */
    void addColoredTriangles(const float32* xy, uint32 vertexCount, const Color4<unsigned char>& color,
                             const uint16* indices, uint32 indexCount);

    void flushTextured();
    void flushColoredTriangles();
    /*! The textured lists, then the coloured one. */
    void flush();
    /*! Empties every list without drawing. */
    void discardBatches();

    /*! Draws a tessellation's coloured vertices at once, bypassing the lists. */
    void drawColoredTriangles(const path::TessellationData& tessellation);
    void drawColoredTriangles(const path::TessellationData::ColoredTriangleVertex* vertices, const uint16* indices,
                              uint32 indexCount);
    /*! Draws bare x, y pairs at once in one colour (RGBA8). */
    void drawSolid(const float32* positions, const uint16* indices, uint32 indexCount, const uint8* color);
    /*!
     Draws a tessellation from GL buffers, chunk by chunk: in one colour from its positions, or with its coloured
     vertices when color is null. The caller loads GL_MODELVIEW when the vertices are in user space.
    */
    void drawTessellation(path::TessellationData& tessellation, const uint8* color);
    /*!
     Draws pattern geometry from its buffer objects with texture: in the colour (RGBA8), or opaque white with
     blending off when color is null.
    */
    void drawVBO(const TextureGeometryVBO& geometry, uint32 texture, const uint8* color);
    /*! The same from client memory; nothing when indexCount is 0. */
    void drawOpaqueQuads(uint32 texture, const BatchVertexOpaque* vertices, const uint16* indices,
                         uint32 indexCount, const uint8* color);

    /*! GL_TEXTURE_2D and the texture-coordinate array on; no GL call when known to be on already. */
    void enableTexturing();
    /*! Both off; no GL call when known to be off already. */
    void disableTexturing();
    /*! Issues the switch that matches the texturing flag, whatever GL holds. */
    void reapplyTexturingState();
    /*! Forgets the texturing state, the bound texture and the bound framebuffer (after drawing outside the lists). */
    void resetCachedState();

    void bindTexture(uint32 name);
    void setStencilEnabled(bool enabled);
    bool isStencilEnabled() const { return stencilEnabled; }

    /*! The context now current (not owned); the next texturing switch issues its GL calls. */
    void setGraphicsContext(GraphicsContext* context);
    GraphicsContext* getGraphicsContext() const { return currentContext; }

    int32 getBoundFramebuffer() const { return boundFramebuffer; }
    void setBoundFramebuffer(int32 framebuffer) { boundFramebuffer = framebuffer; }
    int32 getBoundTexture() const { return boundTexture; }
    void setBoundTexture(int32 texture) { boundTexture = texture; }
    bool isTexturingEnabled() const { return texturingEnabled; }

    /*! Marks the texturing state and the bound texture unknown; no GL call. */
    void onTextureBindingChanged() override;
    /*! Marks the texturing state unknown; no GL call. */
    void onExternalGLStateChanged() override;

    uint32 getQueuedTexturedIndexCount() const { return static_cast<uint32>(texturedIndices.size()); }
    uint32 getQueuedColoredIndexCount() const { return static_cast<uint32>(coloredIndices.size()); }
    uint32 getTexturedVertexCount() const { return texturedVertexCount; }

private:
    BatchRenderer();

    void setTexturing(bool enabled);
    bool reserveColored(uint32 vertexCount);
    void appendColoredIndices(const uint16* indices, uint32 indexCount, uint32 vertexCount);
    void drawUniformColor(const uint8* color, const std::function<void()>& draw);

    std::vector<BatchVertex> texturedVertices;
    std::vector<BatchVertexOpaque> opaqueVertices;
    std::vector<uint16> texturedIndices;
    uint32 texturedVertexCount;
    std::vector<path::TessellationData::ColoredTriangleVertex> coloredVertices;
    std::vector<uint16> coloredIndices;
    uint32 coloredVertexCount;
    SPTextureFrame currentFrame;
    GraphicsContext* currentContext;
    int32 boundTexture;
    int32 boundFramebuffer;
    bool texturingEnabled;
    bool texturingStateUnknown;
    bool stencilEnabled;
};

} // namespace gles1
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
