#include "com/tessarine/core/graphics/gles2/BatchRenderer.h"

#include <GLES2/gl2.h>

#include <cstddef>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/graphics/TessellationBuffers.h"
#include "com/tessarine/core/graphics/gles2/ExtensionManager.h"
#include "com/tessarine/core/graphics/gles2/ProgramSources.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles2 {

namespace {

const std::size_t INITIAL_LIST_CAPACITY = 20000;
const std::size_t INITIAL_OPAQUE_CAPACITY = 1000;

BatchRenderer* instance = nullptr;
uint32 useCount = 0;

} // namespace

BatchRenderer* BatchRenderer::getInstance() {
    if (instance == nullptr) {
        ExtensionManager::getInstance();
        instance = new BatchRenderer();
    }
    ++useCount;
    return instance;
}

void BatchRenderer::releaseInstance() {
    if (useCount == 0) {
        return;
    }
    if (--useCount == 0) {
        delete instance;
        instance = nullptr;
    }
}

BatchRenderer::BatchRenderer()
    : texturedVertexCount(0),
      coloredVertexCount(0),
      currentContext(nullptr),
      boundTexture(-1),
      boundFramebuffer(-1),
      colorArrayEnabled(false),
      texCoordArrayEnabled(false),
      projection(nullptr),
      stencilEnabled(false),
      scissorEnabled(false),
      texturedBatchIsWhite(true) {
    texturedVertices.reserve(INITIAL_LIST_CAPACITY);
    coloredVertices.reserve(INITIAL_LIST_CAPACITY);
    texturedIndices.reserve(INITIAL_LIST_CAPACITY);
    coloredIndices.reserve(INITIAL_LIST_CAPACITY);
    opaqueVertices.reserve(INITIAL_OPAQUE_CAPACITY);
    // A program name remembered from an earlier GL context may name another program in this one.
    ShaderProgram::forgetCurrent();
    GraphicsContext::addDirtyListener(this);
    initGLState();
    try {
        createPrograms();
    } catch (...) {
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
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_POSITION);
    glDisable(GL_STENCIL_TEST);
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

void BatchRenderer::createPrograms() {
    for (uint32 index = 0; index < ProgramSources::PROGRAM_COUNT; ++index) {
        const ProgramSources::Program& source = ProgramSources::get(index);
        programs.push_back(std::unique_ptr<ShaderProgram>(new ShaderProgram()));
        ShaderProgram& program = *programs.back();
        program.initWithString(source.vertexSource, source.fragmentSource);
        if (source.attributes & ProgramSources::POSITION) {
            glBindAttribLocation(program.getProgram(), ShaderProgram::ATTRIBUTE_POSITION, "position");
        }
        if (source.attributes & ProgramSources::COLOR) {
            glBindAttribLocation(program.getProgram(), ShaderProgram::ATTRIBUTE_COLOR, "color");
        }
        if (source.attributes & ProgramSources::TEX_COORD) {
            glBindAttribLocation(program.getProgram(), ShaderProgram::ATTRIBUTE_TEX_COORD, "texCoord");
        }
        program.link();
        ShaderProgram::use(program.getProgram());
        for (std::size_t uniform = 0; uniform < source.uniformCount; ++uniform) {
            program.addUniform(source.uniforms[uniform].name, source.uniforms[uniform].slot);
            if (source.uniforms[uniform].slot == ShaderProgram::UNIFORM_TEXTURE0) {
                program.setUniform1i(ShaderProgram::UNIFORM_TEXTURE0, 0);
            }
        }
    }
}

void BatchRenderer::deletePrograms() {
    for (std::unique_ptr<ShaderProgram>& program : programs) {
        program->deleteProgram();
    }
    programs.clear();
}

void BatchRenderer::setProjectionMatrix(const TransformationMatrix* matrix) {
    projection = matrix;
}

ShaderProgram& BatchRenderer::useProgram(uint32 index) {
    ShaderProgram& program = *programs[index];
    ShaderProgram::use(program.getProgram());
    if (projection != nullptr) {
        program.setUniformMatrix4fv(ShaderProgram::UNIFORM_PROJECTION, projection->m, 1);
    }
    return program;
}

void BatchRenderer::setCurrentTextureFrame(const SPTextureFrame& frame) {
    if (currentFrame && currentFrame->getTexture() && frame->getTexture() &&
        currentFrame->getTexture()->getName() == frame->getTexture()->getName()) {
        return;
    }
    flushTextured();
    flushColoredTriangles();
    currentFrame = frame;
}

void BatchRenderer::addTexturedQuad(const SPTextureFrame& frame, const TransformationMatrix& matrix, float32 sx,
                                    float32 sy, float32 sw, float32 sh, float32 dx, float32 dy, float32 dw,
                                    float32 dh, const uint8* color, bool opaque) {
    if (!frame || !frame->getTexture()) {
        QPLX_LOG_ERROR("A quad without a texture cannot be drawn.");
        return;
    }
    if (texturedIndices.size() > MAX_QUEUED_INDICES || opaqueVertices.size() > MAX_QUEUED_INDICES) {
        flushTextured();
    }
    setCurrentTextureFrame(frame);

    const Texture2D& texture = *frame->getTexture();
    const float32 textureWidth = static_cast<float32>(texture.getPixelsWide());
    const float32 textureHeight = static_cast<float32>(texture.getPixelsHigh());
    const Rectangle& rect = frame->getRect();
    const float32 uLeft = (rect.origin.x + sx) / textureWidth;
    const float32 vTop = (rect.origin.y + sy) / textureHeight;
    const float32 uRight = (rect.origin.x + sx + sw) / textureWidth;
    const float32 vBottom = (rect.origin.y + sy + sh) / textureHeight;

    if (opaque) {
        if (!texturedVertices.empty()) {
            flushTextured();
        }
        BatchVertexOpaque quad[4] = {{dx, dy, uLeft, vTop},
                                     {dx + dw, dy, uRight, vTop},
                                     {dx, dy + dh, uLeft, vBottom},
                                     {dx + dw, dy + dh, uRight, vBottom}};
        matrix.mapPointsGeneric(quad, 4);
        opaqueVertices.insert(opaqueVertices.end(), quad, quad + 4);
    } else {
        if (!opaqueVertices.empty()) {
            flushTextured();
        }
        const uint8 r = color[0], g = color[1], b = color[2], a = color[3];
        if (texturedVertices.empty()) {
            texturedBatchIsWhite = true;
        }
        texturedBatchIsWhite = texturedBatchIsWhite && (r & g & b & a) == 255;
        BatchVertex quad[4] = {{dx, dy, uLeft, vTop, {r, g, b, a}},
                               {dx + dw, dy, uRight, vTop, {r, g, b, a}},
                               {dx, dy + dh, uLeft, vBottom, {r, g, b, a}},
                               {dx + dw, dy + dh, uRight, vBottom, {r, g, b, a}}};
        matrix.mapPointsGeneric(quad, 4);
        texturedVertices.insert(texturedVertices.end(), quad, quad + 4);
    }

    const uint16 base = static_cast<uint16>(texturedVertexCount);
    const uint16 indices[6] = {base,
                               static_cast<uint16>(base + 1),
                               static_cast<uint16>(base + 2),
                               static_cast<uint16>(base + 2),
                               static_cast<uint16>(base + 1),
                               static_cast<uint16>(base + 3)};
    texturedIndices.insert(texturedIndices.end(), indices, indices + 6);
    texturedVertexCount += 4;
}

void BatchRenderer::addColoredTriangles(const path::TessellationData& tessellation) {
    for (uint32 index = 0; index < tessellation.getChunkCount(); ++index) {
        const path::TessellationData::Chunk& chunk = tessellation.getChunk(index);
        addColoredTriangles(chunk.coloredVertices.data(), static_cast<uint32>(chunk.coloredVertices.size()),
                            chunk.indices.data(), static_cast<uint32>(chunk.indices.size()));
    }
}

bool BatchRenderer::reserveColored(uint32 vertexCount) {
    if (vertexCount > MAX_LIST_VERTICES) {
        QPLX_LOG_ERROR("%u coloured vertices are more than one draw reaches; they are not drawn.", vertexCount);
        return false;
    }
    // 16-bit indices reach 65,536 vertices: a list that would pass them is drawn first.
    if (coloredIndices.size() > MAX_QUEUED_INDICES || coloredVertexCount + vertexCount > MAX_LIST_VERTICES) {
        flushColoredTriangles();
    }
    return true;
}

void BatchRenderer::appendColoredIndices(const uint16* indices, uint32 indexCount, uint32 vertexCount) {
    const uint32 base = coloredVertexCount;
    for (uint32 index = 0; index < indexCount; ++index) {
        coloredIndices.push_back(static_cast<uint16>(base + indices[index]));
    }
    coloredVertexCount += vertexCount;
}

void BatchRenderer::addColoredTriangles(const path::TessellationData::ColoredTriangleVertex* vertices,
                                        uint32 vertexCount, const uint16* indices, uint32 indexCount) {
    if (vertexCount == 0 || indexCount == 0 || !reserveColored(vertexCount)) {
        return;
    }
    coloredVertices.insert(coloredVertices.end(), vertices, vertices + vertexCount);
    appendColoredIndices(indices, indexCount, vertexCount);
}

void BatchRenderer::addColoredTriangles(const float32* xy, uint32 vertexCount, const Color4<unsigned char>& color,
                                        const uint16* indices, uint32 indexCount) {
    if (vertexCount == 0 || indexCount == 0 || !reserveColored(vertexCount)) {
        return;
    }
    for (uint32 vertex = 0; vertex < vertexCount; ++vertex) {
        coloredVertices.emplace_back(Point2D(xy[2 * vertex], xy[2 * vertex + 1]), color);
    }
    appendColoredIndices(indices, indexCount, vertexCount);
}

void BatchRenderer::drawTintedQuad(const BatchVertexOpaque* quad, uint32 texture, float32 alpha) {
    static const uint16 indices[6] = {0, 1, 2, 2, 1, 3};
    ShaderProgram& program = useProgram(ProgramSources::TINTED_TEXTURE);
    bindTexture(texture);
    setColorArrayEnabled(false);
    setTexCoordArrayEnabled(true);
    program.setUniform4f(ShaderProgram::UNIFORM_COLOR, alpha, alpha, alpha, alpha);
    const char* base = reinterpret_cast<const char*>(quad);
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertexOpaque), base);
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_TEX_COORD, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertexOpaque),
                          base + offsetof(BatchVertexOpaque, u));
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
}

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

