#include "com/tessarine/core/graphics/gles2/GraphicsContextGLES2.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/graphics/CompositeBlending.h"
#include "com/tessarine/core/graphics/DrawingGeometry.h"
#include "com/tessarine/core/graphics/ExtensionLimits.h"
#include "com/tessarine/core/graphics/ImageDataRegion.h"
#include "com/tessarine/core/graphics/ImageDataTransfer.h"
#include "com/tessarine/core/graphics/RenderTargetSampling.h"
#include "com/tessarine/core/graphics/gles2/ExtensionManager.h"
#include "com/tessarine/core/graphics/gles2/ProgramSources.h"
#include "com/tessarine/core/graphics/FramebufferCompleteness.h"
#include "com/tessarine/core/util/GLContext.h"

QPLX_REGISTER_CLASS(com::tessarine::core::graphics::gles2::GraphicsContextGLES2)

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles2 {

namespace {

const uint16* const QUAD_INDICES = DrawingGeometry::QUAD_INDICES;
const uint8 TRANSPARENT_BLACK[4] = {0, 0, 0, 0};

// Logs the bound framebuffer of configuration (FramebufferCompleteness) when GL finds it incomplete; GL is asked
// once per configuration that it finds complete.
void logIncompleteFramebuffer(uint32 configuration) {
    static FramebufferCompleteness completeness;
    const uint32 status = completeness.status(configuration, GL_FRAMEBUFFER_COMPLETE, []() { return glCheckFramebufferStatus(GL_FRAMEBUFFER); });
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        QPLX_LOG_ERROR("Incomplete OpenGL Framebuffer Status!... %u", status);
    }
}

} // namespace

GraphicsContextGLES2::GraphicsContextGLES2()
    : GLGraphicsContext(*BatchRenderer::getInstance()), renderer(static_cast<BatchRenderer*>(&batch)) {
}

GraphicsContextGLES2::~GraphicsContextGLES2() {
    leaveRenderer();
    if (renderTarget) {
        const int32 framebuffers[2] = {framebuffer, resolveFramebuffer};
        for (int32 name : framebuffers) {
            if (name > 0) {
                const GLuint glName = static_cast<GLuint>(name);
                glDeleteFramebuffers(1, &glName);
            }
        }
    }
    const int32 renderbuffers[2] = {stencilRenderbuffer, multisampleColorRenderbuffer};
    for (int32 name : renderbuffers) {
        if (name > 0) {
            const GLuint glName = static_cast<GLuint>(name);
            glDeleteRenderbuffers(1, &glName);
        }
    }
    BatchRenderer::releaseInstance();
}

void GraphicsContextGLES2::init(uint32 width, uint32 height, int32 framebuffer, const InitializationOptions& options) {
    initScreen(width, height, framebuffer, options);
    if (options.stencil || options.depth) {
        createStencilBufferIfNotCreated();
    }
}

SPTextureFrame GraphicsContextGLES2::initRenderToTexture(uint32 width, uint32 height,
                                                         const InitializationOptions& options) {
    // The new texture is bound on the active unit: it must be the 2D renderer's, not a unit WebGL selected.
    reapplyAfterExternalRenderer();
    renderer->flush();
    prepareRenderTarget(width, height, options, ExtensionManager::getInstance());

    const GLuint texture = renderTarget->getName();
    renderer->bindTexture(texture);
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    glBindFramebuffer(GL_FRAMEBUFFER, name);
    if (multiSampling < 2) {
        framebuffer = static_cast<int32>(name);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    } else {
        // Drawn into a multisampled renderbuffer, resolved into the texture (resolveMultisample).
        resolveFramebuffer = static_cast<int32>(name);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        GLuint drawName = 0;
        glGenFramebuffers(1, &drawName);
        glBindFramebuffer(GL_FRAMEBUFFER, drawName);
        framebuffer = static_cast<int32>(drawName);
        GLuint colorName = 0;
        glGenRenderbuffers(1, &colorName);
        multisampleColorRenderbuffer = static_cast<int32>(colorName);
        glBindRenderbuffer(GL_RENDERBUFFER, colorName);
        ExtensionManager::getInstance().getMultisampleCalls().renderbufferStorage(
            multiSampling, GL_RGBA8_OES, static_cast<int32>(renderTarget->getPixelsWide()),
            static_cast<int32>(renderTarget->getPixelsHigh()));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorName);
        // The texture gets the cleared picture too, at the first resolve, even when nothing is drawn.
        dirty = true;
    }
    logIncompleteFramebuffer(FramebufferCompleteness::configuration(multiSampling, false));

    return activateRenderTarget(texture, options.stencil || options.depth);
}

