/*
 * Draws queued textured quads, single quads, triangles, tessellated chunks and patterns with
 * OpenGL ES 2 shader programs. A draw selects its program through useProgram, which also uploads
 * the projection, then sets uniforms and texture, switches the colour and texture coordinate
 * arrays and calls glDrawElements. One shared instance holds the programs in the order of
 * ProgramSources, so one index serves both. Flags mirror part of the GL state to spare calls that
 * change nothing; when other code has used GL, the methods at the end bring flags and GL back into
 * agreement.
 */
#include "com/tessarine/core/graphics/gles2/BatchRenderer.h"

#include <GLES2/gl2.h>

#include <cstddef>

#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/graphics/DrawingGeometry.h"
#include "com/tessarine/core/graphics/TessellationBuffers.h"
#include "com/tessarine/core/graphics/gles2/ExtensionManager.h"
#include "com/tessarine/core/graphics/gles2/ProgramSources.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles2 {

namespace {

// Shared by the callers of getInstance; useCount rises by one per call, and releaseInstance hands
// both variables to releaseShared.
GLBatchRenderer* instance = nullptr;
uint32 useCount = 0;

} // namespace

BatchRenderer* BatchRenderer::getInstance() {
    if (instance == nullptr) {
        ExtensionManager::getInstance();
        instance = new BatchRenderer();
    }
    // Counted only once the renderer exists: if its constructor throws, instance stays null, the
    // count is unchanged and the next call tries again.
    ++useCount;
    return static_cast<BatchRenderer*>(instance);
}

void BatchRenderer::releaseInstance() {
    releaseShared(instance, useCount);
}

// The two array flags start false because GL starts with its vertex attribute arrays disabled.
BatchRenderer::BatchRenderer()
    : colorArrayEnabled(false), texCoordArrayEnabled(false), projection(nullptr), scissorEnabled(false) {
    // A program name remembered from an earlier GL context may name another program in this one.
    ShaderProgram::forgetCurrent();
    GraphicsContext::addDirtyListener(this);
    initGLState();
    try {
        createPrograms();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the programs made so far and the
        // listener registration are undone here before the error goes on.
        deletePrograms();
        GraphicsContext::removeDirtyListener(this);
        throw;
    }
}

BatchRenderer::~BatchRenderer() {
    deletePrograms();
    GraphicsContext::removeDirtyListener(this);
}

void BatchRenderer::initGLState() {
    glEnable(GL_BLEND);
    // Suits premultiplied colours: the result is source + pixel × (1 - source alpha).
    // Half-transparent red (0.5, 0, 0, 0.5) over white gives (1, 0.5, 0.5).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The draws here all read positions, so this array stays on and has no flag, unlike the colour
    // and texture coordinate arrays.
    glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_POSITION);
    glDisable(GL_STENCIL_TEST);
    // Set together with the GL call: a flag that disagreed with GL would make a later switch skip
    // a call it needs.
    stencilEnabled = false;
    glDisable(GL_SCISSOR_TEST);
    scissorEnabled = false;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Before the first context binds its target, the bound framebuffer may be no drawable one (a surfaceless
    // context's 0): clearing it would only raise a GL error, which the program building would then report.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
}