void BatchRenderer::drawTexturedColorList(bool withColors) {
    bindTexture(currentFrame->getTexture()->getName());
    setColorArrayEnabled(withColors);
    setTexCoordArrayEnabled(true);
    const char* base = reinterpret_cast<const char*>(texturedVertices.data());
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), base);
    if (withColors) {
        glVertexAttribPointer(ShaderProgram::ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex),
                              base + offsetof(BatchVertex, color));
    }
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_TEX_COORD, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          base + offsetof(BatchVertex, u));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(texturedIndices.size()), GL_UNSIGNED_SHORT,
                   texturedIndices.data());
    texturedVertices.clear();
}

void BatchRenderer::flushTextured() {
    if (!texturedVertices.empty() && currentFrame) {
        // Images drawn at full opacity (the common case) multiply by white: the plain texture program draws the
        // same pixels without interpolating a colour for each of them, which a software rasteriser feels.
        useProgram(texturedBatchIsWhite ? ProgramSources::TEXTURE : ProgramSources::COLORED_TEXTURE);
        drawTexturedColorList(!texturedBatchIsWhite);
    } else if (!opaqueVertices.empty() && currentFrame) {
        ShaderProgram& program = useProgram(ProgramSources::TINTED_TEXTURE);
        bindTexture(currentFrame->getTexture()->getName());
        setColorArrayEnabled(false);
        setTexCoordArrayEnabled(true);
        program.setUniform4f(ShaderProgram::UNIFORM_COLOR, 1.0f, 1.0f, 1.0f, 1.0f);
        glDisable(GL_BLEND);
        const char* base = reinterpret_cast<const char*>(opaqueVertices.data());
        glVertexAttribPointer(ShaderProgram::ATTRIBUTE_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertexOpaque),
                              base);
        glVertexAttribPointer(ShaderProgram::ATTRIBUTE_TEX_COORD, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertexOpaque),
                              base + offsetof(BatchVertexOpaque, u));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(texturedIndices.size()), GL_UNSIGNED_SHORT,
                       texturedIndices.data());
        glEnable(GL_BLEND);
        opaqueVertices.clear();
    }
    texturedVertices.clear();
    opaqueVertices.clear();
    texturedIndices.clear();
    texturedVertexCount = 0;
}