void GraphicsContextGLES2::prepareStencilBuffer(const InitializationOptions& options) {
    if (!renderTarget && !hasStencilBuffer && (options.stencil || options.depth)) {
        createStencilBufferIfNotCreated();
    }
}

uint32 GraphicsContextGLES2::getMaxTextureSize() {
    return static_cast<uint32>(ExtensionManager::getInstance().getMaxTextureSize());
}

void GraphicsContextGLES2::reapplyAfterExternalRenderer() {
    if (!GraphicsContext::isExternalRendererActive()) {
        return;
    }
    if (GraphicsContext::externalRendererDelegate != nullptr) {
        // The renderer, a listener, forgets what it cached.
        GraphicsContext::takeGLFromExternalRenderer();
    } else {
        renderer->reapplyGLState();
    }
}

void GraphicsContextGLES2::bindFramebuffer(int32 name) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(name));
}

void GraphicsContextGLES2::loadProjection() {
    if (projectionRect.size.width > 0.0f) {
        projection.setOrtho(projectionRect.origin.x, projectionRect.size.width, projectionRect.origin.y,
                            projectionRect.size.height, -1.0f, 1.0f);
    } else {
        projection.setOrtho(0.0f, static_cast<float32>(width), 0.0f, static_cast<float32>(height), -1.0f, 1.0f);
    }
    renderer->setProjectionMatrix(&projection);
}

void GraphicsContextGLES2::applyScissor() {
    renderer->setScissorRect(scissorRect);
}

bool GraphicsContextGLES2::isMultisampledTarget() const {
    return multiSampling >= 2 && renderTarget;
}

void GraphicsContextGLES2::resolveMultisample() {
    if (!isMultisampledTarget() || !dirty) {
        return;
    }
    ExtensionManager::getInstance().getMultisampleCalls().resolve(
        static_cast<GLuint>(framebuffer), static_cast<GLuint>(resolveFramebuffer),
        static_cast<int32>(renderTarget->getPixelsWide()), static_cast<int32>(renderTarget->getPixelsHigh()));
    // The multisampled buffers are kept, not discarded: later drawing goes on over the target's picture and within
    // its clip, which a discard would leave undefined. Until something is drawn the texture holds the picture.
    dirty = false;
    const int32 bound = renderer->getBoundFramebuffer();
    if (bound >= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    }
}

void GraphicsContextGLES2::createStencilBufferIfNotCreated() {
    if (hasStencilBuffer) {
        return;
    }
    makeCurrent(false);
    if (renderTarget) {
        GLuint name = 0;
        glGenRenderbuffers(1, &name);
        stencilRenderbuffer = static_cast<int32>(name);
        glBindRenderbuffer(GL_RENDERBUFFER, name);
        const GLsizei pixelsWide = static_cast<GLsizei>(renderTarget->getPixelsWide());
        const GLsizei pixelsHigh = static_cast<GLsizei>(renderTarget->getPixelsHigh());
        if (isMultisampledTarget()) {
            ExtensionManager::getInstance().getMultisampleCalls().renderbufferStorage(
                multiSampling, GL_DEPTH24_STENCIL8_OES, pixelsWide, pixelsHigh);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, pixelsWide, pixelsHigh);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, name);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, name);
        logIncompleteFramebuffer(FramebufferCompleteness::configuration(isMultisampledTarget() ? multiSampling : 0, true));
    }
    // The screen's framebuffer has its depth and stencil buffer already, sized with the drawable.
    hasStencilBuffer = true;
    glStencilMask(0xFF);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void GraphicsContextGLES2::withModelViewProjection(const std::function<void()>& draw) {
    beginUserSpace();
    draw();
    endUserSpace();
}

