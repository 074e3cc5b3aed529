#include "com/tessarine/core/graphics/gles1/GraphicsContextGLES1.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cstring>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/graphics/DrawingGeometry.h"
#include "com/tessarine/core/graphics/ExtensionLimits.h"
#include "com/tessarine/core/graphics/GradientQuad.h"
#include "com/tessarine/core/graphics/ImageDataTransfer.h"
#include "com/tessarine/core/graphics/TessellationMask.h"
#include "com/tessarine/core/graphics/gles1/ExtensionManager.h"
#include "com/tessarine/core/graphics/gles1/OESFramebuffer.h"

QPLX_REGISTER_CLASS(com::tessarine::core::graphics::gles1::GraphicsContextGLES1)

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles1 {

namespace {

const uint16* const QUAD_INDICES = DrawingGeometry::QUAD_INDICES;
const uint8 TRANSPARENT_BLACK[4] = {0, 0, 0, 0};
const uint8 OPAQUE_WHITE[4] = {255, 255, 255, 255};
// Images and texts mark the stencil where they are more than this opaque.
const GLfloat MASK_ALPHA = 0.1f;
// The strip that empties everything outside a mask: larger than any target, whatever the projection.
const GLfloat EVERYWHERE = 100000.0f;

void logIncompleteFramebuffer() {
    const GLenum status = OESFramebuffer::get().checkFramebufferStatus(GL_FRAMEBUFFER_OES);
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
        QPLX_LOG_ERROR("Incomplete OpenGL Framebuffer Status!... %u", status);
    }
}

} // namespace

GraphicsContextGLES1::GraphicsContextGLES1()
    : geometryCache(GEOMETRY_CACHE_CAPACITY), renderer(BatchRenderer::getInstance()) {
}

GraphicsContextGLES1::~GraphicsContextGLES1() {
    if (renderer->getGraphicsContext() == this) {
        renderer->flush();
        renderer->setGraphicsContext(nullptr);
    }
    // The cached tilings delete their buffers while the GL context is still there.
    geometryCache.clear();
    const OESFramebuffer& fbo = OESFramebuffer::get();
    if (renderTarget) {
        // GL may hand these names out again: the renderer must not take a new framebuffer for bound.
        if (renderer->getBoundFramebuffer() == framebuffer || renderer->getBoundFramebuffer() == resolveFramebuffer) {
            renderer->setBoundFramebuffer(-1);
        }
        for (int32 name : {framebuffer, resolveFramebuffer}) {
            if (name > 0) {
                const GLuint glName = static_cast<GLuint>(name);
                fbo.deleteFramebuffers(1, &glName);
            }
        }
        for (int32 name : {stencilRenderbuffer, multisampleColorRenderbuffer}) {
            if (name > 0) {
                const GLuint glName = static_cast<GLuint>(name);
                fbo.deleteRenderbuffers(1, &glName);
            }
        }
    }
    BatchRenderer::releaseInstance();
}

void GraphicsContextGLES1::init(uint32 width, uint32 height, int32 framebuffer, const InitializationOptions& options) {
    initScreen(width, height, framebuffer, options);
    if (options.stencil) {
        createStencilBufferIfNotCreated();
    }
}

SPTextureFrame GraphicsContextGLES1::initRenderToTexture(uint32 width, uint32 height,
                                                         const InitializationOptions& options) {
    renderer->flush();
    renderer->enableTexturing();
    prepareRenderTarget(width, height, options, ExtensionManager::getInstance());

    const OESFramebuffer& fbo = OESFramebuffer::get();
    const GLuint texture = renderTarget->getName();
    renderer->bindTexture(texture);
    GLuint name = 0;
    fbo.genFramebuffers(1, &name);
    fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, name);
    fbo.framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
    if (multiSampling < 2 || fbo.renderbufferStorageMultisample == nullptr) {
        framebuffer = static_cast<int32>(name);
    } else {
        // Drawn into a multisampled renderbuffer, resolved into the texture (resolveMultisample).
        resolveFramebuffer = static_cast<int32>(name);
        GLuint drawName = 0;
        fbo.genFramebuffers(1, &drawName);
        fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, drawName);
        framebuffer = static_cast<int32>(drawName);
        GLuint colorName = 0;
        fbo.genRenderbuffers(1, &colorName);
        multisampleColorRenderbuffer = static_cast<int32>(colorName);
        fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, colorName);
        fbo.renderbufferStorageMultisample(GL_RENDERBUFFER_OES, multiSampling, GL_RGBA8_OES,
                                           static_cast<GLsizei>(renderTarget->getPixelsWide()),
                                           static_cast<GLsizei>(renderTarget->getPixelsHigh()));
        fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, colorName);
    }
    logIncompleteFramebuffer();

    fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(framebuffer));
    renderer->setBoundTexture(static_cast<int32>(texture));
    makeCurrent(true);
    if (options.stencil) {
        createStencilBufferIfNotCreated();
    }
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);

    const SPTextureFrame frame = std::make_shared<TextureFrame>(renderTarget);
    frame->setScale(superSampling);
    return frame;
}