void BatchRenderer::flushTexturedAlphaTested(float32 alphaValue) {
    if (!texturedVertices.empty() && currentFrame) {
        ShaderProgram& program = useProgram(ProgramSources::ALPHA_TESTED_COLORED_TEXTURE);
        program.setUniform1f(ShaderProgram::UNIFORM_ALPHA_VALUE, alphaValue);
        drawTexturedColorList(true);
    }
    texturedVertices.clear();
    texturedIndices.clear();
    texturedVertexCount = 0;
}

void BatchRenderer::flushColoredTriangles() {
    if (!coloredVertices.empty()) {
        drawColoredTriangles(coloredVertices.data(), coloredIndices.data(),
                             static_cast<uint32>(coloredIndices.size()));
    }
    coloredVertices.clear();
    coloredIndices.clear();
    coloredVertexCount = 0;
}

void BatchRenderer::flush() {
    flushTextured();
    flushColoredTriangles();
}

void BatchRenderer::drawColoredTriangles(const path::TessellationData& tessellation) {
    for (uint32 index = 0; index < tessellation.getChunkCount(); ++index) {
        const path::TessellationData::Chunk& chunk = tessellation.getChunk(index);
        if (!chunk.coloredVertices.empty()) {
            drawColoredTriangles(chunk.coloredVertices.data(), chunk.indices.data(),
                                 static_cast<uint32>(chunk.indices.size()));
        }
    }
}

