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
    void drawImage(const SPTextureFrame& frame, float32 x, float32 y, bool scaled) override;
    void drawImage(const SPTextureFrame& frame, float32 x, float32 y, float32 width, float32 height,
                   bool scaled) override;
    void drawImage(const SPTextureFrame& frame, float32 sx, float32 sy, float32 sw, float32 sh, float32 dx,
                   float32 dy, float32 dw, float32 dh, bool scaled) override;
    /*! Writes the part of the pixels that lies inside the target, top row at y. */
    void putImageData(uint32 x, uint32 y, const SPImageData& imageData) override;
    void flush() override;
    void clearRect(float32 x, float32 y, float32 width, float32 height) override;
    void clear(const Color4<float>& color) override;
    void clearWithinScissor(const Color4<float>& color) override;
    void clearDepthAndStencil() override;
    void fillPath(const path::SPPath& path) override;
    void strokePath(const path::SPPath& path) override;
    void fillShape(const path::SPShape& shape) override;
    void setScissorRect(const Rectangle& rectangle) override;
    void drawTextTexture(const SPTextureFrame& frame, const Point2D& topLeft, bool stroke) override;

    /*!
     @method makeCurrent
     Makes this context the active target: restores the GL state after an external GL user, and unless force is
     set stops when the context's framebuffer is already bound; otherwise flushes, binds the framebuffer, sets the
     projection, viewport, clip, blending and scissor.
    */
    void makeCurrent(bool force) override;
    void createStencilBufferIfNotCreated() override;

protected:
    void flushBatches() override;
    void flushTexturedBatch() override;
    /*! Waits for the screen's drawing to finish, or resolves a multisampled target, before it is read. */
    void prepareRead() override;
    void finishRead() override;
    void drawStyledTriangles(const float32* userVertices, uint32 vertexCount, const uint16* indices,
                             uint32 indexCount, StyleType style, const Color4<unsigned char>& color,
                             const Gradient& gradient, const Pattern& pattern, const Rectangle& bounds,
                             bool stroke) override;
    void drawPathTriangles(const path::TessellationData& triangles, bool stroke, StyleType style,
                           float32 lineWidth) override;

    // StencilClip::Drawing
    void setStencilTestEnabled(bool enabled) override;
    void drawClipPath(path::Path& clipPath) override;

private:
    bool isMultisampledTarget() const;
    /*! Averages a multisampled target's samples into its texture, when anything was drawn since the last time. */
    void resolveMultisample();
    /*! Draws the texture's pixels of the region into a multisampled target's samples, which the next resolve copies. */
    void copyTextureIntoSamples(const ImageDataRegion& region);

    // Stencil building blocks: the shape drawn between begin and end marks the pixels later draws may touch.
    void beginShapeMask(bool colorWritesOff);
    void endShapeMask(bool colorWritesWereOff);
    void clearOutsideShape();
    /*! A shape already drawn in the clearing operation: masks it again (drawShape) and empties the rest. */
    void clearOutside(const std::function<void()>& drawShape);

    void drawGradientRect(float32 x, float32 y, float32 w, float32 h, const Gradient& gradient,
                          bool mapThroughTransform);
    /*! Draws user-space geometry with the renderer's projection set to projection × transform. */
    void withModelViewProjection(const std::function<void()>& draw);
    void drawPathFromBuffers(const path::SPTessellationData& tessellation, const path::SPPath& source,
                             StyleType style, const Color4<unsigned char>& color, const Gradient& gradient,
                             bool stroke, float32 lineWidth);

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
