#ifndef COM_TESSARINE_CORE_GRAPHICS_GLES2_GRAPHICSCONTEXTGLES2_H
#define COM_TESSARINE_CORE_GRAPHICS_GLES2_GRAPHICSCONTEXTGLES2_H

#include <functional>

#include "com/tessarine/core/graphics/GLGraphicsContext.h"
#include "com/tessarine/core/graphics/gles2/BatchRenderer.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

class ImageDataRegion;

namespace gles2 {

/*!
 @class GraphicsContextGLES2
 The 2D drawing context on OpenGL ES 2.0: draws into the screen's framebuffer
 or into a texture (render to texture, optionally supersampled, and
 multisampled where the GL context can: drawn into multisampled buffers whose
 samples are averaged into the texture when another target becomes active or
 the pixels are read), through the
 process's shared BatchRenderer. Clips live in the stencil buffer; composite
 operations map to blend functions, and those that empty what lies outside
 the shape do so through a stencil mask.

 Every drawing operation first makes the context the active target
 (makeCurrent). Main thread only, with the application's GL context current.
*/
class GraphicsContextGLES2 : public GLGraphicsContext {
    QPLX_CLASS_OBJECT
public:
    /*! Takes the shared renderer (building its programs on first use). */
    GraphicsContextGLES2();
    /*! Flushes, deletes a render target's framebuffer and its own stencil buffer, releases the renderer. */
    ~GraphicsContextGLES2() override;

    void init(uint32 width, uint32 height, int32 framebuffer, const InitializationOptions& options) override;
    SPTextureFrame initRenderToTexture(uint32 width, uint32 height, const InitializationOptions& options) override;
    void prepareStencilBuffer(const InitializationOptions& options) override;
    uint32 getMaxTextureSize() override;
    void flush() override;
    /*! Clears the whole target, whatever the scissor. */
    void clear(const Color4<float>& color) override;
    void clearDepthAndStencil() override;
    void setScissorRect(const Rectangle& rectangle) override;
    void createStencilBufferIfNotCreated() override;

protected:
    /*! Waits for the screen's drawing to finish, or resolves a multisampled target, before it is read. */
    void prepareRead() override;
    void finishRead() override;
    /*! After WebGL: through its delegate when it has one, else by the renderer. */
    void reapplyAfterExternalRenderer() override;
    void bindFramebuffer(int32 name) override;
    /*! The orthographic projection, which every draw of the renderer sends. */
    void loadProjection() override;
    /*! Averages a multisampled target's samples into its texture, when anything was drawn since the last time. */
    void resolveMultisample() override;
    void applyScissor() override;
    /*! The alpha-tested program does the leaving out. */
    void flushTexturedMask(float32 alphaValue) override;
    void clearOutsideShape() override;
    void reapplyAfterTextMask() override;
    void drawGradientQuad(const BatchVertexOpaque (&quad)[4], uint32 texture, uint8 alpha, bool opaque) override;
    void drawPatternRect(float32 x, float32 y, float32 w, float32 h, const Pattern& pattern) override;
    /*! Always: the pattern program fills the triangles themselves. */
    bool fillPatternTriangles(const float32* userVertices, const uint16* indices, uint32 indexCount,
                              const Pattern& pattern, const Rectangle& bounds, bool stroke) override;
    bool fillPathPatternTriangles(const path::TessellationData& triangles, const Pattern& pattern) override;
    /*! A multisampled target's samples take the written pixels too. */
    void wroteTargetTexture(const ImageDataRegion& region) override;
    /*! Opaque: the written pixels replace what was there. */
    void drawWrittenPixels(const SPTextureFrame& frame, const ImageDataRegion& region) override;
    /*! The renderer's projection becomes projection × transform. */
    void loadUserSpace() override;
    void loadDeviceSpace() override;
    /*! Nothing: a path drawn from its buffers in a pattern style leaves only its mask here. */
    void fillPathBoundsWithPattern(const path::Path& source, bool stroke, float32 lineWidth,
                                   const Pattern& pattern) override;

    // StencilClip::Drawing
    void drawClipPath(path::Path& clipPath) override;

private:
    bool isMultisampledTarget() const;
    /*! Draws the texture's pixels of the region into a multisampled target's samples, which the next resolve copies. */
    void copyTextureIntoSamples(const ImageDataRegion& region);

    /*! Draws user-space geometry with the renderer's projection set to projection × transform. */
    void withModelViewProjection(const std::function<void()>& draw);

    TransformationMatrix projection;
    TransformationMatrix modelViewProjection;
    BatchRenderer* renderer;
};

} // namespace gles2
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