bool GraphicsContextGLES2::fillPatternTriangles(const float32* userVertices, const uint16* indices, uint32 indexCount,
                                                const Pattern& pattern, const Rectangle&, bool) {
    withModelViewProjection([&]() {
        renderer->drawPattern(userVertices, indices, indexCount, pattern.frame, pattern.repetition,
                              TransformationMatrix(), currentState->globalAlpha);
    });
    return true;
}

bool GraphicsContextGLES2::fillPathPatternTriangles(const path::TessellationData& triangles, const Pattern& pattern) {
    const TransformationMatrix toPattern = currentState->matrix.inverse();
    for (uint32 i = 0; i < triangles.getChunkCount(); ++i) {
        const path::TessellationData::Chunk& chunk = triangles.getChunk(i);
        if (!chunk.vertices.empty()) {
            renderer->drawPattern(&chunk.vertices.data()->x, chunk.indices.data(),
                                  static_cast<uint32>(chunk.indices.size()), pattern.frame, pattern.repetition,
                                  toPattern, currentState->globalAlpha);
        }
    }
    return true;
}

void GraphicsContextGLES2::loadUserSpace() {
    modelViewProjection.setProduct(&projection, currentState->matrix);
    renderer->setProjectionMatrix(&modelViewProjection);
}

void GraphicsContextGLES2::loadDeviceSpace() {
    renderer->setProjectionMatrix(&projection);
}

void GraphicsContextGLES2::fillPathBoundsWithPattern(const path::Path&, bool, float32, const Pattern&) {
}

void GraphicsContextGLES2::drawGradientQuad(const BatchVertexOpaque (&quad)[4], uint32 texture, uint8 alpha,
                                            bool opaque) {
    if (opaque) {
        renderer->drawOpaqueQuad(quad, texture);
        return;
    }
    renderer->drawTintedQuad(quad, texture, static_cast<float32>(alpha) / 255.0f);
}

void GraphicsContextGLES2::drawPatternRect(float32 x, float32 y, float32 w, float32 h, const Pattern& pattern) {
    float32 corners[8];
    DrawingGeometry::rectCorners(x, y, w, h, corners);
    withModelViewProjection([&]() {
        renderer->drawPattern(corners, QUAD_INDICES, 6, pattern.frame, pattern.repetition, TransformationMatrix(),
                              currentState->globalAlpha);
    });
}

void GraphicsContextGLES2::reapplyAfterTextMask() {
    renderer->reapplyGLState();
}

void GraphicsContextGLES2::flushTexturedMask(float32 alphaValue) {
    renderer->flushTexturedAlphaTested(alphaValue);
}

void GraphicsContextGLES2::clear(const Color4<float>& color) {
    markDrawn();
    makeCurrent(false);
    const bool scissored = renderer->isScissorEnabled();
    if (scissored) {
        glDisable(GL_SCISSOR_TEST);
    }
    clearWithinScissor(color);
    if (scissored) {
        glEnable(GL_SCISSOR_TEST);
    }
}

