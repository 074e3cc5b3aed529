/*
 * Draws a texture over a given viewport rectangle with a small shader program. build compiles and
 * links the program, then leaves it in use with its sampler and vertex array set; drawAt relies on
 * that state and only changes the viewport and the bound texture. So build must succeed before the
 * first drawAt, and the context's program and attribute 0 must still be as build left them.
 */
#include "platform/GLES2TextureQuad.h"

#include <GLES2/gl2.h>

#include <vector>

namespace platform {

namespace {

// Maps clip space to texture space: corner -1 becomes texel 0 and corner 1 becomes texel 1, so no
// second vertex array is needed.
const char* const vertexShaderSource = "attribute vec2 corner;\n"
                                       "varying vec2 texel;\n"
                                       "void main() {\n"
                                       "    texel = corner * 0.5 + 0.5;\n"
                                       "    gl_Position = vec4(corner, 0.0, 1.0);\n"
                                       "}\n";

const char* const fragmentShaderSource = "precision mediump float;\n"
                                         "uniform sampler2D image;\n"
                                         "varying vec2 texel;\n"
                                         "void main() {\n"
                                         "    gl_FragColor = texture2D(image, texel);\n"
                                         "}\n";

// A strip over the whole viewport.
const GLfloat corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};

const GLuint cornerAttribute = 0;

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null and is 0 when there is no log; the buffer then
    // still has one null byte, which gives an empty string.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

// Answers 0 on failure, with the shader already deleted, so the caller only has to release what it
// made earlier.
GLuint compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        error = "The window's presenting shader does not compile: " + shaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GLES2TextureQuad::GLES2TextureQuad() : program(0) {
}

GLES2TextureQuad::~GLES2TextureQuad() {
    if (program != 0) {
        glDeleteProgram(program);
    }
}

bool GLES2TextureQuad::build(std::string& error) {
    const GLuint vertexShader = compile(GL_VERTEX_SHADER, vertexShaderSource, error);
    if (vertexShader == 0) {
        return false;
    }
    const GLuint fragmentShader = compile(GL_FRAGMENT_SHADER, fragmentShaderSource, error);
    if (fragmentShader == 0) {
        glDeleteShader(vertexShader);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    // A location bound by name takes effect at the next link, so this must come before
    // glLinkProgram.
    glBindAttribLocation(program, cornerAttribute, "corner");
    glLinkProgram(program);
    // The program keeps what it needs; the shaders go once it is linked.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        error = "The window's presenting program does not link";
        glDeleteProgram(program);
        program = 0;
        return false;
    }
    glUseProgram(program);
    // glUniform1i writes to the program in use, hence glUseProgram first. The value is a texture
    // unit, not a texture name.
    glUniform1i(glGetUniformLocation(program, "image"), 0);
    glEnableVertexAttribArray(cornerAttribute);
    // GL keeps the pointer and reads the corners at each draw; the array is static, so it stays
    // valid after build returns.
    glVertexAttribPointer(cornerAttribute, 2, GL_FLOAT, GL_FALSE, 0, corners);
    return true;
}

void GLES2TextureQuad::drawAt(uint32 texture, int32 x, int32 y, uint32 width, uint32 height) {
    glViewport(x, y, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    // Bound again every time: a texture changed by another context of the share group is only seen anew after
    // it is bound again.
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace platform