// Builds the programs in index order, because useProgram looks them up by their place in the
// vector. Attribute locations, linking and uniforms must follow in that order.
void BatchRenderer::createPrograms() {
    for (uint32 index = 0; index < ProgramSources::PROGRAM_COUNT; ++index) {
        const ProgramSources::Program& source = ProgramSources::get(index);
        // Stored before it is compiled, so that if a later step throws, deletePrograms still finds
        // it.
        programs.push_back(std::unique_ptr<ShaderProgram>(new ShaderProgram()));
        ShaderProgram& program = *programs.back();
        program.initWithString(source.vertexSource, source.fragmentSource);
        if (source.attributes & ProgramSources::POSITION) {
            // Locations take effect at the next link, so they are bound before it. Fixed locations
            // let the programs share the same vertex pointers and array switches.
            glBindAttribLocation(program.getProgram(), ShaderProgram::ATTRIBUTE_POSITION, "position");
        }
        if (source.attributes & ProgramSources::COLOR) {
            glBindAttribLocation(program.getProgram(), ShaderProgram::ATTRIBUTE_COLOR, "color");
        }
        if (source.attributes & ProgramSources::TEX_COORD) {
            glBindAttribLocation(program.getProgram(), ShaderProgram::ATTRIBUTE_TEX_COORD, "texCoord");
        }
        program.link();
        // glUniform calls write to the program in use, so it must be current before the sampler is
        // set below.
        ShaderProgram::use(program.getProgram());
        for (std::size_t uniform = 0; uniform < source.uniformCount; ++uniform) {
            program.addUniform(source.uniforms[uniform].name, source.uniforms[uniform].slot);
            if (source.uniforms[uniform].slot == ShaderProgram::UNIFORM_TEXTURE0) {
                // The sampler reads texture unit 0, the unit reapplyGLState makes active again. A
                // program keeps its uniform values, so setting this once is enough.
                program.setUniform1i(ShaderProgram::UNIFORM_TEXTURE0, 0);
            }
        }
    }
}

// Serves both the destructor and a constructor that failed part-way, when the vector holds only
// the programs reached so far.
void BatchRenderer::deletePrograms() {
    for (std::unique_ptr<ShaderProgram>& program : programs) {
        program->deleteProgram();
    }
    programs.clear();
}

// Keeps the pointer, not a copy: the matrix must outlive the draws that use it, and a change to it
// shows at the next useProgram. With null, programs keep the projection they last had.
void BatchRenderer::setProjectionMatrix(const TransformationMatrix* matrix) {
    projection = matrix;
}

ShaderProgram& BatchRenderer::useProgram(uint32 index) {
    ShaderProgram& program = *programs[index];
    ShaderProgram::use(program.getProgram());
    if (projection != nullptr) {
        // Uploaded at each selection because uniforms belong to one program: this one may still
        // hold a matrix from before the projection changed.
        program.setUniformMatrix4fv(ShaderProgram::UNIFORM_PROJECTION, projection->m, 1);
    }
    return program;
}

void BatchRenderer::drawTintedQuad(const BatchVertexOpaque* quad, uint32 texture, float32 alpha) {
    // With alpha 0 the tint leaves nothing to blend in, so the quad does not count towards the
    // extent drawn to.
    if (alpha > 0.0f) {
        reached([&](VertexExtent& extent) { extent.addVertices(quad, 4); }, nullptr);
    }
    ShaderProgram& program = useProgram(ProgramSources::TINTED_TEXTURE);
    // The same factor goes to colour and alpha because the texels are premultiplied: at 0.5 an
    // opaque white texel becomes (0.5, 0.5, 0.5, 0.5).
    program.setUniform4f(ShaderProgram::UNIFORM_COLOR, alpha, alpha, alpha, alpha);
    bindTexture(texture);
    drawUncolored(quad, DrawingGeometry::QUAD_INDICES, 6);
}

// Selects the clamped program only for geometry that reaches the content's edge; otherwise the
// plain one runs and edge is ignored. The uniform is set after useProgram, which makes its program
// current.
ShaderProgram& BatchRenderer::useSampling(uint32 plain, uint32 clamped, uint32 texture, const ContentEdge& edge,
                                          bool reachesEdge) {
    ShaderProgram& program = useProgram(reachesEdge ? clamped : plain);
    bindTexture(texture);
    if (reachesEdge) {
        program.setUniform2f(ShaderProgram::UNIFORM_CONTENT_EDGE, edge.s, edge.t);
    }
    return program;
}

// The caller selects program and texture first. Both pointers are client memory, so no GL buffer
// may be bound, and the data must stay in place until glDrawElements returns.
void BatchRenderer::drawUncolored(const BatchVertexOpaque* vertices, const uint16* indices, uint32 indexCount) {
    setColorArrayEnabled(false);
    setTexCoordArrayEnabled(true);
    const char* base = reinterpret_cast<const char*>(vertices);
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertexOpaque), base);
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_TEX_COORD, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertexOpaque),
                          base + offsetof(BatchVertexOpaque, u));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
}