void GraphicsContextGLES2::clearDepthAndStencil() {
    // A new drawing buffer's clear, whatever WebGL left of the masks, clear values and scissor test.
    reapplyAfterExternalRenderer();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    // Taking GL from WebGL left the bound framebuffer unknown, so that the next drawing sets this context up again
    // (WebGL's viewport and blend function are still in GL): it stays unknown.
    if (renderer->getBoundFramebuffer() >= 0) {
        renderer->setBoundFramebuffer(framebuffer);
    }
    glStencilMask(0xFF);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GraphicsContextGLES2::setScissorRect(const Rectangle& rectangle) {
    AbstractGraphicsContext::setScissorRect(rectangle);
    // What is queued was drawn under the rectangle before this one.
    renderer->flush();
    renderer->setScissorRect(rectangle);
}

void GraphicsContextGLES2::clearOutsideShape() {
    stencil.selectOutsideShape();
    glDisable(GL_BLEND);
    float32 corners[8];
    DrawingGeometry::rectCorners(0.0f, 0.0f, static_cast<float32>(width), static_cast<float32>(height), corners);
    const TransformationMatrix* drawing = renderer->getProjectionMatrix();
    TransformationMatrix plain;
    plain.setOrtho(0.0f, static_cast<float32>(width), 0.0f, static_cast<float32>(height), -1.0f, 1.0f);
    renderer->setProjectionMatrix(&plain);
    renderer->drawSolid(corners, QUAD_INDICES, 6, TRANSPARENT_BLACK);
    renderer->setProjectionMatrix(drawing);
    glEnable(GL_BLEND);
}

void GraphicsContextGLES2::drawClipPath(path::Path& clipPath) {
    // The clip paths are in device space.
    const TransformationMatrix* drawing = renderer->getProjectionMatrix();
    renderer->setProjectionMatrix(&projection);
    renderer->drawColoredTriangles(*clipPath.getFillTessellation(&stencilColor));
    renderer->setProjectionMatrix(drawing);
}

void GraphicsContextGLES2::prepareRead() {
    GLGraphicsContext::prepareRead();
    if (!renderTarget) {
        glFinish();
    }
    // GL reads no pixels from a multisampled framebuffer: the resolved texture's are read.
    if (isMultisampledTarget()) {
        resolveMultisample();
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(resolveFramebuffer));
    }
}

void GraphicsContextGLES2::finishRead() {
    if (isMultisampledTarget()) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    }
}

void GraphicsContextGLES2::flush() {
    // Only the renderer's current context has drawing waiting in the shared batches: another's was drawn, and its
    // samples resolved, when it stopped being current. Binding its framebuffer anyway, as every drawImage of a
    // canvas does, would end the software rasteriser's pass over the target being drawn on, which then loads and
    // stores the whole target once more for each canvas drawn from.
    if (renderer->getGraphicsContext() != this) {
        finishTarget();
        return;
    }
    makeCurrent(false);
    renderer->flush();
}

void GraphicsContextGLES2::wroteTargetTexture(const ImageDataRegion& region) {
    if (isMultisampledTarget()) {
        copyTextureIntoSamples(region);
    }
}

void GraphicsContextGLES2::drawWrittenPixels(const SPTextureFrame& frame, const ImageDataRegion& region) {
    const uint8 white[4] = {255, 255, 255, 255};
    const float32 w = static_cast<float32>(region.insideWidth);
    const float32 h = static_cast<float32>(region.insideHeight);
    renderer->addTexturedQuad(frame, ImageDataTransfer::screenFlip(height), 0.0f, 0.0f, w, h,
                              static_cast<float32>(region.targetX), static_cast<float32>(region.targetY), w, h, white,
                              true);
}

void GraphicsContextGLES2::copyTextureIntoSamples(const ImageDataRegion& region) {
    // Texel for texel: a projection over the viewport, which covers the corner of the texture that the target's
    // width and height take (its sides are powers of two), with neither blending (the quad is opaque) nor the clip
    // nor the scissor, which writing pixels does not heed.
    TransformationMatrix plain;
    plain.setOrtho(0.0f, static_cast<float32>(width), 0.0f, static_cast<float32>(height), -1.0f, 1.0f);
    const TransformationMatrix* drawing = renderer->getProjectionMatrix();
    renderer->setProjectionMatrix(&plain);
    renderer->setStencilEnabled(false);
    renderer->setScissorRect(Rectangle());
    const uint8 white[4] = {255, 255, 255, 255};
    const float32 x = static_cast<float32>(region.targetX);
    const float32 y = static_cast<float32>(region.targetY);
    const float32 w = static_cast<float32>(region.insideWidth);
    const float32 h = static_cast<float32>(region.insideHeight);
    renderer->addTexturedQuad(std::make_shared<TextureFrame>(renderTarget), TransformationMatrix(), x, y, w, h, x, y, w,
                              h, white, true);
    renderer->flush();
    renderer->setProjectionMatrix(drawing);
    renderer->setScissorRect(scissorRect);
    updateClipState();
}

} // namespace gles2
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
