#include "support/GLCallCounter.h"

// The real entry points, and the wrappers the linker routes every call to (-Wl,--wrap=NAME).
extern "C" {
void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
void __real_glBindTexture(GLenum target, GLuint texture);
void __real_glUseProgram(GLuint program);
void __real_glUniform1i(GLint location, GLint v0);
void __real_glUniform1f(GLint location, GLfloat v0);
void __real_glUniform2f(GLint location, GLfloat v0, GLfloat v1);
void __real_glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3);
void __real_glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value);
void __real_glEnable(GLenum cap);
void __real_glDisable(GLenum cap);
void __real_glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
void __real_glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
void __real_glDeleteTextures(GLsizei n, const GLuint* textures);
}

namespace testsupport {

namespace {

bool recording = false;

std::vector<GLCall>& log() {
    static std::vector<GLCall> calls;
    return calls;
}

void record(GLCall::Kind kind, GLenum capability) {
    if (recording) {
        log().push_back(GLCall{kind, capability});
    }
}

} // namespace

GLCallCounts& glCallCounts() {
    static GLCallCounts counts;
    return counts;
}

void resetGLCallCounts() {
    glCallCounts() = GLCallCounts();
}

void recordGLCalls(bool record) {
    recording = record;
    log().clear();
}

const std::vector<GLCall>& recordedGLCalls() {
    return log();
}

} // namespace testsupport

using testsupport::glCallCounts;

extern "C" {

void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    testsupport::GLCallCounts& counts = glCallCounts();
    ++counts.drawElements;
    counts.lastDrawCount = count;
    GLint elementBuffer = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    counts.lastDrawFromBuffer = elementBuffer != 0;
    counts.lastDrawFirstIndex =
        (elementBuffer == 0 && indices != nullptr && type == GL_UNSIGNED_SHORT && count > 0)
            ? *static_cast<const GLushort*>(indices)
            : 0;
    testsupport::record(testsupport::GLCall::DRAW_ELEMENTS, 0);
    __real_glDrawElements(mode, count, type, indices);
}

void __wrap_glBindTexture(GLenum target, GLuint texture) {
    ++glCallCounts().bindTexture;
    __real_glBindTexture(target, texture);
}

void __wrap_glUseProgram(GLuint program) {
    ++glCallCounts().useProgram;
    __real_glUseProgram(program);
}

void __wrap_glUniform1i(GLint location, GLint v0) {
    ++glCallCounts().uniform;
    __real_glUniform1i(location, v0);
}

void __wrap_glUniform1f(GLint location, GLfloat v0) {
    ++glCallCounts().uniform;
    __real_glUniform1f(location, v0);
}

void __wrap_glUniform2f(GLint location, GLfloat v0, GLfloat v1) {
    ++glCallCounts().uniform;
    __real_glUniform2f(location, v0, v1);
}

void __wrap_glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3) {
    ++glCallCounts().uniform;
    ++glCallCounts().uniform4f;
    __real_glUniform4f(location, v0, v1, v2, v3);
}

void __wrap_glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
    ++glCallCounts().uniform;
    __real_glUniformMatrix4fv(location, count, transpose, value);
}

void __wrap_glEnable(GLenum cap) {
    testsupport::record(testsupport::GLCall::ENABLE, cap);
    __real_glEnable(cap);
}

void __wrap_glDisable(GLenum cap) {
    testsupport::record(testsupport::GLCall::DISABLE, cap);
    __real_glDisable(cap);
}

void __wrap_glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    ++glCallCounts().scissor;
    __real_glScissor(x, y, width, height);
}

void __wrap_glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    ++glCallCounts().bufferData;
    __real_glBufferData(target, size, data, usage);
}

void __wrap_glDeleteTextures(GLsizei n, const GLuint* textures) {
    std::vector<GLuint>& deleted = glCallCounts().deletedTextures;
    for (GLsizei index = 0; index < n && textures != nullptr; ++index) {
        deleted.push_back(textures[index]);
    }
    __real_glDeleteTextures(n, textures);
}

} // extern "C"
