/*
 * Turns canvas operations into OpenGL ES 1.1 fixed-function calls, largely by handing quads to the
 * BatchRenderer that getInstance shares between contexts. Setup creates framebuffers and stencil
 * storage through OESFramebuffer, loadProjection maps device pixels, and resolveMultisample copies
 * a multisampled target into its texture. Masks run from beginShapeMask through a textured flush
 * to endShapeMask, and clearOutsideShape empties what lies outside the stencilled shape. Pattern
 * fills meet in drawTiledPattern, which cuts, splits, builds or finds cached geometry and then
 * draws. Because the renderer queues quads and remembers GL state, code that changes bindings
 * directly has to keep the renderer in step.
 */
#include "com/tessarine/core/graphics/gles1/GraphicsContextGLES1.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/graphics/DrawingGeometry.h"
#include "com/tessarine/core/graphics/ExtensionLimits.h"
#include "com/tessarine/core/graphics/FramebufferCompleteness.h"
#include "com/tessarine/core/graphics/GradientQuad.h"
#include "com/tessarine/core/graphics/ImageDataTransfer.h"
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
const uint8 OPAQUE_WHITE[4] = {255, 255, 255, 255};
// Images and texts mark the stencil where they are more than this opaque.
const GLfloat MASK_ALPHA = 0.1f;
// The strip that empties everything outside a mask: larger than any target, whatever the projection.
const GLfloat EVERYWHERE = 100000.0f;

// Logs the bound framebuffer of configuration (FramebufferCompleteness) when GL finds it incomplete; GL is asked
// once per configuration that it finds complete.
void logIncompleteFramebuffer(uint32 configuration) {
    // One record serves every context, because the static belongs to the function and not to an
    // object: a configuration found complete for one canvas is not asked about again for the next.
    static FramebufferCompleteness completeness;
    const uint32 status = completeness.status(configuration, GL_FRAMEBUFFER_COMPLETE_OES, []() { return OESFramebuffer::get().checkFramebufferStatus(GL_FRAMEBUFFER_OES); });
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
        QPLX_LOG_ERROR("Incomplete OpenGL Framebuffer Status!... %u", status);
    }
}

} // namespace

// The base class holds the shared renderer as batch; the downcast keeps a second pointer to the
// same object under its concrete type, so both names reach one queue.
GraphicsContextGLES1::GraphicsContextGLES1()
    : GLGraphicsContext(*BatchRenderer::getInstance()), geometryCache(GEOMETRY_CACHE_CAPACITY),
      renderer(static_cast<BatchRenderer*>(&batch)) {
}

GraphicsContextGLES1::~GraphicsContextGLES1() {
    leaveRenderer();
    // The cached tilings delete their buffers while the GL context is still there.
    geometryCache.clear();
    const OESFramebuffer& fbo = OESFramebuffer::get();
    // Only a render target has GL objects of its own to delete. The screen's framebuffer name was
    // handed to init and is left alone. Names of 0 or below stand for no object and are skipped.
    if (renderTarget) {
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
    // Released last, so that the shared renderer is still there while this context is flushed and
    // torn down.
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
    // Queued quads belong to the framebuffer that is bound now; left in the queue, they would land
    // in the new target once that is bound.
    renderer->flush();
    renderer->enableTexturing();
    prepareRenderTarget(width, height, options, ExtensionManager::getInstance());

    const OESFramebuffer& fbo = OESFramebuffer::get();
    const GLuint texture = renderTarget->getName();
    renderer->bindTexture(texture);
    GLuint name = 0;
    fbo.genFramebuffers(1, &name);
    fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, name);
    // The texture is attached to this first framebuffer in both cases. With fewer than 2 samples,
    // or without the multisample call, drawing goes straight here; otherwise this one only
    // receives the resolve, and drawing goes to a second framebuffer.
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
        // The storage takes the texture's pixel size, since the resolve does no scaling.
        fbo.renderbufferStorageMultisample(GL_RENDERBUFFER_OES, multiSampling, GL_RGBA8_OES,
                                           static_cast<GLsizei>(renderTarget->getPixelsWide()),
                                           static_cast<GLsizei>(renderTarget->getPixelsHigh()));
        fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, colorName);
    }
    // The check looks at the framebuffer bound last, which is the drawing one when there are two.
    // The sample count is given as 0 when the multisample call is missing, matching the plain
    // storage used then.
    logIncompleteFramebuffer(FramebufferCompleteness::configuration(
        fbo.renderbufferStorageMultisample != nullptr ? multiSampling : 0, false));

    return activateRenderTarget(texture, options.stencil);
}