// Calls GL only when the flag differs from the request. Code that changes the array by other means
// must correct the flag too, or the next switch may be skipped.
void BatchRenderer::setColorArrayEnabled(bool enabled) {
    if (colorArrayEnabled != enabled) {
        if (enabled) {
            glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_COLOR);
        } else {
            glDisableVertexAttribArray(ShaderProgram::ATTRIBUTE_COLOR);
        }
        colorArrayEnabled = enabled;
    }
}

// Works as setColorArrayEnabled does, with a flag of its own: solid and vertex-coloured draws turn
// this array off, textured ones turn it on.
void BatchRenderer::setTexCoordArrayEnabled(bool enabled) {
    if (texCoordArrayEnabled != enabled) {
        if (enabled) {
            glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_TEX_COORD);
        } else {
            glDisableVertexAttribArray(ShaderProgram::ATTRIBUTE_TEX_COORD);
        }
        texCoordArrayEnabled = enabled;
    }
}

// The caller has already selected a matching program and bound the texture. Without colours the
// vertices keep the same stride, and their colour bytes are stepped over.
void BatchRenderer::drawTexturedColorList(const QueuedQuads<BatchVertex>& quads, bool withColors) {
    setColorArrayEnabled(withColors);
    setTexCoordArrayEnabled(true);
    const char* base = reinterpret_cast<const char*>(quads.vertices);
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), base);
    if (withColors) {
        // GL_TRUE scales the bytes to the range 0 to 1: 255 becomes 1.0 and 51 becomes 0.2.
        glVertexAttribPointer(ShaderProgram::ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex),
                              base + offsetof(BatchVertex, color));
    }
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_TEX_COORD, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          base + offsetof(BatchVertex, u));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads.indexCount), GL_UNSIGNED_SHORT, quads.indices);
}

void BatchRenderer::drawTexturedList(const QueuedQuads<BatchVertex>& quads, bool allWhite) {
    // Images drawn at full opacity (the common case) multiply by white: the plain texture program draws the
    // same pixels without interpolating a colour for each of them, which a software rasteriser feels.
    if (allWhite) {
        useSampling(ProgramSources::TEXTURE, ProgramSources::EDGE_CLAMPED_TEXTURE, quads.texture, quads.edge,
                    quads.reachesEdge);
    } else {
        useSampling(ProgramSources::COLORED_TEXTURE, ProgramSources::EDGE_CLAMPED_COLORED_TEXTURE, quads.texture,
                    quads.edge, quads.reachesEdge);
    }
    // The choice of program and the colour array follow the same flag, so the coloured programs
    // are the ones that get colours.
    drawTexturedColorList(quads, !allWhite);
}

void BatchRenderer::drawOpaqueList(const QueuedQuads<BatchVertexOpaque>& quads) {
    useSampling(ProgramSources::TEXTURE, ProgramSources::EDGE_CLAMPED_TEXTURE, quads.texture, quads.edge,
                quads.reachesEdge);
    drawOpaque(quads.vertices, quads.indices, quads.indexCount);
}

void BatchRenderer::drawOpaqueQuad(const BatchVertexOpaque* quad, uint32 texture) {
    // Counted without the alpha check of drawTintedQuad, since an opaque quad has no alpha that
    // could make it invisible.
    reached([&](VertexExtent& extent) { extent.addVertices(quad, 4); }, nullptr);
    useProgram(ProgramSources::TEXTURE);
    bindTexture(texture);
    drawOpaque(quad, DrawingGeometry::QUAD_INDICES, 6);
}

void BatchRenderer::drawOpaque(const BatchVertexOpaque* vertices, const uint16* indices, uint32 indexCount) {
    // The plain texture program with blending off: an opaque texel replaces the pixel, which is what blending it
    // over the pixel gives, without reading the pixel or multiplying by a tint of white.
    glDisable(GL_BLEND);
    drawUncolored(vertices, indices, indexCount);
    // The other draws take blending as already on and do not enable it themselves.
    glEnable(GL_BLEND);
}