void GraphicsContextGLES1::prepareStencilBuffer(const InitializationOptions& options) {
    (void)options;
}

uint32 GraphicsContextGLES1::getMaxTextureSize() {
    return static_cast<uint32>(ExtensionManager::getInstance().getMaxTextureSize());
}

void GraphicsContextGLES1::makeCurrent(bool force) {
    if (!force && renderer->getBoundFramebuffer() == framebuffer) {
        return;
    }
    renderer->flush();
    GraphicsContext* previous = renderer->getGraphicsContext();
    if (previous != nullptr && previous != this) {
        GraphicsContextGLES1* other = dynamic_cast<GraphicsContextGLES1*>(previous);
        if (other != nullptr) {
            other->resolveMultisample();
        }
    }
    OESFramebuffer::get().bindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(framebuffer));
    if (isAutoClear()) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    renderer->setBoundFramebuffer(framebuffer);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (projectionRect.size.width > 0.0f) {
        glOrthof(projectionRect.origin.x, projectionRect.size.width, projectionRect.origin.y,
                 projectionRect.size.height, -1.0f, 1.0f);
    } else {
        glOrthof(0.0f, static_cast<GLfloat>(width), 0.0f, static_cast<GLfloat>(height), -1.0f, 1.0f);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    updateClipState();
    applyBlendFunction();
    renderer->setGraphicsContext(this);
}

void GraphicsContextGLES1::resolveMultisample() {
    const OESFramebuffer& fbo = OESFramebuffer::get();
    if (multiSampling < 2 || !renderTarget || !dirty || fbo.resolveMultisampleFramebuffer == nullptr) {
        return;
    }
    fbo.bindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, static_cast<GLuint>(framebuffer));
    fbo.bindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, static_cast<GLuint>(resolveFramebuffer));
    fbo.resolveMultisampleFramebuffer();
    if (fbo.discardFramebuffer != nullptr && ExtensionLimits::hasExtension("GL_EXT_discard_framebuffer")) {
        const GLenum attachments[3] = {GL_COLOR_ATTACHMENT0_OES, GL_DEPTH_ATTACHMENT_OES, GL_STENCIL_ATTACHMENT_OES};
        fbo.discardFramebuffer(GL_READ_FRAMEBUFFER_APPLE, 3, attachments);
    }
    // The framebuffer bindings changed behind the renderer's back.
    renderer->setBoundFramebuffer(-1);
}

void GraphicsContextGLES1::createStencilBufferIfNotCreated() {
    if (hasStencilBuffer) {
        return;
    }
    makeCurrent(false);
    if (renderTarget) {
        const OESFramebuffer& fbo = OESFramebuffer::get();
        GLuint name = 0;
        fbo.genRenderbuffers(1, &name);
        stencilRenderbuffer = static_cast<int32>(name);
        fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, name);
        const GLsizei pixelsWide = static_cast<GLsizei>(renderTarget->getPixelsWide());
        const GLsizei pixelsHigh = static_cast<GLsizei>(renderTarget->getPixelsHigh());
        if (multiSampling >= 2 && fbo.renderbufferStorageMultisample != nullptr) {
            fbo.renderbufferStorageMultisample(GL_RENDERBUFFER_OES, multiSampling, GL_DEPTH24_STENCIL8_OES, pixelsWide,
                                               pixelsHigh);
        } else {
            fbo.renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH24_STENCIL8_OES, pixelsWide, pixelsHigh);
        }
        fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, name);
        fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_STENCIL_ATTACHMENT_OES, GL_RENDERBUFFER_OES, name);
        logIncompleteFramebuffer();
        fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, 0);
    }
    // The screen's framebuffer has its depth and stencil buffer already, sized with the drawable.
    hasStencilBuffer = true;
    glStencilMask(0xFF);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GraphicsContextGLES1::drawImage(const SPTextureFrame& frame, float32 x, float32 y, bool scaled) {
    if (!frame || !frame->getTexture()) {
        return;
    }
    const Dimension2D size = frame->getTexture()->getContentSize();
    drawImage(frame, x, y, size.width, size.height, scaled);
}

