#include "com/tessarine/core/graphics/GLGraphicsContext.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <vector>

#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/graphics/CompositeBlending.h"
#include "com/tessarine/core/graphics/DefaultFramebuffer.h"
#include "com/tessarine/core/graphics/DrawingGeometry.h"
#include "com/tessarine/core/graphics/GradientQuad.h"
#include "com/tessarine/core/graphics/ImageDataRegion.h"
#include "com/tessarine/core/graphics/ImageDataTransfer.h"
#include "com/tessarine/core/graphics/QuadCrop.h"
#include "com/tessarine/core/graphics/TessellationMask.h"
#include "com/tessarine/core/graphics/TexturePadding.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

// Whether the matrix maps every vertical line to a vertical one and every horizontal line to a horizontal one, each
// point of a line to the same x (or y) to the bit.
bool keepsAxes(const TransformationMatrix& matrix) {
    return matrix.m[1] == 0.0f && matrix.m[4] == 0.0f && matrix.m[3] == 0.0f && matrix.m[7] == 0.0f &&
           matrix.m[15] == 1.0f;
}

// The size the whole frame is drawn at when no size is given: its rect, which a scaled source takes in texture
// pixels of a supersampled target or a reduced picture, in the picture's own pixels.
Dimension2D naturalSize(const TextureFrame& frame, bool scaled) {
    const Dimension2D& pixels = frame.getRect().size;
    const float32 scale = scaled && frame.getScale() > 0.0f ? frame.getScale() : 1.0f;
    return Dimension2D(pixels.width / scale, pixels.height / scale);
}

const uint8 TRANSPARENT_BLACK[4] = {0, 0, 0, 0};
// Texels of the text's mask at most this opaque mark nothing.
const float32 TEXT_MASK_ALPHA = 0.01f;

} // namespace

GLGraphicsContext::GLGraphicsContext(GLBatchRenderer& batch)
    : batch(batch), stencil(*this), framebuffer(-1), stencilRenderbuffer(-1), hasStencilBuffer(false), backingWidth(0),
      backingHeight(0), multisampleColorRenderbuffer(-1), resolveFramebuffer(-1), dirty(false),
      paddingStale(false), stencilColor(255, 255, 255, 255) {
}

void GLGraphicsContext::initScreen(uint32 width, uint32 height, int32 framebuffer,
                                   const InitializationOptions& options) {
    this->width = width;
    this->height = height;
    requestedWidth = width;
    requestedHeight = height;
    this->options = options;
    this->framebuffer = DefaultFramebuffer::resolve(framebuffer);
    DefaultFramebuffer::backingSize(width, height, backingWidth, backingHeight);
    updatePathSettings();
}

void GLGraphicsContext::resize(uint32 width, uint32 height, int32 framebuffer) {
    this->width = width;
    this->height = height;
    requestedWidth = width;
    requestedHeight = height;
    this->framebuffer = DefaultFramebuffer::resolve(framebuffer);
    DefaultFramebuffer::backingSize(width, height, backingWidth, backingHeight);
    // The screen's depth and stencil buffer belongs to its framebuffer, which resizes it with the drawable.
    makeCurrent(true);
}

uint32 GLGraphicsContext::getFramebufferName() const {
    return static_cast<uint32>(framebuffer);
}

void GLGraphicsContext::flushForRestore() {
    batch.flush();
}

void GLGraphicsContext::prepareRead() {
    makeCurrent(false);
    batch.flush();
}

void GLGraphicsContext::finishRead() {
}

void GLGraphicsContext::applyBlendFunction() {
    uint32 source = GL_ONE;
    uint32 destination = GL_ONE_MINUS_SRC_ALPHA;
    CompositeBlending::getFactors(currentState->globalCompositeOperation, source, destination);
    glBlendFunc(source, destination);
}

bool GLGraphicsContext::paintsNothing(StyleType style, const Gradient& gradient) const {
    // A gradient without stops is transparent black: over the picture it leaves every pixel as it was, and its
    // shape's mask would cost two clears of the whole stencil buffer for nothing.
    return style == STYLE_TYPE_GRADIENT && gradient.getStops().empty() && !isClearingOperation();
}

bool GLGraphicsContext::isClearingOperation() const {
    return CompositeBlending::isClearing(currentState->globalCompositeOperation);
}

void GLGraphicsContext::restore() {
    makeCurrent(false);
    if (restoreNeedsFlush()) {
        flushForRestore();
    }
    if (savedStates.empty()) {
        return;
    }
    const BlendMode before = currentState->globalCompositeOperation;
    const bool hadClip = currentState->clipPath != nullptr;
    AbstractGraphicsContext::restore();
    if (hadClip) {
        rebuildClip();
    }
    if (currentState->globalCompositeOperation != before) {
        applyBlendFunction();
    }
}