// Draws the queued coloured quads with a program that also takes alphaValue, then clears the
// textured lists whether or not there was anything to draw.
void BatchRenderer::flushTexturedAlphaTested(float32 alphaValue) {
    if (hasTexturedColorList()) {
        const QueuedQuads<BatchVertex> quads = texturedColorList();
        ShaderProgram& program = useSampling(ProgramSources::ALPHA_TESTED_COLORED_TEXTURE,
                                             ProgramSources::EDGE_CLAMPED_ALPHA_TESTED_COLORED_TEXTURE, quads.texture,
                                             quads.edge, quads.reachesEdge);
        program.setUniform1f(ShaderProgram::UNIFORM_ALPHA_VALUE, alphaValue);
        // There is no shortcut for white quads here: both alpha-tested programs used are coloured
        // ones, so the colour array is always on.
        drawTexturedColorList(quads, true);
    }
    clearTexturedLists();
}

void BatchRenderer::submitColoredTriangles(const path::TessellationData::ColoredTriangleVertex* vertices,
                                           const uint16* indices, uint32 indexCount) {
    // Returns before any program or array is touched, so an empty list costs no GL call.
    if (indexCount == 0) {
        return;
    }
    useProgram(ProgramSources::VERTEX_COLOR);
    setTexCoordArrayEnabled(false);
    setColorArrayEnabled(true);
    const char* base = reinterpret_cast<const char*>(vertices);
    const GLsizei stride = sizeof(path::TessellationData::ColoredTriangleVertex);
    // Positions and colours are interleaved in client memory: the stride steps from vertex to
    // vertex, and the colour pointer starts at its offset within the first.
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_POSITION, 2, GL_FLOAT, GL_FALSE, stride, base);
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(path::TessellationData::ColoredTriangleVertex, color));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
}

void BatchRenderer::submitSolid(const float32* vertices, const uint16* indices, uint32 indexCount, const uint8* color) {
    if (indexCount == 0) {
        return;
    }
    ShaderProgram& program = useProgram(ProgramSources::SOLID_COLOR);
    // One colour serves the whole draw, converted from bytes by hand because uniforms are not
    // normalised: 51 / 255 gives 0.2.
    program.setUniform4f(ShaderProgram::UNIFORM_COLOR, color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f,
                         color[3] / 255.0f);
    setColorArrayEnabled(false);
    setTexCoordArrayEnabled(false);
    // A stride of 0 means tightly packed: each vertex is two floats, 8 bytes, with nothing
    // between.
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_POSITION, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
}