void GraphicsContextGLES1::drawImage(const SPTextureFrame& frame, float32 x, float32 y, float32 width,
                                     float32 height, bool scaled) {
    if (!frame) {
        return;
    }
    // The whole frame: the full form multiplies a scaled source by the frame's scale.
    const Rectangle& rect = frame->getRect();
    const float32 scale = scaled && frame->getScale() > 0.0f ? frame->getScale() : 1.0f;
    drawImage(frame, 0.0f, 0.0f, rect.size.width / scale, rect.size.height / scale, x, y, width, height, scaled);
}

void GraphicsContextGLES1::drawImage(const SPTextureFrame& frame, float32 sx, float32 sy, float32 sw, float32 sh,
                                     float32 dx, float32 dy, float32 dw, float32 dh, bool scaled) {
    if (!frame || !frame->getTexture() || frame->getTexture()->getPixelsWide() == 0 ||
        frame->getTexture()->getPixelsHigh() == 0) {
        return;
    }
    dirty = true;
    makeCurrent(false);
    const uint8 alpha = GradientQuad::alphaByte(currentState->globalAlpha);
    const uint8 color[4] = {alpha, alpha, alpha, alpha};
    if (scaled && frame->getScale() != 1.0f) {
        const float32 scale = frame->getScale();
        sx *= scale;
        sy *= scale;
        sw *= scale;
        sh *= scale;
    }
    if (isClearingOperation()) {
        renderer->flush();
        beginShapeMask(true, false);
        renderer->addTexturedQuad(frame, currentState->matrix, sx, sy, sw, sh, dx, dy, dw, dh, color, false);
        renderer->flushTextured();
        endShapeMask(true, false);
        clearOutsideShape();
        rebuildClip();
        return;
    }
    renderer->flushColoredTriangles();
    const bool opaque = frame->isOpaque() && alpha == 255 &&
                        currentState->globalCompositeOperation == BLEND_MODE_SOURCE_OVER;
    renderer->addTexturedQuad(frame, currentState->matrix, sx, sy, sw, sh, dx, dy, dw, dh, color, opaque);
}

void GraphicsContextGLES1::beginShapeMask(bool alphaTest, bool colorWritesOff) {
    stencil.beginShapeMask(isClipping(), colorWritesOff);
    if (alphaTest) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, MASK_ALPHA);
    }
}

void GraphicsContextGLES1::endShapeMask(bool alphaTest, bool colorWritesWereOff) {
    if (alphaTest) {
        glAlphaFunc(GL_ALWAYS, 0.0f);
        glDisable(GL_ALPHA_TEST);
    }
    stencil.endShapeMask(colorWritesWereOff);
}

void GraphicsContextGLES1::clearOutsideShape() {
    stencil.selectOutsideShape();
    glDisable(GL_BLEND);
    renderer->disableTexturing();
    static const GLfloat strip[8] = {-EVERYWHERE, -EVERYWHERE, EVERYWHERE, -EVERYWHERE,
                                     -EVERYWHERE, EVERYWHERE,  EVERYWHERE, EVERYWHERE};
    static const GLfloat colors[16] = {0.0f};
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glVertexPointer(2, GL_FLOAT, 0, strip);
    glColorPointer(4, GL_FLOAT, 0, colors);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glPopMatrix();
    glEnable(GL_BLEND);
}

void GraphicsContextGLES1::clearOutside(const std::function<void()>& drawShape) {
    beginShapeMask(false, true);
    drawShape();
    endShapeMask(false, true);
    clearOutsideShape();
    rebuildClip();
}