void BatchRenderer::drawColoredTriangles(const path::TessellationData::ColoredTriangleVertex* vertices,
                                         const uint16* indices, uint32 indexCount) {
    if (indexCount == 0) {
        return;
    }
    useProgram(ProgramSources::VERTEX_COLOR);
    setTexCoordArrayEnabled(false);
    setColorArrayEnabled(true);
    const char* base = reinterpret_cast<const char*>(vertices);
    const GLsizei stride = sizeof(path::TessellationData::ColoredTriangleVertex);
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_POSITION, 2, GL_FLOAT, GL_FALSE, stride, base);
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(path::TessellationData::ColoredTriangleVertex, color));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
}

void BatchRenderer::drawSolid(const float32* vertices, const uint16* indices, uint32 indexCount, const uint8* color) {
    if (indexCount == 0) {
        return;
    }
    ShaderProgram& program = useProgram(ProgramSources::SOLID_COLOR);
    program.setUniform4f(ShaderProgram::UNIFORM_COLOR, color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f,
                         color[3] / 255.0f);
    setColorArrayEnabled(false);
    setTexCoordArrayEnabled(false);
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_POSITION, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
}

void BatchRenderer::drawTessellation(path::TessellationData& tessellation, const uint8* color) {
    const bool positions = color != nullptr;
    for (uint32 index = 0; index < tessellation.getChunkCount(); ++index) {
        const path::TessellationData::Chunk& chunk = tessellation.getChunk(index);
        if (!TessellationBuffers::bindChunk(tessellation, index, positions)) {
            continue;
        }
        setTexCoordArrayEnabled(false);
        if (positions) {
            ShaderProgram& program = useProgram(ProgramSources::SOLID_COLOR);
            setColorArrayEnabled(false);
            program.setUniform4f(ShaderProgram::UNIFORM_COLOR, color[0] / 255.0f, color[1] / 255.0f,
                                 color[2] / 255.0f, color[3] / 255.0f);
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
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(chunk.indices.size()), GL_UNSIGNED_SHORT, nullptr);
        TessellationBuffers::unbind();
    }
}

