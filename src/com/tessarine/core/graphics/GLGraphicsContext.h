#ifndef COM_TESSARINE_CORE_GRAPHICS_GLGRAPHICSCONTEXT_H
#define COM_TESSARINE_CORE_GRAPHICS_GLGRAPHICSCONTEXT_H

#include "com/tessarine/core/graphics/AbstractGraphicsContext.h"
#include "com/tessarine/core/graphics/StencilClip.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class GLGraphicsContext
 What the OpenGL ES 2.0 and 1.1 contexts do alike: the targets' bookkeeping
 (framebuffer, stencil buffer, backing size), the clip in the stencil buffer,
 blending by composite operation, restore, rectangles, text and pixel
 read-back. Each API's context draws through its own batch renderer, which
 this class reaches through the hooks below. Main thread only.
*/
class GLGraphicsContext : public AbstractGraphicsContext, protected StencilClip::Drawing {
public:
    void resize(uint32 width, uint32 height, int32 framebuffer) override;
    uint32 getFramebufferName() const override;
    void restore() override;
    bool restoreNeedsFlush() override;
    void setGlobalCompositeOperation(BlendMode mode) override;
    void strokeRect(float32 x, float32 y, float32 width, float32 height) override;
    void fillRect(float32 x, float32 y, float32 width, float32 height) override;
    void fill() override;
    void stroke() override;
    /*! The rectangle's pixels, top row first; the part outside the target is transparent black. */
    SPImageData getImageData(uint32 x, uint32 y, uint32 width, uint32 height, bool scaled,
                             ImageDataAllocator* allocator) override;
    void setProjectionRect(const Rectangle& rectangle) override;
    void clip() override;
    void updateClipState() override;
    void drawText(const std::string& text, const SPFont& font, TextBaseline baseline, TextAlign align, float32 x,
                  float32 y, float32 lineWidth) override;

    /*!
     @method makeCurrent
     Makes this context the active target. Unless force is set it stops when
     the context's framebuffer is already bound.
    */
    virtual void makeCurrent(bool force) = 0;

protected:
    GLGraphicsContext();

    /*! The screen's framebuffer (-1: the platform's default) at width × height, and the backing size. */
    void initScreen(uint32 width, uint32 height, int32 framebuffer, const InitializationOptions& options);

    // The renderer, as the shared operations use it.
    /*! Draws everything queued: the textured lists, then the coloured one. */
    virtual void flushBatches() = 0;
    virtual void flushTexturedBatch() = 0;
    /*! Draws everything queued before restore changes blending or the clip. */
    virtual void flushForRestore();
    /*! Makes the target's pixels ready to read. */
    virtual void prepareRead();
    /*! Puts back what prepareRead changed for the read. */
    virtual void finishRead();
    /*!
     Draws user-space triangles (rectangles and their stroke bars) in a style: bounds is what a gradient or
     pattern covers, stroke whether they are stroke bars.
    */
    virtual void drawStyledTriangles(const float32* userVertices, uint32 vertexCount, const uint16* indices,
                                     uint32 indexCount, StyleType style, const Color4<unsigned char>& color,
                                     const Gradient& gradient, const Pattern& pattern, const Rectangle& bounds,
                                     bool stroke) = 0;
    /*!
     Draws the current path's triangles (device space; coloured in the style's colour for a colour style,
     positions only otherwise) in the style; lineWidth is the transformed width of a stroke.
    */
    virtual void drawPathTriangles(const path::TessellationData& triangles, bool stroke, StyleType style,
                                   float32 lineWidth) = 0;
    /*! Fills or strokes the current path with the current style. */
    void fillOrStroke(bool stroke);

    /*!
     Empties the pixels of a quad over four device-space corners (in
     rectCorners' order) with a scissored glClear, where that empties exactly
     the pixels that drawing the quad with blending off would: nothing clips or
     scissors, and the quad is a whole-pixel box on the target. Clearing a
     whole screen this way costs a fraction of drawing it. Returns whether it
     cleared; the caller draws the quad otherwise.
    */
    bool clearWholePixels(const float32 corners[8]);
    void applyBlendFunction();
    bool isClearingOperation() const;
    /*! The line width as the current transform draws it. */
    float32 transformedLineWidth() const;
    void rebuildClip();

    StencilClip stencil;
    /*! The framebuffer drawn into: the screen's, or a render target's (its multisampled one when multisampled). */
    int32 framebuffer;
    int32 stencilRenderbuffer;
    /*! The stencil (and depth) buffer is there: the context's own, or the screen's. */
    bool hasStencilBuffer;
    uint32 backingWidth;
    uint32 backingHeight;
    int32 multisampleColorRenderbuffer;
    int32 resolveFramebuffer;
    /*! Set by every drawing operation: there is something to resolve. */
    bool dirty;
    /*! The colour of geometry drawn only into the stencil buffer. */
    Color4<unsigned char> stencilColor;
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
