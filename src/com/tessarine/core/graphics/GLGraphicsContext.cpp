#include "com/tessarine/core/graphics/GLGraphicsContext.h"

#include <GLES2/gl2.h>

#include "com/tessarine/core/graphics/CompositeBlending.h"
#include "com/tessarine/core/graphics/DefaultFramebuffer.h"
#include "com/tessarine/core/graphics/DrawingGeometry.h"
#include "com/tessarine/core/graphics/ImageDataTransfer.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

GLGraphicsContext::GLGraphicsContext()
    : stencil(*this), framebuffer(-1), stencilRenderbuffer(-1), hasStencilBuffer(false), backingWidth(0),
      backingHeight(0), multisampleColorRenderbuffer(-1), resolveFramebuffer(-1), dirty(false),
      stencilColor(255, 255, 255, 255) {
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
    flushBatches();
}

void GLGraphicsContext::prepareRead() {
    makeCurrent(false);
    flushBatches();
}

void GLGraphicsContext::finishRead() {
}

void GLGraphicsContext::applyBlendFunction() {
    uint32 source = GL_ONE;
    uint32 destination = GL_ONE_MINUS_SRC_ALPHA;
    CompositeBlending::getFactors(currentState->globalCompositeOperation, source, destination);
    glBlendFunc(source, destination);
}

bool GLGraphicsContext::isClearingOperation() const {
    return CompositeBlending::isClearing(currentState->globalCompositeOperation);
}

float32 GLGraphicsContext::transformedLineWidth() const {
    return DrawingGeometry::transformedLineWidth(currentState->matrix, currentState->lineWidth);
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
        flushBatches();
        AbstractGraphicsContext::setGlobalCompositeOperation(mode);
        applyBlendFunction();
    }
}

void GLGraphicsContext::fillRect(float32 x, float32 y, float32 width, float32 height) {
    if (!DrawingGeometry::isDrawableRect(currentState->matrix, x, y, width, height)) {
        return;
    }
    dirty = true;
    makeCurrent(false);
    flushTexturedBatch();
    float32 corners[8];
    DrawingGeometry::rectCorners(x, y, width, height, corners);
    drawStyledTriangles(corners, 4, DrawingGeometry::QUAD_INDICES, 6, currentState->fillStyleType,
                        getPremultipliedFillColor(), currentState->fillGradient, currentState->fillPattern,
                        Rectangle(x, y, width, height), false);
}

void GLGraphicsContext::strokeRect(float32 x, float32 y, float32 w, float32 h) {
    if (!DrawingGeometry::isDrawableRect(currentState->matrix, x, y, w, h)) {
        return;
    }
    dirty = true;
    makeCurrent(false);
    flushTexturedBatch();
    const float32 t = transformedLineWidth();
    const float32 m = t / 2.0f;
    float32 vertices[24];
    DrawingGeometry::strokeRectVertices(x, y, w, h, t, vertices);
    drawStyledTriangles(vertices, 12, DrawingGeometry::STROKE_RECT_INDICES, 24, currentState->strokeStyleType,
                        getPremultipliedStrokeColor(), currentState->strokeGradient, currentState->strokePattern,
                        Rectangle(x - m, y - m, w + t, h + t), true);
}

void GLGraphicsContext::fillOrStroke(bool stroke) {
    dirty = true;
    makeCurrent(false);
    flushTexturedBatch();
    const StyleType style = stroke ? currentState->strokeStyleType : currentState->fillStyleType;
    const Color4<unsigned char> color = stroke ? getPremultipliedStrokeColor() : getPremultipliedFillColor();
    const float32 lineWidth = stroke ? transformedLineWidth() : 0.0f;
    const Color4<unsigned char>* tessellationColor = style == STYLE_TYPE_COLOR ? &color : nullptr;
    // The path's points are in device space already: the path maps them through the current transform.
    const path::SPTessellationData tessellation =
        stroke ? path->getStrokeTessellation(lineWidth, currentState->lineCap, currentState->lineJoin,
                                             tessellationColor)
               : path->getFillTessellation(tessellationColor);
    drawPathTriangles(*tessellation, stroke, style, lineWidth);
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
    if (box[2] > 0 && box[3] > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(box[0], box[1], box[2], box[3]);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    return true;
}

void GLGraphicsContext::updateClipState() {
    stencil.update(isClipping());
}

void GLGraphicsContext::clip() {
    dirty = true;
    makeCurrent(false);
    flushBatches();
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
    flushBatches();
    AbstractGraphicsContext::drawText(text, font, baseline, align, x, y, lineWidth);
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