void BatchRenderer::patternCoordBounds(const TextureFrame& frame, float32& u, float32& v) {
    const Texture2D& texture = *frame.getTexture();
    const float32 textureWidth = static_cast<float32>(texture.getPixelsWide());
    const float32 textureHeight = static_cast<float32>(texture.getPixelsHigh());
    const Rectangle& rect = frame.getRect();
    u = (rect.origin.x + rect.size.width) / textureWidth;
    if (u != 1.0f) {
        u = (rect.origin.x + rect.size.width - 1.0f) / textureWidth;
    }
    v = (rect.origin.y + rect.size.height) / textureHeight;
    if (v != 1.0f) {
        v = (rect.origin.y + rect.size.height - 1.0f) / textureHeight;
    }
}

void BatchRenderer::drawPattern(const float32* vertices, const uint16* indices, uint32 indexCount,
                                const SPTextureFrame& pattern, int32 repetition,
                                const TransformationMatrix& modelMatrix, float32 alpha) {
    if (indexCount == 0 || !pattern || !pattern->getTexture()) {
        return;
    }
    bindTexture(pattern->getTexture()->getName());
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
    program.setUniformMatrix4fv(ShaderProgram::UNIFORM_MODEL_MATRIX, modelMatrix.m, 1);
    const Rectangle& rect = pattern->getRect();
    program.setUniform2f(ShaderProgram::UNIFORM_PATTERN, rect.size.width, rect.size.height);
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

void BatchRenderer::bindTexture(uint32 name) {
    if (boundTexture != static_cast<int32>(name)) {
        glBindTexture(GL_TEXTURE_2D, name);
        boundTexture = static_cast<int32>(name);
    }
}

void BatchRenderer::setStencilEnabled(bool enabled) {
    if (stencilEnabled != enabled) {
        if (enabled) {
            glEnable(GL_STENCIL_TEST);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
        stencilEnabled = enabled;
    }
}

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
    glScissor(static_cast<GLint>(rectangle.origin.x), static_cast<GLint>(rectangle.origin.y),
              static_cast<GLsizei>(rectangle.size.width), static_cast<GLsizei>(rectangle.size.height));
}

void BatchRenderer::setGraphicsContext(GraphicsContext* context) {
    currentContext = context;
}

void BatchRenderer::discardBatches() {
    texturedVertices.clear();
    opaqueVertices.clear();
    texturedIndices.clear();
    texturedVertexCount = 0;
    coloredVertices.clear();
    coloredIndices.clear();
    coloredVertexCount = 0;
}

void BatchRenderer::reapplyGLState() {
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
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_POSITION);
    glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_COLOR);
    glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_TEX_COORD);
    colorArrayEnabled = true;
    texCoordArrayEnabled = true;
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

void BatchRenderer::invalidateGLStateCache() {
    boundTexture = -1;
    boundFramebuffer = -1;
    colorArrayEnabled = true;
    texCoordArrayEnabled = true;
    stencilEnabled = false;
    ShaderProgram::reselectCurrent();
    GraphicsContext::setExternalRendererActive(false);
}

void BatchRenderer::onTextureBindingChanged() {
    boundTexture = -1;
}

void BatchRenderer::onExternalGLStateChanged() {
    if (currentContext == nullptr) {
        return;
    }
    flush();
    setStencilEnabled(false);
    setColorArrayEnabled(true);
    setTexCoordArrayEnabled(true);
}

} // namespace gles2
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