bool GLGraphicsContext::restoreNeedsFlush() {
    return restoreChangesDrawing();
}

void GLGraphicsContext::setGlobalCompositeOperation(BlendMode mode) {
    makeCurrent(false);
    if (mode != currentState->globalCompositeOperation) {
        batch.flush();
        AbstractGraphicsContext::setGlobalCompositeOperation(mode);
        applyBlendFunction();
    }
}

bool GLGraphicsContext::beginRect(float32 x, float32 y, float32 width, float32 height, float32 corners[8]) {
    if (!DrawingGeometry::isDrawableRect(currentState->matrix, x, y, width, height)) {
        return false;
    }
    markDrawn();
    makeCurrent(false);
    DrawingGeometry::rectCorners(x, y, width, height, corners);
    return true;
}

void GLGraphicsContext::fillRect(float32 x, float32 y, float32 width, float32 height) {
    float32 corners[8];
    if (!beginRect(x, y, width, height, corners)) {
        return;
    }
    batch.flushTextured();
    if (currentState->fillStyleType == STYLE_TYPE_GRADIENT && !isClearingOperation()) {
        // The gradient's quad through the rectangle's corners is the shape itself: no mask in the stencil buffer,
        // whose clears touch the whole target. A game that fills many small rectangles with a gradient would
        // otherwise pay two clears of the whole canvas for each.
        batch.flushColoredTriangles();
        drawGradientRect(x, y, width, height, currentState->fillGradient, true);
        return;
    }
    drawStyledTriangles(corners, 4, DrawingGeometry::QUAD_INDICES, 6, currentState->fillStyleType,
                        getPremultipliedFillColor(), currentState->fillGradient, currentState->fillPattern,
                        Rectangle(x, y, width, height), false);
}

void GLGraphicsContext::strokeRect(float32 x, float32 y, float32 w, float32 h) {
    if (!DrawingGeometry::isDrawableRect(currentState->matrix, x, y, w, h)) {
        return;
    }
    markDrawn();
    makeCurrent(false);
    batch.flushTextured();
    // The bars are made in user space, the line width across each, and mapped with the rectangle: the transform
    // scales them once, unevenly when it scales x and y unevenly.
    const float32 t = currentState->lineWidth;
    const float32 m = t / 2.0f;
    float32 vertices[24];
    DrawingGeometry::strokeRectVertices(x, y, w, h, t, vertices);
    drawStyledTriangles(vertices, 12, DrawingGeometry::STROKE_RECT_INDICES, 24, currentState->strokeStyleType,
                        getPremultipliedStrokeColor(), currentState->strokeGradient, currentState->strokePattern,
                        Rectangle(x - m, y - m, w + t, h + t), true);
}

void GLGraphicsContext::fillOrStroke(bool stroke) {
    markDrawn();
    makeCurrent(false);
    batch.flushTextured();
    const StyleType style = stroke ? currentState->strokeStyleType : currentState->fillStyleType;
    const Color4<unsigned char> color = stroke ? getPremultipliedStrokeColor() : getPremultipliedFillColor();
    const DrawingGeometry::DeviceStroke widening =
        stroke ? DrawingGeometry::deviceStroke(currentState->matrix, currentState->lineWidth)
               : DrawingGeometry::DeviceStroke{0.0f, path::LinearMap(), 0.0f};
    const Color4<unsigned char>* tessellationColor = style == STYLE_TYPE_COLOR ? &color : nullptr;
    // The path's points are in device space already: the path maps them through the current transform, and the
    // stroke is widened there as the transform shapes a line of the user-space width.
    const path::SPTessellationData tessellation =
        stroke ? path->getStrokeTessellation(widening.width, currentState->lineCap, currentState->lineJoin,
                                             tessellationColor, widening.pen)
               : path->getFillTessellation(tessellationColor);
    drawPathTriangles(*tessellation, stroke, style, widening.reach);
}

void GLGraphicsContext::fill() {
    fillOrStroke(false);
}

void GLGraphicsContext::stroke() {
    fillOrStroke(true);
}

SPImageData GLGraphicsContext::getImageData(uint32 x, uint32 y, uint32 width, uint32 height, bool scaled,
                                            ImageDataAllocator* allocator) {
    prepareRead();
    SPImageData data = ImageDataTransfer::read(x, y, width, height, scaled, superSampling, allocator, this->width,
                                               this->height, !renderTarget);
    finishRead();
    return data;
}

