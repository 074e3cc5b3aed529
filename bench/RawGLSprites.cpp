/*
 * Draws a frame of textured quads with one buffer upload and one indexed draw call. The
 * constructor builds the program, the projection and an index buffer that stays unchanged. Each
 * frame then calls begin, add for each quad, and draw, with the vertices gathered in memory in
 * between. Vertex order in add and the index pattern in the constructor must agree.
 */
#include "RawGLSprites.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdio>

#include "com/tessarine/core/graphics/gles2/ProgramSources.h"

namespace {

// A failed compile is reported on stderr, and the shader's name is returned either way.
GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[512] = {0};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        std::fprintf(stderr, "Reference shader: %s\n", log);
    }
    return shader;
}

} // namespace

RawGLSprites::RawGLSprites(uint32_t maxSprites, uint32_t viewWidth, uint32_t viewHeight)
    : maxSprites(maxSprites), program(0), vertexBuffer(0), indexBuffer(0), projectionLocation(-1), projection() {
    // The shaders of the batch renderer's plain texture program, which draws white sprites: the least per-pixel
    // work a textured sprite can cost.
    using com::tessarine::core::graphics::gles2::ProgramSources;
    const ProgramSources::Program& source = ProgramSources::get(ProgramSources::TEXTURE);
    const GLuint vertexShader = compile(GL_VERTEX_SHADER, source.vertexSource);
    const GLuint fragmentShader = compile(GL_FRAGMENT_SHADER, source.fragmentSource);
    program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    // Attribute locations take effect at linking, so they are bound first; draw relies on 0 and 2.
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 2, "texCoord");
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes when the program does.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    projectionLocation = glGetUniformLocation(program, "projection");
    // The sprite's picture fills its texture: sampling stops only at the texture's own edge.
    glUseProgram(program);
    // glUniform2f writes to the program in use, hence the glUseProgram before it.
    glUniform2f(glGetUniformLocation(program, "contentEdge"), 1.0f, 1.0f);

    // Orthographic: x from 0 to width, y from 0 to height, as the 2D context's screen.
    projection[0] = 2.0f / static_cast<float>(viewWidth);
    // The matrix is column-major, and entries not set here stay zero. With a viewWidth of 1024, x
    // = 1024 maps to 2 - 1 = 1 and x = 0 to -1; y = 0 is the bottom edge.
    projection[5] = 2.0f / static_cast<float>(viewHeight);
    projection[10] = -1.0f;
    projection[12] = -1.0f;
    projection[13] = -1.0f;
    projection[15] = 1.0f;

    // Together with the limit in add, this room keeps push_back from reallocating during a frame.
    vertices.reserve(maxSprites * 4);
    std::vector<uint16_t> indices(maxSprites * 6);
    for (uint32_t quad = 0; quad < maxSprites; ++quad) {
        // Quad 2 starts at vertex 8 and gets the indices 8, 9, 10, 10, 9, 11. Sixteen bits reach
        // vertex 65535, the last one of quad 16383.
        const uint16_t base = static_cast<uint16_t>(quad * 4);
        const uint16_t pattern[6] = {0, 1, 2, 2, 1, 3};
        for (uint32_t k = 0; k < 6; ++k) {
            indices[quad * 6 + k] = static_cast<uint16_t>(base + pattern[k]);
        }
    }
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Only reserves the storage: glBufferSubData in draw can fill a buffer but not size it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(maxSprites * 4 * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

RawGLSprites::~RawGLSprites() {
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteProgram(program);
}

void RawGLSprites::begin() {
    vertices.clear();
}

void RawGLSprites::add(float x, float y, float width, float height) {
    // Quads beyond maxSprites are dropped, so the upload fits the vertex buffer.
    if (vertices.size() >= maxSprites * 4) {
        return;
    }
    // The corners go along x first, then y, so vertices 1 and 2 form the diagonal that both
    // triangles share.
    vertices.push_back({x, y, 0.0f, 0.0f});
    vertices.push_back({x + width, y, 1.0f, 0.0f});
    vertices.push_back({x, y + height, 0.0f, 1.0f});
    vertices.push_back({x + width, y + height, 1.0f, 1.0f});
}

void RawGLSprites::draw(uint32_t texture) {
    glUseProgram(program);
    glUniformMatrix4fv(projectionLocation, 1, GL_FALSE, projection);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    // This blending expects colours already multiplied by their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glEnableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // With a buffer bound, the last argument is a byte offset into it: positions start at 0,
    // texture coordinates after two floats.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // Four vertices make six indices: 3 quads hold 12 vertices and draw 18 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