void GraphicsContextGLES1::setStencilTestEnabled(bool enabled) {
    renderer->setStencilEnabled(enabled);
}

void GraphicsContextGLES1::drawClipPath(path::Path& clipPath) {
    // The clip paths are in device space, whatever transform user-space drawing has loaded.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    renderer->drawColoredTriangles(*clipPath.getFillTessellation(&stencilColor));
    glPopMatrix();
}

void GraphicsContextGLES1::loadTransform() {
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(currentState->matrix.m);
}

void GraphicsContextGLES1::loadIdentityTransform() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

const uint8* GraphicsContextGLES1::texturedColor(bool opaqueFrame, uint8 (&storage)[4]) const {
    if (opaqueFrame && currentState->globalAlpha >= 1.0f &&
        currentState->globalCompositeOperation == BLEND_MODE_SOURCE_OVER) {
        return nullptr;
    }
    const uint8 alpha = GradientQuad::alphaByte(currentState->globalAlpha);
    storage[0] = storage[1] = storage[2] = storage[3] = alpha;
    return storage;
}

void GraphicsContextGLES1::drawGradientRect(float32 x, float32 y, float32 w, float32 h, const Gradient& gradient,
                                            bool mapThroughTransform) {
    BatchVertexOpaque quad[4];
    const SPTexture2D texture =
        GradientQuad::build(gradient, x, y, w, h, mapThroughTransform ? &currentState->matrix : nullptr, quad);
    if (!texture) {
        return;
    }
    const uint8 alpha = GradientQuad::alphaByte(currentState->globalAlpha);
    const uint8 color[4] = {alpha, alpha, alpha, alpha};
    renderer->drawOpaqueQuads(texture->getName(), quad, QUAD_INDICES, 6, color);
}

bool GraphicsContextGLES1::clipToVisible(float32& x, float32& y, float32& w, float32& h) const {
    TransformationMatrix toUser;
    if (!currentState->matrix.invert(toUser)) {
        return false;
    }
    // The device area the projection shows, a pixel wider all round.
    const bool projected = projectionRect.size.width > 0.0f;
    const Rectangle device = projected ? Rectangle(projectionRect.origin.x - 1.0f, projectionRect.origin.y - 1.0f,
                                                   projectionRect.size.width - projectionRect.origin.x + 2.0f,
                                                   projectionRect.size.height - projectionRect.origin.y + 2.0f)
                                       : Rectangle(-1.0f, -1.0f, static_cast<float32>(width) + 2.0f,
                                                   static_cast<float32>(height) + 2.0f);
    const Rectangle visible = toUser.mapRect(device);
    const float32 left = std::max(x, visible.origin.x);
    const float32 top = std::max(y, visible.origin.y);
    const float32 right = std::min(x + w, visible.origin.x + visible.size.width);
    const float32 bottom = std::min(y + h, visible.origin.y + visible.size.height);
    if (right <= left || bottom <= top) {
        return false;
    }
    x = left;
    y = top;
    w = right - left;
    h = bottom - top;
    return true;
}