void GLGraphicsContext::setProjectionRect(const Rectangle& rectangle) {
    AbstractGraphicsContext::setProjectionRect(rectangle);
    makeCurrent(true);
}

bool GLGraphicsContext::clearWholePixels(const float32 corners[8]) {
    // The quad would be drawn under whatever stencil and scissor tests are on, which a clear does not heed: the GL
    // state is asked, since another context on the same framebuffer may have left its own.
    if (glIsEnabled(GL_STENCIL_TEST) || glIsEnabled(GL_SCISSOR_TEST)) {
        return false;
    }
    // Device space to window space: the projection's box onto the viewport (0, 0, width, height).
    const bool projected = projectionRect.size.width > 0.0f;
    const float32 left = projected ? projectionRect.origin.x : 0.0f;
    const float32 right = projected ? projectionRect.size.width : static_cast<float32>(width);
    const float32 bottom = projected ? projectionRect.origin.y : 0.0f;
    const float32 top = projected ? projectionRect.size.height : static_cast<float32>(height);
    if (right == left || top == bottom) {
        return false;
    }
    float32 window[8];
    for (int i = 0; i < 4; ++i) {
        window[2 * i] = (corners[2 * i] - left) / (right - left) * static_cast<float32>(width);
        window[2 * i + 1] = (corners[2 * i + 1] - bottom) / (top - bottom) * static_cast<float32>(height);
    }
    int32 box[4];
    if (!DrawingGeometry::wholePixelBox(window, static_cast<float32>(width), static_cast<float32>(height), box)) {
        return false;
    }
    if (box[2] <= 0 || box[3] <= 0) {
        return true;
    }
    // A clear of the whole target goes without a scissor, which a software rasteriser does a tile at a time
    // instead of as a drawn quad: a game that clears its canvas every frame pays a fraction. A canvas's texture may
    // be larger than its content; the texels beyond, which nothing shows, are cleared with it.
    const bool wholeTarget =
        box[0] == 0 && box[1] == 0 && box[2] == static_cast<int32>(width) && box[3] == static_cast<int32>(height);
    if (wholeTarget) {
        clearPaintedTarget();
        return true;
    }
    // Part of the target: drawn as a quad with blending off, unless nothing was painted there and the pixels are
    // transparent already. A software GL finishes all it has queued for the target before a scissored clear, which
    // a tile map's redraw, clearing each tile's place before drawing it, would pay thousands of times.
    Rectangle painted;
    return knownPaintedRect(painted) &&
           (painted.size.isEmpty() || painted.origin.x >= static_cast<float32>(box[0] + box[2]) ||
            painted.getMaxX() <= static_cast<float32>(box[0]) ||
            painted.origin.y >= static_cast<float32>(box[1] + box[3]) ||
            painted.getMaxY() <= static_cast<float32>(box[1]));
}

void GLGraphicsContext::clearPaintedTarget() {
    Rectangle painted;
    const bool known = knownPaintedRect(painted);
    if (known && painted.size.isEmpty()) {
        return;
    }
    // A scissored clear is drawn pixel by pixel, at some three times the cost of a whole one a pixel: worth it for a
    // quarter of the target or less, as a text overlay paints.
    const bool scissored = known && 4.0f * painted.size.width * painted.size.height <=
                                        static_cast<float32>(renderTarget->getPixelsWide()) *
                                            static_cast<float32>(renderTarget->getPixelsHigh());
    if (scissored) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(painted.origin.x), static_cast<GLint>(painted.origin.y),
                  static_cast<GLsizei>(painted.size.width), static_cast<GLsizei>(painted.size.height));
    }
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (scissored) {
        glDisable(GL_SCISSOR_TEST);
    }
    // Known or not before, the target is transparent now, and this context marks what it paints next.
    markNothingPainted();
}

bool GLGraphicsContext::keepsPaintedRect() const {
    // Under a projection rectangle device space is not the target's pixels.
    return renderTarget && projectionRect.size.width <= 0.0f;
}

PaintedArea* GLGraphicsContext::paintedArea() const {
    return keepsPaintedRect() ? renderTarget->getPaintedArea() : nullptr;
}

bool GLGraphicsContext::knownPaintedRect(Rectangle& painted) const {
    const PaintedArea* area = paintedArea();
    if (area != nullptr) {
        painted = area->getBounds();
    }
    return area != nullptr;
}

void GLGraphicsContext::reached(const VertexExtent& extent) {
    PaintedArea* area = paintedArea();
    if (area != nullptr) {
        area->add(extent);
    }
}

void GLGraphicsContext::markNothingPainted() {
    if (keepsPaintedRect()) {
        renderTarget->setNothingPainted();
    }
}