void GraphicsContextGLES1::prepareStencilBuffer(const InitializationOptions& options) {
    (void)options;
}

uint32 GraphicsContextGLES1::getMaxTextureSize() {
    return static_cast<uint32>(ExtensionManager::getInstance().getMaxTextureSize());
}

void GraphicsContextGLES1::bindFramebuffer(int32 name) {
    OESFramebuffer::get().bindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(name));
}

void GraphicsContextGLES1::loadProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // glOrthof takes edges, and size.width and size.height are passed as right and top:
    // projectionRect keeps its far edges there, not its extents. An origin.x of 10 with a
    // size.width of 110 shows x from 10 to 110, so 100 pixels. A width of 0 or less selects the
    // whole canvas.
    if (projectionRect.size.width > 0.0f) {
        glOrthof(projectionRect.origin.x, projectionRect.size.width, projectionRect.origin.y,
                 projectionRect.size.height, -1.0f, 1.0f);
    } else {
        glOrthof(0.0f, static_cast<GLfloat>(width), 0.0f, static_cast<GLfloat>(height), -1.0f, 1.0f);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GraphicsContextGLES1::resolveMultisample() {
    const OESFramebuffer& fbo = OESFramebuffer::get();
    // A resolve needs two framebuffers, so the screen and single-sampled targets leave here, as
    // does a target whose dirty flag is unset. The entry point is optional and null where the
    // driver lacks it, so it is tested before use.
    if (multiSampling < 2 || !renderTarget || !dirty || fbo.resolveMultisampleFramebuffer == nullptr) {
        return;
    }
    fbo.bindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, static_cast<GLuint>(framebuffer));
    fbo.bindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, static_cast<GLuint>(resolveFramebuffer));
    fbo.resolveMultisampleFramebuffer();
    // The samples are in the texture by now, so the driver may drop them instead of storing them;
    // before the resolve this would lose the picture. The extension is checked as well because a
    // looked-up address does not prove that the context supports it.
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
    // The attachments below go to the bound framebuffer, so this context has to be the active
    // target first.
    makeCurrent(false);
    if (renderTarget) {
        const OESFramebuffer& fbo = OESFramebuffer::get();
        GLuint name = 0;
        fbo.genRenderbuffers(1, &name);
        stencilRenderbuffer = static_cast<int32>(name);
        fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, name);
        const GLsizei pixelsWide = static_cast<GLsizei>(renderTarget->getPixelsWide());
        const GLsizei pixelsHigh = static_cast<GLsizei>(renderTarget->getPixelsHigh());
        // Colour and stencil of one framebuffer need the same sample count, so this repeats the
        // choice made in initRenderToTexture; a mismatch would make the framebuffer incomplete.
        if (multiSampling >= 2 && fbo.renderbufferStorageMultisample != nullptr) {
            fbo.renderbufferStorageMultisample(GL_RENDERBUFFER_OES, multiSampling, GL_DEPTH24_STENCIL8_OES, pixelsWide,
                                               pixelsHigh);
        } else {
            fbo.renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH24_STENCIL8_OES, pixelsWide, pixelsHigh);
        }
        // One packed renderbuffer serves both attachment points, with 24 bits of depth and 8 of
        // stencil.
        fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, name);
        fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_STENCIL_ATTACHMENT_OES, GL_RENDERBUFFER_OES, name);
        logIncompleteFramebuffer(FramebufferCompleteness::configuration(
            fbo.renderbufferStorageMultisample != nullptr ? multiSampling : 0, true));
        fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, 0);
    }
    // The screen's framebuffer has its depth and stencil buffer already, sized with the drawable.
    hasStencilBuffer = true;
    // glClear honours the stencil write mask, so all 8 bits are opened first. New renderbuffer
    // storage has undefined contents, which the first clip would otherwise test against.
    glStencilMask(0xFF);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GraphicsContextGLES1::beginShapeMask(bool alphaTested, bool colorWritesOff) {
    GLGraphicsContext::beginShapeMask(alphaTested, colorWritesOff);
    if (alphaTested) {
        // The alpha test comes before the stencil test in the pipeline, so a rejected fragment
        // leaves no mark. Drawn in full white, a texel of alpha 25 (25 / 255 = 0.098) is dropped
        // and one of 26 (0.102) marks the stencil.
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, MASK_ALPHA);
    }
}