void GraphicsContextGLES1::drawTiledPattern(float32 x, float32 y, float32 w, float32 h, const Pattern& pattern,
                                            bool mapThroughTransform) {
    if (w == 0.0f || h == 0.0f || !pattern.frame || !pattern.frame->getTexture()) {
        return;
    }
    // A rectangle of negative size covers the same pixels as its positive twin.
    if (w < 0.0f) {
        x += w;
        w = -w;
    }
    if (h < 0.0f) {
        y += h;
        h = -h;
    }
    const TextureFrame& frame = *pattern.frame;
    const bool fills = PatternTiling::fillsTexture(frame);
    if (!fills && PatternTiling::estimateCells(w, h, frame, pattern.repetition) > PatternTiling::MAX_CELLS) {
        // Only what the target shows: the tiles lie where they would anyway, so nothing visible changes.
        if (!clipToVisible(x, y, w, h)) {
            return;
        }
        const float64 cells = PatternTiling::estimateCells(w, h, frame, pattern.repetition);
        if (cells > PatternTiling::MAX_CELLS) {
            QPLX_LOG_ERROR("A pattern of %.0f cells on screen is too many to draw.", cells);
            return;
        }
    }
    if (!fills) {
        switch (PatternTiling::split(x, y, w, h, frame, pattern.repetition)) {
        case PatternTiling::SPLIT_WIDTH:
            drawTiledPattern(x, y, w / 2.0f, h, pattern, mapThroughTransform);
            drawTiledPattern(x + w / 2.0f, y, w / 2.0f, h, pattern, mapThroughTransform);
            return;
        case PatternTiling::SPLIT_HEIGHT:
            drawTiledPattern(x, y, w, h / 2.0f, pattern, mapThroughTransform);
            drawTiledPattern(x, y + h / 2.0f, w, h / 2.0f, pattern, mapThroughTransform);
            return;
        case PatternTiling::SPLIT_NONE:
            break;
        }
    }
    const Texture2D& texture = *frame.getTexture();
    const bool translationOnly = currentState->matrix.isIdentityOrTranslation();
    const PatternTiling::Key key = PatternTiling::key(x, y, w, h, frame, pattern.repetition, translationOnly);
    SPTextureGeometryVBO geometry;
    if (!geometryCache.find(key, geometry)) {
        scratchVertices.clear();
        scratchIndices.clear();
        if (fills) {
            renderer->bindTexture(texture.getName());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            PatternTiling::buildRepeatingQuad(x, y, w, h, frame, scratchVertices, scratchIndices);
        } else {
            PatternTiling::buildCells(x, y, w, h, frame, pattern.repetition, translationOnly, scratchVertices,
                                      scratchIndices);
        }
        if (scratchVertices.size() > CLIENT_MEMORY_VERTICES) {
            geometry = std::make_shared<TextureGeometryVBO>(
                scratchVertices.data(), static_cast<uint32>(scratchVertices.size()), scratchIndices.data(),
                static_cast<uint32>(scratchIndices.size()));
            geometryCache.add(key, geometry);
        }
    }
    uint8 storage[4];
    const uint8* color = texturedColor(frame.isOpaque(), storage);
    if (geometry) {
        if (mapThroughTransform) {
            loadTransform();
        }
        renderer->drawVBO(*geometry, texture.getName(), color);
        if (mapThroughTransform) {
            loadIdentityTransform();
        }
        return;
    }
    if (mapThroughTransform) {
        currentState->matrix.mapPointsGeneric(scratchVertices.data(), scratchVertices.size());
    }
    renderer->drawOpaqueQuads(texture.getName(), scratchVertices.data(), scratchIndices.data(),
                              static_cast<uint32>(scratchIndices.size()), color);
}

void GraphicsContextGLES1::drawStyledTriangles(const float32* userVertices, uint32 vertexCount,
                                               const uint16* indices, uint32 indexCount, StyleType style,
                                               const Color4<unsigned char>& color, const Gradient& gradient,
                                               const Pattern& pattern, const Rectangle& bounds, bool stroke) {
    // A filled rectangle is the pattern's rectangle itself; stroke bars are masked.
    const bool patternNeedsMask = stroke;
    float32 device[24];
    std::memcpy(device, userVertices, sizeof(float32) * 2 * vertexCount);
    DrawingGeometry::mapPairs(currentState->matrix, device, vertexCount);
    const uint8* stencilBytes = &stencilColor.r;
    const auto drawMask = [&]() { renderer->drawSolid(device, indices, indexCount, stencilBytes); };

    if (style == STYLE_TYPE_PATTERN && !patternNeedsMask) {
        renderer->flushColoredTriangles();
        drawTiledPattern(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height, pattern, true);
        if (isClearingOperation()) {
            clearOutside(drawMask);
        }
        return;
    }
    if (style == STYLE_TYPE_PATTERN || style == STYLE_TYPE_GRADIENT) {
        renderer->flushColoredTriangles();
        beginShapeMask(false, true);
        drawMask();
        endShapeMask(false, true);
        if (style == STYLE_TYPE_PATTERN) {
            drawTiledPattern(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height, pattern, true);
        } else {
            drawGradientRect(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height, gradient,
                             true);
        }
        if (isClearingOperation()) {
            clearOutsideShape();
        }
        rebuildClip();
        return;
    }
    if (isClearingOperation()) {
        renderer->drawSolid(device, indices, indexCount, &color.r);
        clearOutside(drawMask);
        return;
    }
    renderer->addColoredTriangles(device, vertexCount, color, indices, indexCount);
}