bool GLGraphicsContext::transparentDrawsNothing() const {
    uint32 source = GL_ONE;
    uint32 destination = GL_ONE_MINUS_SRC_ALPHA;
    CompositeBlending::getFactors(currentState->globalCompositeOperation, source, destination);
    return !isClearingOperation() && (destination == GL_ONE || destination == GL_ONE_MINUS_SRC_ALPHA);
}

void GLGraphicsContext::updateClipState() {
    stencil.update(isClipping());
}

void GLGraphicsContext::clip() {
    markDrawn();
    makeCurrent(false);
    batch.flush();
    const bool clipping = isClipping();
    currentState->clipPath = std::make_shared<path::Path>(*path);
    stencil.addClipPath(clipping, *currentState->clipPath);
}

void GLGraphicsContext::rebuildClip() {
    stencil.rebuild(savedStates, *currentState);
}

void GLGraphicsContext::drawText(const std::string& text, const SPFont& font, TextBaseline baseline,
                                 TextAlign align, float32 x, float32 y, float32 lineWidth) {
    makeCurrent(false);
    batch.flush();
    AbstractGraphicsContext::drawText(text, font, baseline, align, x, y, lineWidth);
}

void GLGraphicsContext::makeCurrent(bool force) {
    reapplyAfterExternalRenderer();
    // Whoever bound the framebuffer, what is drawn from here on lands on this context's target. (What is queued
    // told its own target when it was queued.)
    batch.setPaintedTarget(keepsPaintedRect() ? this : nullptr);
    // A context that keeps no painted area (the OpenGL ES 1.1 one, or one under a projection rectangle) leaves its
    // target's unknown: what it draws may be anywhere.
    if (renderTarget && !keepsPaintedRect()) {
        renderTarget->forgetPaintedArea();
    }
    if (!force && batch.getBoundFramebuffer() == framebuffer) {
        return;
    }
    batch.flush();
    GraphicsContext* previous = batch.getGraphicsContext();
    if (previous != nullptr && previous != this) {
        GLGraphicsContext* other = dynamic_cast<GLGraphicsContext*>(previous);
        if (other != nullptr) {
            other->finishTarget();
        }
    }
    bindFramebuffer(framebuffer);
    if (isAutoClear()) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    batch.setBoundFramebuffer(framebuffer);
    loadProjection();
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    updateClipState();
    applyBlendFunction();
    applyScissor();
    batch.setGraphicsContext(this);
}

void GLGraphicsContext::leaveRenderer() {
    // The target's texture may outlive the context (a halved picture is drawn once and kept): it is readied to be
    // drawn from. One that dies with the context is left as it is, as the context may end in a collection made
    // during a WebGL call, where taking GL back would pull GL from under that call.
    const bool outlived = renderTarget && renderTarget.use_count() > 1;
    if (renderTarget && renderTarget->getPaddingKeeper() == this) {
        if (outlived) {
            fillPadding();
        }
        renderTarget->setPaddingKeeper(nullptr);
    }
    if (batch.getGraphicsContext() == this) {
        batch.flush();
        if (outlived) {
            finishTarget();
        }
        batch.setGraphicsContext(nullptr);
    }
    if (batch.getPaintedTarget() == this) {
        batch.setPaintedTarget(nullptr);
    }
    // GL may hand a render target's names out again: the renderer must not take a new framebuffer for bound.
    if (renderTarget &&
        (batch.getBoundFramebuffer() == framebuffer || batch.getBoundFramebuffer() == resolveFramebuffer)) {
        batch.setBoundFramebuffer(-1);
    }
}

SPTextureFrame GLGraphicsContext::activateRenderTarget(uint32 texture, bool withStencil) {
    bindFramebuffer(framebuffer);
    batch.setBoundTexture(static_cast<int32>(texture));
    makeCurrent(true);
    if (withStencil) {
        createStencilBufferIfNotCreated();
    }
    // A multisampled colour buffer, or a depth and stencil buffer, starts undefined; a zeroed texture alone is clear.
    if (withStencil || multiSampling >= 2 || !renderTargetZeroed) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    }
    if (keepsPadding()) {
        renderTarget->setPaddingKeeper(this);
    }
    const SPTextureFrame frame = std::make_shared<TextureFrame>(renderTarget);
    frame->setScale(superSampling);
    return frame;
}

void GLGraphicsContext::reapplyAfterExternalRenderer() {
}

void GLGraphicsContext::markDrawn() {
    dirty = true;
    paddingStale = true;
}

void GLGraphicsContext::finishTarget() {
    // A resolve writes the whole texture from the samples, past the content too.
    if (renderTarget && resolveFramebuffer > 0 && dirty) {
        paddingStale = true;
    }
    resolveMultisample();
}