void GraphicsContextGLES1::endShapeMask(bool alphaTested, bool colorWritesWereOff) {
    // Undone in the reverse order of beginShapeMask. GL_ALWAYS with 0 is GL's initial alpha
    // function.
    if (alphaTested) {
        glAlphaFunc(GL_ALWAYS, 0.0f);
        glDisable(GL_ALPHA_TEST);
    }
    GLGraphicsContext::endShapeMask(alphaTested, colorWritesWereOff);
}

// The alpha value goes unused because glAlphaFunc already holds the threshold. The flush has to
// happen before endShapeMask, or the queued quads would be drawn without the alpha test.
void GraphicsContextGLES1::flushTexturedMask(float32) {
    renderer->flushTextured();
}

void GraphicsContextGLES1::clearOutsideShape() {
    stencil.selectOutsideShape();
    // With blending off, the all-zero colours replace the pixels; under source-over blending a
    // fully transparent strip would change nothing.
    glDisable(GL_BLEND);
    renderer->disableTexturing();
    static const GLfloat strip[8] = {-EVERYWHERE, -EVERYWHERE, EVERYWHERE, -EVERYWHERE,
                                     -EVERYWHERE, EVERYWHERE,  EVERYWHERE, EVERYWHERE};
    static const GLfloat colors[16] = {0.0f};
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Both arrays lie in client memory, which GL reads as such only while no buffer is bound to
    // GL_ARRAY_BUFFER; with one bound, the pointers would count as offsets into it.
    glVertexPointer(2, GL_FLOAT, 0, strip);
    glColorPointer(4, GL_FLOAT, 0, colors);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glPopMatrix();
    glEnable(GL_BLEND);
}

void GraphicsContextGLES1::drawClipPath(path::Path& clipPath) {
    // The clip paths are in device space, whatever transform user-space drawing has loaded.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    renderer->drawColoredTriangles(*clipPath.getFillTessellation(&stencilColor));
    glPopMatrix();
}

// Null comes back only for an opaque frame at full alpha in source-over mode, where blending and
// copying give the same pixels. In every other case all four channels get the same byte, so colour
// fades together with alpha. The result may point into storage, so the caller's array has to live
// until the draw call is made.
const uint8* GraphicsContextGLES1::texturedColor(bool opaqueFrame, uint8 (&storage)[4]) const {
    if (opaqueFrame && currentState->globalAlpha >= 1.0f &&
        currentState->globalCompositeOperation == BLEND_MODE_SOURCE_OVER) {
        return nullptr;
    }
    const uint8 alpha = GradientQuad::alphaByte(currentState->globalAlpha);
    storage[0] = storage[1] = storage[2] = storage[3] = alpha;
    return storage;
}

// Six indices make two triangles of the four corners. Unlike texturedColor, this passes a colour
// even at alpha 255, and the opaque flag is ignored.
void GraphicsContextGLES1::drawGradientQuad(const BatchVertexOpaque (&quad)[4], uint32 texture, uint8 alpha, bool) {
    const uint8 color[4] = {alpha, alpha, alpha, alpha};
    renderer->drawOpaqueQuads(texture, quad, QUAD_INDICES, 6, color);
}

