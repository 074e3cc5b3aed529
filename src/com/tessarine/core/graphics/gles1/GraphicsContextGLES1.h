#ifndef COM_TESSARINE_CORE_GRAPHICS_GLES1_GRAPHICSCONTEXTGLES1_H
#define COM_TESSARINE_CORE_GRAPHICS_GLES1_GRAPHICSCONTEXTGLES1_H

#include <vector>

#include "com/tessarine/core/graphics/GLGraphicsContext.h"
#include "com/tessarine/core/graphics/gles1/BatchRenderer.h"
#include "com/tessarine/core/graphics/gles1/PatternTiling.h"
#include "com/tessarine/core/graphics/gles1/TextureGeometryVBO.h"
#include "com/tessarine/core/util/CacheMap.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles1 {

/*!
 @class GraphicsContextGLES1
 The 2D drawing context on OpenGL ES 1.1, made by the factory where the
 platform GL context runs that API: the GLES2 context's behaviour on the
 fixed-function pipeline. The projection lives in GL_PROJECTION, and the
 transform, where user-space geometry is drawn, in GL_MODELVIEW; image and
 text masks use the alpha test; patterns are drawn as tiled geometry (cached
 in buffer objects, 30 tilings per context) instead of a pattern shader;
 framebuffers are those of GL_OES_framebuffer_object. Scissor rectangles are
 stored but never restrict drawing.

 Every drawing operation first makes the context the active target
 (makeCurrent). Main thread only, with the application's GL context current.
*/
class GraphicsContextGLES1 : public GLGraphicsContext {
    QPLX_CLASS_OBJECT
public:
    /*! The tilings each context keeps in buffer objects. */
    static const uint32 GEOMETRY_CACHE_CAPACITY = 30;
    /*! A tiling of more vertices than this is kept in buffer objects; a smaller one is drawn from memory. */
    static const uint32 CLIENT_MEMORY_VERTICES = 200;

    /*! Takes the shared renderer (setting up the fixed-function state on first use). */
    GraphicsContextGLES1();
    /*! Flushes, deletes a render target's framebuffer and stencil buffer and the cached tilings, releases the renderer. */
    ~GraphicsContextGLES1() override;

    /*! Creates the stencil buffer only when the options ask for stencil (depth alone does not). */
    void init(uint32 width, uint32 height, int32 framebuffer, const InitializationOptions& options) override;
    SPTextureFrame initRenderToTexture(uint32 width, uint32 height, const InitializationOptions& options) override;
    /*! Does nothing: the first clip or mask creates the stencil buffer. */
    void prepareStencilBuffer(const InitializationOptions& options) override;
    uint32 getMaxTextureSize() override;
    /*! Draws what the renderer holds, without activating the context first. */
    void flush() override;
    /*! Drops what is queued and clears colour and depth of the whole target: nothing is scissored here. */
    void clear(const Color4<float>& color) override;
    /*! Clears colour, depth and stencil. */
    void clearDepthAndStencil() override;
    void createStencilBufferIfNotCreated() override;

protected:
    /*! The fixed-function path draws whole canvases: no painted rect is kept. */
    bool keepsPaintedRect() const override;
    /*! The fixed-function path cannot clamp its sampling to a picture's texels: it samples the padding past them. */
    bool keepsPadding() const override;
    /*! Also switches texturing back to what the renderer last set. */
    void flushForRestore() override;
    void bindFramebuffer(int32 name) override;
    /*! GL_PROJECTION from the projection rectangle, GL_MODELVIEW identity. */
    void loadProjection() override;
    void resolveMultisample() override;
    /*! alphaTested: the alpha test keeps the texels more than a little opaque. */
    void beginShapeMask(bool alphaTested, bool colorWritesOff) override;
    void endShapeMask(bool alphaTested, bool colorWritesWereOff) override;
    /*! The alpha test that beginShapeMask turned on does the leaving out. */
    void flushTexturedMask(float32 alphaValue) override;
    void clearOutsideShape() override;
    void reapplyAfterTextMask() override;
    void drawGradientQuad(const BatchVertexOpaque (&quad)[4], uint32 texture, uint8 alpha, bool opaque) override;
    void drawPatternRect(float32 x, float32 y, float32 w, float32 h, const Pattern& pattern) override;
    /*! A filled rectangle is the pattern's rectangle itself; stroke bars are masked. */
    bool fillPatternTriangles(const float32* userVertices, const uint16* indices, uint32 indexCount,
                              const Pattern& pattern, const Rectangle& bounds, bool stroke) override;
    /*! None: a path's pattern is drawn over its mask. */
    bool fillPathPatternTriangles(const path::TessellationData& triangles, const Pattern& pattern) override;
    /*! Blended in opaque white. */
    void drawWrittenPixels(const SPTextureFrame& frame, const ImageDataRegion& region) override;
    /*! GL_MODELVIEW takes the transform, or the identity. */
    void loadUserSpace() override;
    void loadDeviceSpace() override;
    void fillPathBoundsWithPattern(const path::Path& source, bool stroke, float32 lineWidth,
                                   const Pattern& pattern) override;

    // StencilClip::Drawing
    void drawClipPath(path::Path& clipPath) override;

private:
    /*! Cuts (x, y, w, h) to the user-space part the target shows; false when none of it shows. */
    bool clipToVisible(float32& x, float32& y, float32& w, float32& h) const;
    /*! Fills (x, y, w, h) with pattern's tiles, mapped through the transform on the way when asked. */
    void drawTiledPattern(float32 x, float32 y, float32 w, float32 h, const Pattern& pattern,
                          bool mapThroughTransform);
    /*!
     A pattern that fills its texture is one quad that GL_REPEAT tiles with
     linear filtering: the wrap is set for its draw (repeat true) and set back
     after it to what every other drawing of the texture takes, clamped at the
     edges with the texture's own filter, so that no wrap stays on the texture.
    */
    void wrapForRepeatingQuad(const Texture2D& texture, bool repeat);
    /*! The colour tiles and gradients are drawn in: none (opaque white, no blending) or the global alpha's. */
    const uint8* texturedColor(bool opaqueFrame, uint8 (&storage)[4]) const;

    util::CacheMap<PatternTiling::Key, SPTextureGeometryVBO> geometryCache;
    BatchRenderer* renderer;
    // The tiling being built; kept between calls for their room.
    std::vector<BatchVertexOpaque> scratchVertices;
    std::vector<uint16> scratchIndices;
};

} // namespace gles1
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