bool GLGraphicsContext::keepsPadding() const {
    return false;
}

void GLGraphicsContext::fillPadding() {
    if (!renderTarget || !paddingStale) {
        return;
    }
    // Drawn from by itself, the target has what it drew last still queued.
    if (batch.getGraphicsContext() == this) {
        batch.flush();
    }
    finishTarget();
    paddingStale = false;
    fillTargetPadding();
}

void GLGraphicsContext::fillTargetPadding() {
    const uint32 pixelsWide = renderTarget->getPixelsWide();
    const uint32 pixelsHigh = renderTarget->getPixelsHigh();
    if (width >= pixelsWide && height >= pixelsHigh) {
        return;
    }
    // The texture is bound on the active unit, which must be the 2D renderer's, not one WebGL selected.
    reapplyAfterExternalRenderer();
    bindFramebuffer(resolveFramebuffer > 0 ? resolveFramebuffer : framebuffer);
    batch.bindTexture(renderTarget->getName());
    TexturePadding::extendBoundTarget(width, height, pixelsWide, pixelsHigh, paddingTexels);
    const int32 bound = batch.getBoundFramebuffer();
    if (bound >= 0) {
        bindFramebuffer(bound);
    }
}

void GLGraphicsContext::applyScissor() {
}

bool GLGraphicsContext::landsTexelForPixel(const QuadEdges& source, const QuadEdges& destination) const {
    return projectionRect.size.width <= 0.0f &&
           DrawingGeometry::mapsTexelForPixel(currentState->matrix, destination.left, destination.top,
                                              destination.right - destination.left,
                                              destination.bottom - destination.top, source.right - source.left,
                                              source.bottom - source.top);
}

void GLGraphicsContext::drawImage(const SPTextureFrame& frame, float32 x, float32 y, bool scaled) {
    if (!frame || !frame->getTexture()) {
        return;
    }
    const Dimension2D size = naturalSize(*frame, scaled);
    drawImage(frame, x, y, size.width, size.height, scaled);
}

void GLGraphicsContext::drawImage(const SPTextureFrame& frame, float32 x, float32 y, float32 width, float32 height,
                                  bool scaled) {
    if (!frame) {
        return;
    }
    // The whole frame: the full form multiplies a scaled source by the frame's scale.
    const Dimension2D size = naturalSize(*frame, scaled);
    drawImage(frame, 0.0f, 0.0f, size.width, size.height, x, y, width, height, scaled);
}

void GLGraphicsContext::drawImage(const SPTextureFrame& frame, float32 sx, float32 sy, float32 sw, float32 sh,
                                  float32 dx, float32 dy, float32 dw, float32 dh, bool scaled) {
    if (!frame || !frame->getTexture() || frame->getTexture()->getPixelsWide() == 0 ||
        frame->getTexture()->getPixelsHigh() == 0) {
        return;
    }
    if (scaled && frame->getScale() != 1.0f) {
        const float32 scale = frame->getScale();
        sx *= scale;
        sy *= scale;
        sw *= scale;
        sh *= scale;
    }
    // Every form of drawImage comes here: past the frame, its texture holds what is no part of the image.
    QuadEdges source, destination;
    const Dimension2D& image = frame->getRect().size;
    if (!QuadCrop::cropToImage(image.width, image.height, Rectangle(sx, sy, sw, sh), Rectangle(dx, dy, dw, dh),
                               source, destination)) {
        return;
    }
    if (frame->isBottomUp()) {
        // The picture's row y is the frame's row height - y: the quad samples it turned over, upright on the target.
        source.top = image.height - source.top;
        source.bottom = image.height - source.bottom;
    }
    Texture2D& texture = *frame->getTexture();
    if (texture.getPaddingKeeper() != nullptr && !landsTexelForPixel(source, destination)) {
        texture.readyPadding();
    }
    markDrawn();
    makeCurrent(false);
    const uint8 alpha = GradientQuad::alphaByte(currentState->globalAlpha);
    const uint8 color[4] = {alpha, alpha, alpha, alpha};
    const bool opaque =
        frame->isOpaque() && alpha == 255 && currentState->globalCompositeOperation == BLEND_MODE_SOURCE_OVER;
    const PaintedArea* painted = frame->getTexture()->getPaintedArea();
    if (!opaque && painted && transparentDrawsNothing() &&
        drawPaintedPieces(frame, *painted, source, destination, color)) {
        return;
    }
    if (isClearingOperation()) {
        batch.flush();
        beginShapeMask(true, false);
        batch.addTexturedQuad(frame, currentState->matrix, source, destination, color, false);
        // Fully transparent texels neither draw nor mark the stencil.
        flushTexturedMask(0.0f);
        endShapeMask(true, false);
        clearOutsideShape();
        rebuildClip();
        return;
    }
    batch.flushColoredTriangles();
    batch.addTexturedQuad(frame, currentState->matrix, source, destination, color, opaque);
}