bool GraphicsContextGLES1::clipToVisible(float32& x, float32& y, float32& w, float32& h) const {
    TransformationMatrix toUser;
    // A transform without an inverse, such as a scale by 0, flattens the drawing to a line or a
    // point, so none of it shows.
    if (!currentState->matrix.invert(toUser)) {
        return false;
    }
    // The device area the projection shows, a pixel wider all round.
    const bool projected = projectionRect.size.width > 0.0f;
    // The far edges in size are turned into extents here. With an origin.x of 10 and a size.width
    // of 110, the area starts at 9 and is 110 - 10 + 2 = 102 wide, so it ends at 111.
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
    // Rectangles that merely touch count as not overlapping. The caller's values are changed only
    // on success.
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
    // Sampling on this path can reach texels past the picture's edge (keepsPadding), so the
    // padding is asked for before anything is drawn.
    pattern.frame->getTexture()->readyPadding();
    // A rectangle of negative size covers the same pixels as its positive twin.
    if (w < 0.0f) {
        // A width of -20 at x = 50 becomes a width of 20 at x = 30.
        x += w;
        w = -w;
    }
    if (h < 0.0f) {
        y += h;
        h = -h;
    }
    const TextureFrame& frame = *pattern.frame;
    // GL_REPEAT repeats along both sides: a side that does not repeat takes cells.
    const bool fills = pattern.repetition == Pattern::REPEAT && PatternTiling::fillsTexture(frame);
    // The estimate for a repeated side is length / cell + 2, so 640 by 320 units of 32-unit tiles
    // count as 22 * 12 = 264 cells. Being plain arithmetic, it lets a huge rectangle be cut before
    // its cells are counted or built one by one.
    if (!fills && PatternTiling::estimateCells(w, h, frame, pattern.repetition) > PatternTiling::MAX_CELLS) {
        // Only what the target shows: the tiles lie where they would anyway, so nothing visible changes.
        if (!clipToVisible(x, y, w, h)) {
            return;
        }
        // Estimated again, because tiny tiles or a strong downscale can leave too many cells even
        // within the visible part.
        const float64 cells = PatternTiling::estimateCells(w, h, frame, pattern.repetition);
        if (cells > PatternTiling::MAX_CELLS) {
            QPLX_LOG_ERROR("A pattern of %.0f cells on screen is too many to draw.", cells);
            return;
        }
    }
    if (!fills) {
        // Indices have 16 bits, so one tiling may hold at most 65536 vertices. At frame scale 1,
        // 1600 by 800 units of 8-unit tiles repeated both ways are 200 by 100 cells: 6 * 20000 =
        // 120000 indices pass the split limit. Each half of 100 by 100 cells then needs 40000
        // vertices and is drawn whole. Halves run through this whole method, so each gets its own
        // key.
        switch (PatternTiling::split(x, y, w, h, frame, pattern.repetition)) {
        case PatternTiling::SPLIT_WIDTH:
            // Cells are anchored at 0 of user space and not at x, so the right half carries on the
            // columns where the left half stops.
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
    // The key holds rectangle, frame, texture and repetition but not the transform, so one cached
    // tiling serves under any transform. It is made after cutting and splitting, and so describes
    // exactly what is built below.
    const PatternTiling::Key key = PatternTiling::key(x, y, w, h, frame, pattern.repetition);
    SPTextureGeometryVBO geometry;
    if (!geometryCache.find(key, geometry)) {
        scratchVertices.clear();
        scratchIndices.clear();
        if (fills) {
            PatternTiling::buildRepeatingQuad(x, y, w, h, frame, scratchVertices, scratchIndices);
        } else {
            PatternTiling::buildCells(x, y, w, h, frame, pattern.repetition, scratchVertices, scratchIndices);
        }
        // 50 cells make 200 vertices and stay in memory, rebuilt on each call; 51 cells make 204
        // and are cached. The repeating quad has 4 and is never cached.
        if (scratchVertices.size() > CLIENT_MEMORY_VERTICES) {
            geometry = std::make_shared<TextureGeometryVBO>(
                scratchVertices.data(), static_cast<uint32>(scratchVertices.size()), scratchIndices.data(),
                static_cast<uint32>(scratchIndices.size()));
            geometryCache.add(key, geometry);
        }
    }
    // geometry is tested first because a cache hit leaves the scratch vectors with the contents of
    // some earlier tiling.
    if (!geometry && scratchIndices.empty()) {
        // The rectangle misses the one cell of a side that does not repeat.
        return;
    }
    uint8 storage[4];
    const uint8* color = texturedColor(frame.isOpaque(), storage);
    if (fills) {
        wrapForRepeatingQuad(texture, true);
    }
    if (geometry) {
        // Vertices in a buffer object stay in user space, so GL applies the transform, for this
        // draw alone.
        if (mapThroughTransform) {
            beginUserSpace();
        }
        renderer->drawVBO(*geometry, texture.getName(), color);
        if (mapThroughTransform) {
            endUserSpace();
        }
    } else {
        if (mapThroughTransform) {
            // Mapping in place harms no cached tiling: these vertices were not put in the cache,
            // and the vector is cleared before it is filled again.
            currentState->matrix.mapPointsGeneric(scratchVertices.data(), scratchVertices.size());
        }
        renderer->drawOpaqueQuads(texture.getName(), scratchVertices.data(), scratchIndices.data(),
                                  static_cast<uint32>(scratchIndices.size()), color);
    }
    if (fills) {
        wrapForRepeatingQuad(texture, false);
    }
}

void GraphicsContextGLES1::wrapForRepeatingQuad(const Texture2D& texture, bool repeat) {
    // The quad is drawn at once between the two calls; quads batched before it are drawn later, clamped.
    renderer->bindTexture(texture.getName());
    const GLint filter = repeat || texture.isAntialiased() ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void GraphicsContextGLES1::drawPatternRect(float32 x, float32 y, float32 w, float32 h, const Pattern& pattern) {
    drawTiledPattern(x, y, w, h, pattern, true);
}

bool GraphicsContextGLES1::fillPatternTriangles(const float32*, const uint16*, uint32, const Pattern& pattern,
                                                const Rectangle& bounds, bool stroke) {
    // For a fill the triangles are ignored, as bounds already is the area to tile; false leaves a
    // stroke to the caller.
    if (stroke) {
        return false;
    }
    drawTiledPattern(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height, pattern, true);
    return true;
}

bool GraphicsContextGLES1::fillPathPatternTriangles(const path::TessellationData&, const Pattern&) {
    return false;
}

void GraphicsContextGLES1::loadUserSpace() {
    glMatrixMode(GL_MODELVIEW);
    // GL multiplies every vertex by this matrix, so geometry drawn under it must not be mapped on
    // the CPU as well.
    glLoadMatrixf(currentState->matrix.m);
}

void GraphicsContextGLES1::loadDeviceSpace() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GraphicsContextGLES1::fillPathBoundsWithPattern(const path::Path& source, bool stroke, float32 lineWidth,
                                                     const Pattern& pattern) {
    // In user space: GL_MODELVIEW holds the transform.
    const Rectangle bounds = stroke ? source.getStrokeBoundingBox(lineWidth) : source.getBoundingBox();
    // Passing false keeps the transform from being applied twice.
    drawTiledPattern(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height, pattern, false);
}

void GraphicsContextGLES1::reapplyAfterTextMask() {
    // The remembered state is dropped first, so that texturing is set afresh and not judged by
    // what was recorded before the mask.
    renderer->resetCachedState();
    renderer->enableTexturing();
}

void GraphicsContextGLES1::clear(const Color4<float>& color) {
    clearWithinScissor(color);
}

bool GraphicsContextGLES1::keepsPaintedRect() const {
    return false;
}

bool GraphicsContextGLES1::keepsPadding() const {
    return true;
}

void GraphicsContextGLES1::clearDepthAndStencil() {
    // Without this the clear would hit whichever framebuffer was active.
    makeCurrent(false);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GraphicsContextGLES1::flushForRestore() {
    // The queue is drawn under the state it was filled in, before texturing is set again.
    renderer->flush();
    renderer->reapplyTexturingState();
}

void GraphicsContextGLES1::flush() {
    renderer->flush();
}

// Source and destination share one width and height, so texels land one to one on pixels, and
// opaque white leaves their colours as they are.
void GraphicsContextGLES1::drawWrittenPixels(const SPTextureFrame& frame, const ImageDataRegion& region) {
    const float32 w = static_cast<float32>(region.insideWidth);
    const float32 h = static_cast<float32>(region.insideHeight);
    // Drawn upright, as on OpenGL ES 2.0: the rows run top down, the screen's row 0 is at the bottom.
    renderer->addTexturedQuad(frame, ImageDataTransfer::screenFlip(height), 0.0f, 0.0f, w, h,
                              static_cast<float32>(region.targetX), static_cast<float32>(region.targetY), w, h,
                              OPAQUE_WHITE, false);
}

} // namespace gles1
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