void GraphicsContextGLES1::drawPathTriangles(const path::TessellationData& triangles, bool stroke,
                                             StyleType style, float32 lineWidth) {
    const auto drawMask = [&]() {
        TessellationMask::draw(*renderer, triangles, style == STYLE_TYPE_COLOR, &stencilColor.r);
    };

    if (style == STYLE_TYPE_COLOR) {
        if (isClearingOperation()) {
            renderer->drawColoredTriangles(triangles);
            clearOutside(drawMask);
        } else {
            renderer->addColoredTriangles(triangles);
        }
        return;
    }
    renderer->flushColoredTriangles();
    beginShapeMask(false, true);
    drawMask();
    endShapeMask(false, true);
    const Rectangle bounds = stroke ? path->getStrokeBoundingBox(lineWidth) : path->getBoundingBox();
    const Rectangle user = currentState->matrix.inverse().mapRect(bounds);
    if (style == STYLE_TYPE_PATTERN) {
        drawTiledPattern(user.origin.x, user.origin.y, user.size.width, user.size.height,
                         stroke ? currentState->strokePattern : currentState->fillPattern, true);
    } else {
        drawGradientRect(user.origin.x, user.origin.y, user.size.width, user.size.height,
                         stroke ? currentState->strokeGradient : currentState->fillGradient, true);
    }
    if (isClearingOperation()) {
        clearOutsideShape();
    }
    rebuildClip();
}

void GraphicsContextGLES1::drawPathFromBuffers(const path::SPTessellationData& tessellation,
                                               const path::SPPath& source, StyleType style,
                                               const Color4<unsigned char>& color, const Gradient& gradient,
                                               const Pattern& pattern, bool stroke, float32 lineWidth) {
    loadTransform();
    if (style == STYLE_TYPE_COLOR) {
        renderer->drawTessellation(*tessellation, &color.r);
    } else {
        beginShapeMask(false, true);
        renderer->drawTessellation(*tessellation, &stencilColor.r);
        endShapeMask(false, true);
        if (source) {
            // In user space: GL_MODELVIEW holds the transform.
            const Rectangle bounds = stroke ? source->getStrokeBoundingBox(lineWidth) : source->getBoundingBox();
            if (style == STYLE_TYPE_GRADIENT) {
                drawGradientRect(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height, gradient,
                                 false);
            } else {
                drawTiledPattern(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height, pattern,
                                 false);
            }
        }
        rebuildClip();
    }
    loadIdentityTransform();
}

void GraphicsContextGLES1::fillPath(const path::SPPath& path) {
    if (!path) {
        return;
    }
    dirty = true;
    makeCurrent(false);
    renderer->flush();
    drawPathFromBuffers(path->getFillTessellation(nullptr), path, currentState->fillStyleType,
                        getPremultipliedFillColor(), currentState->fillGradient, currentState->fillPattern, false,
                        0.0f);
}

void GraphicsContextGLES1::strokePath(const path::SPPath& path) {
    if (!path) {
        return;
    }
    dirty = true;
    makeCurrent(false);
    renderer->flush();
    const float32 lineWidth = transformedLineWidth();
    drawPathFromBuffers(path->getStrokeTessellation(lineWidth, currentState->lineCap, currentState->lineJoin, nullptr),
                        path, currentState->strokeStyleType, getPremultipliedStrokeColor(),
                        currentState->strokeGradient, currentState->strokePattern, true, lineWidth);
}

void GraphicsContextGLES1::fillShape(const path::SPShape& shape) {
    if (!shape) {
        return;
    }
    dirty = true;
    makeCurrent(false);
    renderer->flush();
    loadTransform();
    renderer->drawTessellation(*shape->getTessellation(), nullptr);
    loadIdentityTransform();
}