bool GLGraphicsContext::drawPaintedPieces(const SPTextureFrame& frame, const PaintedArea& painted,
                                          const QuadEdges& source, const QuadEdges& destination, const uint8* color) {
    // Only what the source painted changes anything: the rest of its quad is left out, or all of it. Pieces meet
    // without a gap where their shared edges map alike, which a turn or a skew does not promise: there the one
    // rectangle around them is drawn. A source that cannot be cropped would be drawn whole for every piece.
    const Point2D& origin = frame->getRect().origin;
    const QuadEdges textureSource = {origin.x + source.left, origin.y + source.top, origin.x + source.right,
                                     origin.y + source.bottom};
    if (!QuadCrop::canCrop(textureSource)) {
        return false;
    }
    const Texture2D& texture = *frame->getTexture();
    const float32 textureWidth = static_cast<float32>(texture.getPixelsWide());
    const float32 textureHeight = static_cast<float32>(texture.getPixelsHigh());
    const Rectangle reached = painted.getReachedBounds();
    const bool inPieces = keepsAxes(currentState->matrix);
    const Rectangle* pieces = inPieces ? painted.getPieces().data() : &reached;
    const std::size_t pieceCount = inPieces ? painted.getPieces().size() : (reached.size.isEmpty() ? 0 : 1);
    batch.flushColoredTriangles();
    for (std::size_t index = 0; index < pieceCount; ++index) {
        QuadEdges pieceSource = textureSource;
        QuadEdges pieceDestination = destination;
        if (!QuadCrop::crop(pieces[index], textureWidth, textureHeight, pieceSource, pieceDestination)) {
            continue;
        }
        pieceSource.left -= origin.x;
        pieceSource.right -= origin.x;
        pieceSource.top -= origin.y;
        pieceSource.bottom -= origin.y;
        batch.addTexturedQuad(frame, currentState->matrix, pieceSource, pieceDestination, color, false);
    }
    return true;
}

template <typename DrawMask>
void GLGraphicsContext::fillStyleInShape(const DrawMask& drawMask, bool filled, StyleType style,
                                         const Rectangle& bounds, const Gradient& gradient, const Pattern& pattern) {
    if (paintsNothing(style, gradient)) {
        return;
    }
    if (filled) {
        if (isClearingOperation()) {
            clearOutside(drawMask);
        }
        return;
    }
    beginShapeMask(false, true);
    drawMask();
    endShapeMask(false, true);
    if (style == STYLE_TYPE_PATTERN) {
        drawPatternRect(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height, pattern);
    } else {
        drawGradientRect(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height, gradient, true);
    }
    if (isClearingOperation()) {
        clearOutsideShape();
    }
    rebuildClip();
}

void GLGraphicsContext::drawStyledTriangles(const float32* userVertices, uint32 vertexCount, const uint16* indices,
                                            uint32 indexCount, StyleType style, const Color4<unsigned char>& color,
                                            const Gradient& gradient, const Pattern& pattern, const Rectangle& bounds,
                                            bool stroke) {
    float32 device[24];
    std::memcpy(device, userVertices, sizeof(float32) * 2 * vertexCount);
    DrawingGeometry::mapPairs(currentState->matrix, device, vertexCount);
    const uint8* stencilBytes = &stencilColor.r;
    const auto drawMask = [&]() { batch.drawSolid(device, indices, indexCount, stencilBytes); };

    if (style == STYLE_TYPE_PATTERN || style == STYLE_TYPE_GRADIENT) {
        batch.flushColoredTriangles();
        const bool filled = style == STYLE_TYPE_PATTERN &&
                            fillPatternTriangles(userVertices, indices, indexCount, pattern, bounds, stroke);
        fillStyleInShape(drawMask, filled, style, bounds, gradient, pattern);
        return;
    }
    if (isClearingOperation()) {
        batch.drawSolid(device, indices, indexCount, &color.r);
        clearOutside(drawMask);
        return;
    }
    batch.addColoredTriangles(device, vertexCount, color, indices, indexCount);
}