// Draws the chunks one by one from GL buffers. A non-null color means bare positions filled with
// that single colour; null means vertices that carry their own colours. The flag passed to
// bindChunk must agree with the pointers set up below.
void BatchRenderer::submitTessellation(path::TessellationData& tessellation, const uint8* color) {
    const bool positions = color != nullptr;
    for (uint32 index = 0; index < tessellation.getChunkCount(); ++index) {
        const path::TessellationData::Chunk& chunk = tessellation.getChunk(index);
        // A chunk that could not be bound is skipped and the rest are still drawn.
        if (!TessellationBuffers::bindChunk(tessellation, index, positions)) {
            continue;
        }
        setTexCoordArrayEnabled(false);
        if (positions) {
            ShaderProgram& program = useProgram(ProgramSources::SOLID_COLOR);
            setColorArrayEnabled(false);
            program.setUniform4f(ShaderProgram::UNIFORM_COLOR, color[0] / 255.0f, color[1] / 255.0f,
                                 color[2] / 255.0f, color[3] / 255.0f);
            // With a buffer bound, the pointer argument is a byte offset, so nullptr means its
            // start.
            glVertexAttribPointer(ShaderProgram::ATTRIBUTE_POSITION, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        } else {
            useProgram(ProgramSources::VERTEX_COLOR);
            setColorArrayEnabled(true);
            const GLsizei stride = sizeof(path::TessellationData::ColoredTriangleVertex);
            glVertexAttribPointer(ShaderProgram::ATTRIBUTE_POSITION, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
            glVertexAttribPointer(ShaderProgram::ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<const void*>(
                                      offsetof(path::TessellationData::ColoredTriangleVertex, color)));
        }
        // The count comes from the chunk's own index list, while the indices themselves are read
        // from offset 0 of the bound index buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(chunk.indices.size()), GL_UNSIGNED_SHORT, nullptr);
        // Done after each drawn chunk, so that draws from client memory do not find a buffer
        // bound.
        TessellationBuffers::unbind();
    }
}

// Gives the frame's right and bottom edges as fractions of the texture: a frame at x 0 that is 100
// texels wide in a 128-texel texture gives u = 0.78125. The frame must have a texture; drawPattern
// checks that first.
void BatchRenderer::patternCoordBounds(const TextureFrame& frame, float32& u, float32& v) {
    const Texture2D& texture = *frame.getTexture();
    const float32 textureWidth = static_cast<float32>(texture.getPixelsWide());
    const float32 textureHeight = static_cast<float32>(texture.getPixelsHigh());
    // The whole image is one period; filtering at its seam takes nothing from beyond it, as the programs clamp
    // their coordinates to its last texels (ContentEdge).
    const Rectangle& rect = frame.getRect();
    u = (rect.origin.x + rect.size.width) / textureWidth;
    v = (rect.origin.y + rect.size.height) / textureHeight;
}

// Fills triangles with a pattern without sending texture coordinates: the program gets the model
// matrix, the size of one period and the coordinate bounds as uniforms, and the vertices are bare
// position pairs.
void BatchRenderer::drawPattern(const float32* vertices, const uint16* indices, uint32 indexCount,
                                const SPTextureFrame& pattern, int32 repetition,
                                const TransformationMatrix& modelMatrix, float32 alpha) {
    if (indexCount == 0 || !pattern || !pattern->getTexture()) {
        return;
    }
    if (alpha > 0.0f) {
        reached([&](VertexExtent& extent) { extent.addIndexedPairs(vertices, indices, indexCount); }, nullptr);
    }
    // A repetition code that matches no case below keeps this program, which repeats both ways.
    uint32 index = ProgramSources::PATTERN_REPEAT;
    switch (repetition) {
    case Pattern::REPEAT_X:
        index = ProgramSources::PATTERN_REPEAT_X;
        break;
    case Pattern::REPEAT_Y:
        index = ProgramSources::PATTERN_REPEAT_Y;
        break;
    case Pattern::NO_REPEAT:
        index = ProgramSources::PATTERN_NO_REPEAT;
        break;
    default:
        break;
    }
    ShaderProgram& program = useProgram(index);
    bindTexture(pattern->getTexture()->getName());
    const ContentEdge edge = ContentEdge::of(*pattern->getTexture());
    program.setUniform2f(ShaderProgram::UNIFORM_CONTENT_EDGE, edge.s, edge.t);
    program.setUniformMatrix4fv(ShaderProgram::UNIFORM_MODEL_MATRIX, modelMatrix.m, 1);
    // One period is the picture's own size: a halved picture or a supersampled canvas has more or fewer texels.
    const Rectangle& rect = pattern->getRect();
    // A scale of 0 or less counts as 1, which keeps the division below defined. A frame 200 wide
    // at scale 2 has a period of 100.
    const float32 scale = pattern->getScale() > 0.0f ? pattern->getScale() : 1.0f;
    program.setUniform2f(ShaderProgram::UNIFORM_PATTERN, rect.size.width / scale, rect.size.height / scale);
    float32 u = 1.0f;
    float32 v = 1.0f;
    patternCoordBounds(*pattern, u, v);
    program.setUniform2f(ShaderProgram::UNIFORM_COORD_BOUNDS, u, v);
    // The texels are premultiplied: the global alpha scales every component.
    program.setUniform4f(ShaderProgram::UNIFORM_COLOR, alpha, alpha, alpha, alpha);
    setColorArrayEnabled(false);
    setTexCoordArrayEnabled(false);
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_POSITION, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
}

// A zero width or height turns clipping off; it does not clip everything away. A rectangle of 0 by
// 50 therefore lets drawing reach the whole target. Nothing is flushed here, so quads still queued
// will be drawn under the new setting.
void BatchRenderer::setScissorRect(const Rectangle& rectangle) {
    if (rectangle.size.width == 0.0f || rectangle.size.height == 0.0f) {
        if (scissorEnabled) {
            glDisable(GL_SCISSOR_TEST);
            scissorEnabled = false;
        }
        return;
    }
    if (!scissorEnabled) {
        glEnable(GL_SCISSOR_TEST);
        scissorEnabled = true;
    }
    // GL measures the rectangle from the target's lower left corner in whole pixels; the casts
    // drop fractions, so 10.7 becomes 10.
    glScissor(static_cast<GLint>(rectangle.origin.x), static_cast<GLint>(rectangle.origin.y),
              static_cast<GLsizei>(rectangle.size.width), static_cast<GLsizei>(rectangle.size.height));
}

// Forces GL itself back to what the renderer needs, whatever was left behind, where
// invalidateGLStateCache mostly corrects the remembered values.
void BatchRenderer::reapplyGLState() {
    // GL never uses -1 as a name, so the remembered binding matches no real texture or
    // framebuffer.
    boundTexture = -1;
    boundFramebuffer = -1;
    // An external GL user (WebGL) leaves its own state behind: what the renderer's draws take for granted is put
    // back. A buffer left bound would turn the client-memory vertex pointers into offsets into it, another texture
    // unit would take the bindings meant for unit 0, and WebGL starts with blending off.
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    setColorWrites(true);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // The arrays' real state is unknown here, so they are enabled outright and the flags set to
    // match; the next draw turns off what it does not use.
    glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_POSITION);
    glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_COLOR);
    glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_TEX_COORD);
    colorArrayEnabled = true;
    texCoordArrayEnabled = true;
    // The flags still hold what the 2D drawing wanted, so for the stencil and scissor tests GL
    // follows the flags, not the reverse.
    if (stencilEnabled) {
        glEnable(GL_STENCIL_TEST);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    if (scissorEnabled) {
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    ShaderProgram::reselectCurrent();
    GraphicsContext::setExternalRendererActive(false);
}

// Sets the flags to the state onExternalGLStateChanged leaves: both arrays on, stencil and scissor
// tests off. It is right only if GL really is in that state, since the flags are not checked
// against it.
void BatchRenderer::invalidateGLStateCache() {
    boundTexture = -1;
    boundFramebuffer = -1;
    colorArrayEnabled = true;
    texCoordArrayEnabled = true;
    stencilEnabled = false;
    scissorEnabled = false;
    // The delegate puts back what the 2D drawing had, colour writes on.
    colorWrites = true;
    ShaderProgram::reselectCurrent();
    GraphicsContext::setExternalRendererActive(false);
}

// Forgets the remembered texture, because code outside the renderer has changed the binding and a
// comparison with the old name would mislead.
void BatchRenderer::onTextureBindingChanged() {
    boundTexture = -1;
}

void BatchRenderer::onGLTakenBack() {
    invalidateGLStateCache();
}

// Prepares GL for an external user: draws what is queued, then turns the tests off and both arrays
// on, the state invalidateGLStateCache later assumes.
void BatchRenderer::onExternalGLStateChanged() {
    // Without a current context nothing is queued, but the tests of the last one may still be on.
    if (getGraphicsContext() != nullptr) {
        // Must come before the changes below, as the queued quads were meant for the tests still
        // in force.
        flush();
    }
    // WebGL starts from the baseline: its own tests on only where it turns them on.
    setStencilEnabled(false);
    if (scissorEnabled) {
        glDisable(GL_SCISSOR_TEST);
        scissorEnabled = false;
    }
    // These go through the setters, so GL and the flags change together and an array that is
    // already on costs no call.
    setColorArrayEnabled(true);
    setTexCoordArrayEnabled(true);
}

} // namespace gles2
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
