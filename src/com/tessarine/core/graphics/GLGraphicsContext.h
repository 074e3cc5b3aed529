#ifndef COM_TESSARINE_CORE_GRAPHICS_GLGRAPHICSCONTEXT_H
#define COM_TESSARINE_CORE_GRAPHICS_GLGRAPHICSCONTEXT_H

#include <functional>
#include <vector>

#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/graphics/AbstractGraphicsContext.h"
#include "com/tessarine/core/graphics/GLBatchRenderer.h"
#include "com/tessarine/core/graphics/PaintedArea.h"
#include "com/tessarine/core/graphics/StencilClip.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

class ImageDataRegion;

/*!
 @class GLGraphicsContext
 What the OpenGL ES 2.0 and 1.1 contexts do alike: the targets' bookkeeping
 (framebuffer, stencil buffer, backing size), activation, the clip in the
 stencil buffer, blending by composite operation, restore, and the drawing
 decisions: what is queued and what is drawn at once, when the queue flushes,
 how clearing operations and masks go. Each API's context draws through its
 own batch renderer (the shared queue, GLBatchRenderer) and supplies what its
 API does differently through the hooks below.

 A render target's texture keeps where it was painted (PaintedArea), so that
 drawing it elsewhere and clearing it whole touch only that. The drawing
 functions do not mark it: the renderer tells the context where each draw
 it is given reaches (PaintedTarget), the glClear paths and the pixel writes
 mark what they change.

 Drawn scaled, a render target keeps its edges by how it is sampled
 (ContentEdge). Where the API cannot clamp its sampling (keepsPadding), the
 context is its texture's PaddingKeeper: it notes that its target was drawn
 into, and copies the last column and row past them only when the texture is
 next drawn from, however often the drawing switches targets in between.
 Main thread only.
*/
class GLGraphicsContext : public AbstractGraphicsContext,
                          protected StencilClip::Drawing,
                          protected GLBatchRenderer::PaintedTarget,
                          protected Texture2D::PaddingKeeper {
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
    void drawImage(const SPTextureFrame& frame, float32 x, float32 y, bool scaled) override;
    void drawImage(const SPTextureFrame& frame, float32 x, float32 y, float32 width, float32 height,
                   bool scaled) override;
    void drawImage(const SPTextureFrame& frame, float32 sx, float32 sy, float32 sw, float32 sh, float32 dx, float32 dy,
                   float32 dw, float32 dh, bool scaled) override;
    void drawTextTexture(const SPTextureFrame& frame, const Point2D& topLeft, bool stroke) override;
    void fillPath(const path::SPPath& path) override;
    void fillShape(const path::SPShape& shape) override;
    void strokePath(const path::SPPath& path) override;
    void clearRect(float32 x, float32 y, float32 width, float32 height) override;
    /*! Writes the part of the pixels that lies inside the target, top row at y. */
    void putImageData(uint32 x, uint32 y, const SPImageData& imageData) override;
    /*! Drops what is queued and clears colour and depth, within the scissor where one is on. */
    void clearWithinScissor(const Color4<float>& color) override;

    /*!
     @method makeCurrent
     Makes this context the active target: puts the renderer's GL state back after an external GL user, makes
     itself the renderer's painted target (when it keeps one), and unless force is set stops when the context's
     framebuffer is already bound; otherwise flushes, resolves the target that was active, binds the framebuffer
     (clearing it when auto-clear is on), loads the projection, sets the viewport, clip, blending and scissor.
    */
    void makeCurrent(bool force);

protected:
    explicit GLGraphicsContext(GLBatchRenderer& batch);

    /*! The screen's framebuffer (-1: the platform's default) at width × height, and the backing size. */
    void initScreen(uint32 width, uint32 height, int32 framebuffer, const InitializationOptions& options);
    /*!
     Binds the render target's framebuffer (made around texture), activates it, gives it a stencil buffer when
     asked, clears it to transparent (unless it is a zeroed texture alone) and returns the frame that shows it.
    */
    SPTextureFrame activateRenderTarget(uint32 texture, bool withStencil);
    /*! On destruction: draws what is queued for this context, and the renderer forgets it and its framebuffers. */
    void leaveRenderer();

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
    void drawStyledTriangles(const float32* userVertices, uint32 vertexCount, const uint16* indices, uint32 indexCount,
                             StyleType style, const Color4<unsigned char>& color, const Gradient& gradient,
                             const Pattern& pattern, const Rectangle& bounds, bool stroke);
    /*!
     Draws the current path's triangles (device space; coloured in the style's colour for a colour style,
     positions only otherwise) in the style; lineWidth is the transformed width of a stroke.
    */
    void drawPathTriangles(const path::TessellationData& triangles, bool stroke, StyleType style, float32 lineWidth);

    // What each API does its own way.
    /*! Puts back the renderer's GL state when an external GL user has drawn since. */
    virtual void reapplyAfterExternalRenderer();
    virtual void bindFramebuffer(int32 name) = 0;
    /*! The projection of the projection rectangle (or of the target's size) and an identity transform. */
    virtual void loadProjection() = 0;
    /*! Makes a multisampled target's picture ready in its texture. */
    virtual void resolveMultisample() = 0;
    /*!
     Makes the render target's texture ready to be drawn from once this context stops drawing into it: resolves
     its samples.
    */
    void finishTarget();
    /*!
     Whether drawing samples the texels past a render target's content, so that they must repeat its last
     column and row (TexturePadding): the context then keeps its target's padding (fillPadding).
    */
    virtual bool keepsPadding() const;
    virtual void applyScissor();
    /*!
     Starts marking the stencil with the shapes drawn next; alphaTested: texels that are (nearly) transparent
     mark nothing.
    */
    virtual void beginShapeMask(bool alphaTested, bool colorWritesOff);
    virtual void endShapeMask(bool alphaTested, bool colorWritesWereOff);
    /*! Draws the textured list into a mask, leaving out texels of alpha ≤ alphaValue where the API takes the value. */
    virtual void flushTexturedMask(float32 alphaValue) = 0;
    /*! Empties every pixel outside the marked shape. */
    virtual void clearOutsideShape() = 0;
    /*! Puts back the renderer's state after a text was drawn through a mask. */
    virtual void reapplyAfterTextMask() = 0;
    /*!
     Draws a gradient's quad (quad order) of texture, tinted by the global alpha (alpha, as a byte); opaque: the
     texture is opaque, alpha 255 and the operation source-over, so the quad may replace what it covers.
    */
    virtual void drawGradientQuad(const BatchVertexOpaque (&quad)[4], uint32 texture, uint8 alpha, bool opaque) = 0;
    /*! Fills the user-space rectangle with pattern, through the transform. */
    virtual void drawPatternRect(float32 x, float32 y, float32 w, float32 h, const Pattern& pattern) = 0;
    /*!
     Fills user-space triangles (a rectangle's or its stroke bars) with pattern without a mask, where the API
     does; false leaves them to be masked and their bounds filled.
    */
    virtual bool fillPatternTriangles(const float32* userVertices, const uint16* indices, uint32 indexCount,
                                      const Pattern& pattern, const Rectangle& bounds, bool stroke) = 0;
    /*! The same for a path's device-space triangles. */
    virtual bool fillPathPatternTriangles(const path::TessellationData& triangles, const Pattern& pattern) = 0;
    /*! After pixels were written into the render target's texture. */
    virtual void wroteTargetTexture(const ImageDataRegion& region);
    /*! Queues the quad that draws pixels written to the screen (frame, uploaded for the region) at their place. */
    virtual void drawWrittenPixels(const SPTextureFrame& frame, const ImageDataRegion& region) = 0;
    /*! Loads the current transform for geometry in user space. */
    virtual void loadUserSpace() = 0;
    /*! Loads the identity for geometry in device space. */
    virtual void loadDeviceSpace() = 0;
    /*! Fills the user-space bounds of source (of its stroke when stroke is set) with pattern, where the API does. */
    virtual void fillPathBoundsWithPattern(const path::Path& source, bool stroke, float32 lineWidth,
                                           const Pattern& pattern) = 0;

    /*!
     Geometry drawn from here on is in user space: the renderer maps it through the current transform, and tells
     where it reaches through it too.
    */
    void beginUserSpace();
    /*! Geometry drawn from here on is in device space again. */
    void endUserSpace();

    // StencilClip::Drawing
    void setStencilTestEnabled(bool enabled) override;
    void setColorWrites(bool on) override;

    // GLBatchRenderer::PaintedTarget
    /*! The render target's painted area takes what the draw reached. */
    void reached(const VertexExtent& extent) override;

    /*! Draws a path from its buffers in user space: in colour, or as a mask filled with the gradient or pattern. */
    void drawPathFromBuffers(const path::SPTessellationData& tessellation, const path::SPPath& source, StyleType style,
                             const Color4<unsigned char>& color, const Gradient& gradient, const Pattern& pattern,
                             bool stroke, float32 lineWidth);
    /*! Fills (x, y, w, h) with the gradient, mapped through the transform when asked. */
    void drawGradientRect(float32 x, float32 y, float32 w, float32 h, const Gradient& gradient,
                          bool mapThroughTransform);
    /*! Fills or strokes the current path with the current style. */
    void fillOrStroke(bool stroke);

    /*!
     Empties the pixels of a quad over four device-space corners (in
     rectCorners' order) without drawing it, where that empties exactly the
     pixels that drawing the quad with blending off would: nothing clips or
     scissors, and the quad is a whole-pixel box on the target. A box of the
     whole target is a glClear of what may hold anything (a fraction of
     drawing it); one where nothing was painted needs nothing. Returns
     whether it emptied them; the caller draws the quad otherwise.
    */
    bool clearWholePixels(const float32 corners[8]);
    /*! A rectangle's drawing starts: false when it draws nothing; else activates the context and gives the corners. */
    bool beginRect(float32 x, float32 y, float32 width, float32 height, float32 corners[8]);
    /*!
     Fills a shape in a gradient or pattern style: when not filled directly, over a mask (drawMask) of the shape,
     filling its user-space bounds; a clearing operation then empties the rest.
    */
    template <typename DrawMask>
    void fillStyleInShape(const DrawMask& drawMask, bool filled, StyleType style, const Rectangle& bounds,
                          const Gradient& gradient, const Pattern& pattern);
    /*! A shape already drawn in the clearing operation: masks it again (drawShape) and empties the rest. */
    void clearOutside(const std::function<void()>& drawShape);
    void applyBlendFunction();
    bool isClearingOperation() const;
    /*! Whether drawing in style (with gradient, when that is the style) leaves the target as it is. */
    bool paintsNothing(StyleType style, const Gradient& gradient) const;

    // What the render target may hold: its texture's painted area, in the target's pixels, which are device space.
    /*!
     Whether this context keeps its render target's painted area: then every draw of the API reaches it
     through the renderer, which this context tells to mark it while current.
    */
    virtual bool keepsPaintedRect() const;
    /*! The render target's painted area, when this context keeps it and it is known; null otherwise. */
    PaintedArea* paintedArea() const;
    /*! False when the context keeps none or does not know it; else the painted rect. */
    bool knownPaintedRect(Rectangle& painted) const;
    /*! The whole target is transparent black (it was just cleared whole). */
    void markNothingPainted();
    /*! Empties the whole target, touching only the pixels that may hold anything. */
    void clearPaintedTarget();
    /*! Whether a texel of transparent black, drawn in the current operation, leaves the pixel under it as it was. */
    bool transparentDrawsNothing() const;
    /*!
     Draws source (in frame's pixels) into destination only where painted says the frame's texture may hold
     something; only for an operation in which transparent black draws nothing. False, having drawn nothing,
     when the source cannot be cropped (it has no width or height as a float, or is flipped): the caller draws
     it whole, once.
    */
    bool drawPaintedPieces(const SPTextureFrame& frame, const PaintedArea& painted, const QuadEdges& source,
                           const QuadEdges& destination, const uint8* color);
    void rebuildClip();
    /*! Something was drawn into the target: there is something to resolve, and its padding is stale. */
    void markDrawn();
    // Texture2D::PaddingKeeper
    /*!
     When the target was drawn into since: draws what is queued for it, resolves it, and repeats its last column
     and row into the texels past them. Binds framebuffers and the texture: the renderer's bound framebuffer is
     bound again.
    */
    void fillPadding() override;
    /*! Repeats the target's last column and row into the texels past them. */
    void fillTargetPadding();
    /*!
     Whether source (in texels) drawn into destination through the current transform lands texel for pixel:
     filtering then reads every texel at its centre, and nothing past the picture's edge.
    */
    bool landsTexelForPixel(const QuadEdges& source, const QuadEdges& destination) const;

    GLBatchRenderer& batch;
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
    /*!
     Set by every drawing operation and pixel write: the texels past the target's content no longer repeat its
     edges; fillPadding mends them before anything draws from the texture (where the context keepsPadding).
    */
    bool paddingStale;
    /*! What fillTargetPadding reads and writes, kept between frames. */
    std::vector<uint8> paddingTexels;
    /*! The colour of geometry drawn only into the stencil buffer. */
    Color4<unsigned char> stencilColor;
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