void GLGraphicsContext::drawPathTriangles(const path::TessellationData& triangles, bool stroke, StyleType style,
                                          float32 lineWidth) {
    const auto drawMask = [&]() {
        TessellationMask::draw(batch, triangles, style == STYLE_TYPE_COLOR, &stencilColor.r);
    };

    if (style == STYLE_TYPE_COLOR) {
        if (isClearingOperation()) {
            batch.drawColoredTriangles(triangles);
            clearOutside(drawMask);
        } else {
            batch.addColoredTriangles(triangles);
        }
        return;
    }
    batch.flushColoredTriangles();
    const Pattern& pattern = stroke ? currentState->strokePattern : currentState->fillPattern;
    const bool filled = style == STYLE_TYPE_PATTERN && fillPathPatternTriangles(triangles, pattern);
    // The path's bounds, in user space, for what fills its mask.
    const Rectangle bounds = filled ? Rectangle()
                                    : currentState->matrix.inverse().mapRect(
                                          stroke ? path->getStrokeBoundingBox(lineWidth) : path->getBoundingBox());
    fillStyleInShape(drawMask, filled, style, bounds,
                     stroke ? currentState->strokeGradient : currentState->fillGradient, pattern);
}

void GLGraphicsContext::fillPath(const path::SPPath& path) {
    if (!path) {
        return;
    }
    markDrawn();
    makeCurrent(false);
    batch.flush();
    drawPathFromBuffers(path->getFillTessellation(nullptr), path, currentState->fillStyleType,
                        getPremultipliedFillColor(), currentState->fillGradient, currentState->fillPattern, false,
                        0.0f);
}

void GLGraphicsContext::strokePath(const path::SPPath& path) {
    if (!path) {
        return;
    }
    markDrawn();
    makeCurrent(false);
    batch.flush();
    // The path is in user space and drawn through the transform, which shapes its stroke as it shapes its points:
    // it is widened by the user-space width.
    const float32 lineWidth = currentState->lineWidth;
    drawPathFromBuffers(path->getStrokeTessellation(lineWidth, currentState->lineCap, currentState->lineJoin, nullptr),
                        path, currentState->strokeStyleType, getPremultipliedStrokeColor(),
                        currentState->strokeGradient, currentState->strokePattern, true, lineWidth);
}

void GLGraphicsContext::fillShape(const path::SPShape& shape) {
    if (!shape) {
        return;
    }
    markDrawn();
    makeCurrent(false);
    batch.flush();
    beginUserSpace();
    batch.drawTessellation(*shape->getTessellation(), nullptr);
    endUserSpace();
}

void GLGraphicsContext::drawPathFromBuffers(const path::SPTessellationData& tessellation, const path::SPPath& source,
                                            StyleType style, const Color4<unsigned char>& color,
                                            const Gradient& gradient, const Pattern& pattern, bool stroke,
                                            float32 lineWidth) {
    if (paintsNothing(style, gradient)) {
        return;
    }
    beginUserSpace();
    if (style == STYLE_TYPE_COLOR) {
        batch.drawTessellation(*tessellation, &color.r);
    } else {
        beginShapeMask(false, true);
        batch.drawTessellation(*tessellation, &stencilColor.r);
        endShapeMask(false, true);
        if (source && style == STYLE_TYPE_GRADIENT) {
            const Rectangle bounds = stroke ? source->getStrokeBoundingBox(lineWidth) : source->getBoundingBox();
            drawGradientRect(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height, gradient, false);
        } else if (source) {
            fillPathBoundsWithPattern(*source, stroke, lineWidth, pattern);
        }
        rebuildClip();
    }
    endUserSpace();
}

void GLGraphicsContext::drawGradientRect(float32 x, float32 y, float32 w, float32 h, const Gradient& gradient,
                                         bool mapThroughTransform) {
    BatchVertexOpaque quad[4];
    const SPTexture2D texture =
        GradientQuad::build(gradient, x, y, w, h, mapThroughTransform ? &currentState->matrix : nullptr, quad);
    if (!texture) {
        return;
    }
    const uint8 alpha = GradientQuad::alphaByte(currentState->globalAlpha);
    const bool opaque =
        alpha == 255 && currentState->globalCompositeOperation == BLEND_MODE_SOURCE_OVER && gradient.isOpaque();
    drawGradientQuad(quad, texture->getName(), alpha, opaque);
}