void GraphicsContextGLES1::drawTextTexture(const SPTextureFrame& frame, const Point2D& topLeft, bool stroke) {
    dirty = true;
    makeCurrent(false);
    const StyleType style = stroke ? currentState->strokeStyleType : currentState->fillStyleType;
    const Color4<unsigned char> color = stroke ? getPremultipliedStrokeColor() : getPremultipliedFillColor();
    const Dimension2D size = frame->getTexture()->getContentSize();
    if (style == STYLE_TYPE_COLOR) {
        renderer->addTexturedQuad(frame, currentState->matrix, 0, 0, size.width, size.height, topLeft.x, topLeft.y,
                                  size.width, size.height, &color.r, false);
        renderer->flush();
        return;
    }
    beginShapeMask(true, true);
    renderer->flush();
    renderer->addTexturedQuad(frame, currentState->matrix, 0, 0, size.width, size.height, topLeft.x, topLeft.y,
                              size.width, size.height, &stencilColor.r, false);
    renderer->flushTextured();
    endShapeMask(true, true);
    if (style == STYLE_TYPE_GRADIENT) {
        drawGradientRect(topLeft.x, topLeft.y, size.width, size.height,
                         stroke ? currentState->strokeGradient : currentState->fillGradient, true);
    } else {
        drawTiledPattern(topLeft.x, topLeft.y, size.width, size.height,
                         stroke ? currentState->strokePattern : currentState->fillPattern, true);
    }
    rebuildClip();
    renderer->resetCachedState();
    renderer->enableTexturing();
}

void GraphicsContextGLES1::clearRect(float32 x, float32 y, float32 width, float32 height) {
    if (!DrawingGeometry::isDrawableRect(currentState->matrix, x, y, width, height)) {
        return;
    }
    dirty = true;
    makeCurrent(false);
    renderer->flush();
    float32 corners[8];
    DrawingGeometry::rectCorners(x, y, width, height, corners);
    DrawingGeometry::mapPairs(currentState->matrix, corners, 4);
    if (clearWholePixels(corners)) {
        return;
    }
    glDisable(GL_BLEND);
    renderer->drawSolid(corners, QUAD_INDICES, 6, TRANSPARENT_BLACK);
    glEnable(GL_BLEND);
}

void GraphicsContextGLES1::clear(const Color4<float>& color) {
    dirty = true;
    makeCurrent(false);
    renderer->discardBatches();
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GraphicsContextGLES1::clearWithinScissor(const Color4<float>& color) {
    clear(color);
}

void GraphicsContextGLES1::clearDepthAndStencil() {
    makeCurrent(false);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GraphicsContextGLES1::flushBatches() {
    renderer->flush();
}

void GraphicsContextGLES1::flushTexturedBatch() {
    renderer->flushTextured();
}

void GraphicsContextGLES1::flushForRestore() {
    renderer->flush();
    renderer->reapplyTexturingState();
}

void GraphicsContextGLES1::flush() {
    renderer->flush();
}

void GraphicsContextGLES1::putImageData(uint32 x, uint32 y, const SPImageData& imageData) {
    if (!imageData || imageData->pixels == nullptr) {
        return;
    }
    makeCurrent(false);
    renderer->flush();
    if (multiSampling > 1) {
        resolveMultisample();
        makeCurrent(false);
    }
    ImageDataRegion region(0, 0, 0, 0, 0, 0);
    const uint8* inside = nullptr;
    std::vector<uint8> packed;
    if (!ImageDataTransfer::prepareWrite(x, y, *imageData, renderTarget ? superSampling : 1.0f, width, height,
                                         region, inside, packed)) {
        return;
    }
    if (renderTarget) {
        renderer->bindTexture(renderTarget->getName());
        ImageDataTransfer::writeBoundTexture(region, inside);
        return;
    }
    renderer->enableTexturing();
    const SPTextureFrame frame = ImageDataTransfer::uploadTemporary(region, inside);
    renderer->setBoundTexture(static_cast<int32>(frame->getTexture()->getName()));
    const float32 w = static_cast<float32>(region.insideWidth);
    const float32 h = static_cast<float32>(region.insideHeight);
    // Drawn upright, as on OpenGL ES 2.0: the rows run top down, the screen's row 0 is at the bottom.
    renderer->addTexturedQuad(frame, ImageDataTransfer::screenFlip(height), 0.0f, 0.0f, w, h,
                              static_cast<float32>(region.targetX), static_cast<float32>(region.targetY), w, h,
                              OPAQUE_WHITE, false);
    renderer->flush();
}

} // namespace gles1
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
