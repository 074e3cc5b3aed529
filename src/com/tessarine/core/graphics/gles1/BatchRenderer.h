#ifndef COM_TESSARINE_CORE_GRAPHICS_GLES1_BATCHRENDERER_H
#define COM_TESSARINE_CORE_GRAPHICS_GLES1_BATCHRENDERER_H

#include <functional>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/GLBatchRenderer.h"
#include "com/tessarine/core/graphics/gles1/TextureGeometryVBO.h"
#include "com/tessarine/core/path/TessellationData.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles1 {

/*!
 @class BatchRenderer
 The OpenGL ES 1.1 counterpart of the GLES2 batch renderer: the same queue
 (GLBatchRenderer), its lists drawn through the fixed-function pipeline
 from client-side arrays (glVertexPointer, glTexCoordPointer,
 glColorPointer) and the current colour (glColor4ub).
 Texturing (GL_TEXTURE_2D with the texture-coordinate array) is switched on
 for textured draws and off for untextured ones, and only when it changes.
 All GLES1 contexts of the process share one renderer (getInstance /
 releaseInstance).

 Main thread only, with the GL context current.
*/
class BatchRenderer : public GLBatchRenderer {
public:
    /*! The shared renderer, made (with its fixed-function state) on first use; each call counts one user. */
    static BatchRenderer* getInstance();
    /*! One user fewer; the last one destroys the renderer. */
    static void releaseInstance();

    ~BatchRenderer() override;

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
    bool isTexturingEnabled() const { return texturingEnabled; }

    /*! The context now current (not owned); the next texturing switch issues its GL calls. */
    void setGraphicsContext(GraphicsContext* context) override;

    /*! Marks the texturing state and the bound texture unknown; no GL call. */
    void onTextureBindingChanged() override;
    /*! Marks the texturing state unknown; no GL call. */
    void onExternalGLStateChanged() override;
    /*! Marks the texturing state, the bound texture and the bound framebuffer unknown; no GL call. */
    void onGLTakenBack() override;

protected:
    void submitColoredTriangles(const path::TessellationData::ColoredTriangleVertex* vertices, const uint16* indices,
                                uint32 indexCount) override;
    void submitSolid(const float32* positions, const uint16* indices, uint32 indexCount, const uint8* color) override;
    /*!
     Draws a tessellation from GL buffers, chunk by chunk: in one colour from its positions, or with its coloured
     vertices when color is null. The caller loads GL_MODELVIEW when the vertices are in user space.
    */
    void submitTessellation(path::TessellationData& tessellation, const uint8* color) override;
    void drawTexturedList(const QueuedQuads<BatchVertex>& quads, bool allWhite) override;
    void drawOpaqueList(const QueuedQuads<BatchVertexOpaque>& quads) override;

private:
    BatchRenderer();

    void setTexturing(bool enabled);
    /*! drawOpaqueQuads without telling the painted target: the queued lists told it when they were queued. */
    void submitOpaqueQuads(uint32 texture, const BatchVertexOpaque* vertices, const uint16* indices, uint32 indexCount,
                           const uint8* color);
    void drawUniformColor(const uint8* color, const std::function<void()>& draw);

    bool texturingEnabled;
    bool texturingStateUnknown;
};

} // namespace gles1
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