void GLGraphicsContext::drawTextTexture(const SPTextureFrame& frame, const Point2D& topLeft, bool stroke) {
    markDrawn();
    makeCurrent(false);
    const StyleType style = stroke ? currentState->strokeStyleType : currentState->fillStyleType;
    const Color4<unsigned char> color = stroke ? getPremultipliedStrokeColor() : getPremultipliedFillColor();
    const Dimension2D size = frame->getTexture()->getContentSize();
    if (style == STYLE_TYPE_COLOR) {
        batch.addTexturedQuad(frame, currentState->matrix, 0, 0, size.width, size.height, topLeft.x, topLeft.y,
                              size.width, size.height, &color.r, false);
        batch.flush();
        return;
    }
    beginShapeMask(true, true);
    batch.flush();
    batch.addTexturedQuad(frame, currentState->matrix, 0, 0, size.width, size.height, topLeft.x, topLeft.y, size.width,
                          size.height, &stencilColor.r, false);
    flushTexturedMask(TEXT_MASK_ALPHA);
    endShapeMask(true, true);
    if (style == STYLE_TYPE_GRADIENT) {
        drawGradientRect(topLeft.x, topLeft.y, size.width, size.height,
                         stroke ? currentState->strokeGradient : currentState->fillGradient, true);
    } else {
        drawPatternRect(topLeft.x, topLeft.y, size.width, size.height,
                        stroke ? currentState->strokePattern : currentState->fillPattern);
    }
    rebuildClip();
    reapplyAfterTextMask();
}

void GLGraphicsContext::clearRect(float32 x, float32 y, float32 width, float32 height) {
    float32 corners[8];
    if (!beginRect(x, y, width, height, corners)) {
        return;
    }
    batch.flush();
    DrawingGeometry::mapPairs(currentState->matrix, corners, 4);
    if (clearWholePixels(corners)) {
        return;
    }
    glDisable(GL_BLEND);
    batch.drawSolid(corners, DrawingGeometry::QUAD_INDICES, 6, TRANSPARENT_BLACK);
    glEnable(GL_BLEND);
}

void GLGraphicsContext::clearWithinScissor(const Color4<float>& color) {
    markDrawn();
    makeCurrent(false);
    batch.discardBatches();
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A clear in transparent black paints nothing; in a colour, everything it may reach.
    const bool transparent = color.r == 0.0f && color.g == 0.0f && color.b == 0.0f && color.a == 0.0f;
    PaintedArea* area = paintedArea();
    if (!transparent && area != nullptr) {
        area->addAll();
    } else if (transparent && !glIsEnabled(GL_SCISSOR_TEST)) {
        markNothingPainted();
    }
}

void GLGraphicsContext::putImageData(uint32 x, uint32 y, const SPImageData& imageData) {
    if (!imageData || imageData->pixels == nullptr) {
        return;
    }
    makeCurrent(false);
    batch.flush();
    if (multiSampling > 1) {
        resolveMultisample();
        makeCurrent(false);
    }
    ImageDataRegion region(0, 0, 0, 0, 0, 0);
    const uint8* inside = nullptr;
    std::vector<uint8> packed;
    if (!ImageDataTransfer::prepareWrite(x, y, *imageData, renderTarget ? superSampling : 1.0f, width, height, region,
                                         inside, packed)) {
        return;
    }
    if (renderTarget) {
        paddingStale = true;
        if (PaintedArea* area = paintedArea()) {
            area->addPixels(region.targetX, region.targetY, static_cast<int64>(region.targetX) + region.insideWidth,
                            static_cast<int64>(region.targetY) + region.insideHeight);
        }
        batch.bindTexture(renderTarget->getName());
        ImageDataTransfer::writeBoundTexture(region, inside);
        wroteTargetTexture(region);
        return;
    }
    const SPTextureFrame frame = ImageDataTransfer::uploadTemporary(region, inside);
    batch.setBoundTexture(static_cast<int32>(frame->getTexture()->getName()));
    drawWrittenPixels(frame, region);
    batch.flush();
}

void GLGraphicsContext::wroteTargetTexture(const ImageDataRegion&) {
}

void GLGraphicsContext::beginShapeMask(bool alphaTested, bool colorWritesOff) {
    (void)alphaTested;
    stencil.beginShapeMask(isClipping(), colorWritesOff);
}

void GLGraphicsContext::endShapeMask(bool alphaTested, bool colorWritesWereOff) {
    (void)alphaTested;
    stencil.endShapeMask(colorWritesWereOff);
}

void GLGraphicsContext::clearOutside(const std::function<void()>& drawShape) {
    beginShapeMask(false, true);
    drawShape();
    endShapeMask(false, true);
    clearOutsideShape();
    rebuildClip();
}

void GLGraphicsContext::setStencilTestEnabled(bool enabled) {
    batch.setStencilEnabled(enabled);
}

void GLGraphicsContext::setColorWrites(bool on) {
    batch.setColorWrites(on);
}

void GLGraphicsContext::beginUserSpace() {
    batch.setUserSpace(&currentState->matrix);
    loadUserSpace();
}

void GLGraphicsContext::endUserSpace() {
    batch.setUserSpace(nullptr);
    loadDeviceSpace();
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
