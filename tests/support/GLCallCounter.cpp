/*
 * Watches the GL calls of a program under test by standing between its code and the GL library,
 * passing each call on unchanged. Three independent notes are kept: counters, which always run; a
 * short sequence of enables, disables and indexed draws, kept while recording is on; and a
 * detailed log of names, arguments and array values, kept while logging is on. A wrapper writes
 * its notes first and calls the real function last, so the notes follow the order of the calls and
 * include calls that GL then refuses. The notes are shared by the whole process and have no lock,
 * so GL calls and readers must not overlap between threads.
 */
#include "support/GLCallCounter.h"

// The real entry points, and the wrappers the linker routes every call to (-Wl,--wrap=NAME).
extern "C" {
// Another wrapped function needs a declaration here, a definition below and its own linker option;
// without the option the __real_ name stays undefined at link time. Calls through pointers fetched
// at run time bypass the wrappers.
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
void __real_glUniform1fv(GLint location, GLsizei count, const GLfloat* value);
void __real_glUniform1iv(GLint location, GLsizei count, const GLint* value);
void __real_glUniform3fv(GLint location, GLsizei count, const GLfloat* value);
void __real_glUniform4fv(GLint location, GLsizei count, const GLfloat* value);
void __real_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void __real_glEnableVertexAttribArray(GLuint index);
void __real_glDisableVertexAttribArray(GLuint index);
void __real_glActiveTexture(GLenum texture);
void __real_glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                  const void* pointer);
void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void __real_glDeleteShader(GLuint shader);
void __real_glVertexAttrib4fv(GLuint index, const GLfloat* v);
void __real_glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels);
void __real_glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                         GLint border, GLenum format, GLenum type, const void* pixels);
void __real_glClear(GLbitfield mask);
void __real_glBlendFunc(GLenum sfactor, GLenum dfactor);
void __real_glCopyTexImage2D(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,
                             GLsizei height, GLint border);
void __real_glGenerateMipmap(GLenum target);
}

namespace testsupport {

namespace {

// The two switches are separate: recording feeds log(), logging feeds callLog(), and a call such
// as glEnable may go to both.
bool recording = false;
bool logging = false;

std::vector<LoggedGLCall>& callLog() {
    static std::vector<LoggedGLCall> calls;
    return calls;
}

// valueCount is the number of single values, not of vectors or matrices, so callers multiply: a
// glUniformMatrix4fv call with count 2 passes 32. A null data logs the call with no values.
template <typename T>
void logCall(const char* name, std::initializer_list<double> args, const T* data = nullptr, GLsizei valueCount = 0) {
    if (!logging) {
        return;
    }
    LoggedGLCall call;
    call.name = name;
    call.args = args;
    // Keeps the address only; the caller may reuse that memory after the call, so the contents are
    // copied into values below.
    call.data = data;
    for (GLsizei index = 0; data != nullptr && index < valueCount; ++index) {
        // Widening a float keeps its exact value, so 0.1f is logged as about 0.10000000149 and
        // does not equal the double 0.1; compare with the float.
        call.values.push_back(static_cast<double>(data[index]));
    }
    callLog().push_back(call);
}

// For calls without data: T cannot be deduced from a default argument, so these would not compile
// with the template alone. The explicit <GLfloat> selects the template and keeps this function
// from calling itself.
void logCall(const char* name, std::initializer_list<double> args) {
    logCall<GLfloat>(name, args);
}

std::vector<GLCall>& log() {
    static std::vector<GLCall> calls;
    return calls;
}

// Draws share the list with enables and disables, so the capabilities switched on before a given
// draw can be worked out from the entries ahead of it.
void record(GLCall::Kind kind, GLenum capability) {
    if (recording) {
        log().push_back(GLCall{kind, capability});
    }
}

} // namespace

// Hands out the live counters, not a copy: a reference kept by a test goes on changing with later
// GL calls and with a reset.
GLCallCounts& glCallCounts() {
    static GLCallCounts counts;
    return counts;
}

// Also empties the list of deleted textures, as the whole structure is replaced; the recorded
// sequence and the detailed log stay.
void resetGLCallCounts() {
    glCallCounts() = GLCallCounts();
}

// Clears the list when switching off as well as on, so read recordedGLCalls before calling this
// with false.
void recordGLCalls(bool record) {
    recording = record;
    log().clear();
}

const std::vector<GLCall>& recordedGLCalls() {
    return log();
}

// The parameter hides the function log() here; the list to clear is callLog(). As with recording,
// switching off discards what was logged.
void logGLCalls(bool log) {
    logging = log;
    callLog().clear();
}

// Refers to the live list, which grows with further calls and is emptied by logGLCalls; copy it to
// keep it.
const std::vector<LoggedGLCall>& loggedGLCalls() {
    return callLog();
}

// Returns copies in call order, which outlast a later logGLCalls. The name must match in full,
// "gl" included; functions whose wrappers only count, such as glUniform1i or glScissor, give an
// empty result.
std::vector<LoggedGLCall> loggedGLCallsNamed(const std::string& name) {
    std::vector<LoggedGLCall> named;
    for (const LoggedGLCall& call : callLog()) {
        if (call.name == name) {
            named.push_back(call);
        }
    }
    return named;
}

} // namespace testsupport

using testsupport::glCallCounts;
using testsupport::logCall;

extern "C" {

void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    testsupport::GLCallCounts& counts = glCallCounts();
    ++counts.drawElements;
    counts.lastDrawCount = count;
    // With an element buffer bound, indices is a byte offset into that buffer rather than an
    // address, so it must not be read through. glGetIntegerv has no wrapper here, and so this
    // query leaves no trace in the notes.
    GLint elementBuffer = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    counts.lastDrawFromBuffer = elementBuffer != 0;
    // Read only from the program's own array of 16-bit indices: {4, 5, 6} gives 4. The other cases
    // give 0, which may also be a true first index, so check lastDrawFromBuffer too.
    counts.lastDrawFirstIndex =
        (elementBuffer == 0 && indices != nullptr && type == GL_UNSIGNED_SHORT && count > 0)
            ? *static_cast<const GLushort*>(indices)
            : 0;
    testsupport::record(testsupport::GLCall::DRAW_ELEMENTS, 0);
    // The pointer goes through an integer because it cannot be cast to double directly; a double
    // holds whole numbers exactly up to 2^53.
    logCall("glDrawElements", {double(mode), double(count), double(type), double(reinterpret_cast<uintptr_t>(indices))});
    __real_glDrawElements(mode, count, type, indices);
}

void __wrap_glBindTexture(GLenum target, GLuint texture) {
    // Counts calls, not changes: binding the same texture twice adds two, and binding 0 adds one.
    ++glCallCounts().bindTexture;
    logCall("glBindTexture", {double(target), double(texture)});
    __real_glBindTexture(target, texture);
}

void __wrap_glUseProgram(GLuint program) {
    ++glCallCounts().useProgram;
    logCall("glUseProgram", {double(program)});
    __real_glUseProgram(program);
}

void __wrap_glUniform1i(GLint location, GLint v0) {
    ++glCallCounts().uniform;
    __real_glUniform1i(location, v0);
}

void __wrap_glUniform1f(GLint location, GLfloat v0) {
    ++glCallCounts().uniform;
    logCall("glUniform1f", {double(location), double(v0)});
    __real_glUniform1f(location, v0);
}

void __wrap_glUniform2f(GLint location, GLfloat v0, GLfloat v1) {
    ++glCallCounts().uniform;
    __real_glUniform2f(location, v0, v1);
}

void __wrap_glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3) {
    ++glCallCounts().uniform;
    // One call adds to both counters, so uniform already includes the uniform4f calls.
    ++glCallCounts().uniform4f;
    __real_glUniform4f(location, v0, v1, v2, v3);
}

void __wrap_glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
    ++glCallCounts().uniform;
    // Each matrix has 16 floats, logged in the order they lie in memory, whatever transpose says.
    logCall("glUniformMatrix4fv", {double(location), double(count), double(transpose)}, value, count * 16);
    __real_glUniformMatrix4fv(location, count, transpose, value);
}

void __wrap_glEnable(GLenum cap) {
    testsupport::record(testsupport::GLCall::ENABLE, cap);
    logCall("glEnable", {double(cap)});
    __real_glEnable(cap);
}

void __wrap_glDisable(GLenum cap) {
    testsupport::record(testsupport::GLCall::DISABLE, cap);
    logCall("glDisable", {double(cap)});
    __real_glDisable(cap);
}

void __wrap_glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    ++glCallCounts().scissor;
    __real_glScissor(x, y, width, height);
}

void __wrap_glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    ++glCallCounts().bufferData;
    // The size is logged but neither the data pointer nor the contents.
    logCall("glBufferData", {double(target), double(size), double(usage)});
    __real_glBufferData(target, size, data, usage);
}

void __wrap_glDeleteTextures(GLsizei n, const GLuint* textures) {
    std::vector<GLuint>& deleted = glCallCounts().deletedTextures;
    // Names are added in the order given, with repeats and zeros kept; a null array adds none.
    for (GLsizei index = 0; index < n && textures != nullptr; ++index) {
        deleted.push_back(textures[index]);
    }
    __real_glDeleteTextures(n, textures);
}

// This and the other array forms below are logged but do not add to the uniform counter, unlike
// glUniformMatrix4fv.
void __wrap_glUniform1fv(GLint location, GLsizei count, const GLfloat* value) {
    logCall("glUniform1fv", {double(location), double(count)}, value, count);
    __real_glUniform1fv(location, count, value);
}

void __wrap_glUniform1iv(GLint location, GLsizei count, const GLint* value) {
    logCall("glUniform1iv", {double(location), double(count)}, value, count);
    __real_glUniform1iv(location, count, value);
}

void __wrap_glUniform3fv(GLint location, GLsizei count, const GLfloat* value) {
    // count is in vectors of three, so a count of 2 logs six values.
    logCall("glUniform3fv", {double(location), double(count)}, value, count * 3);
    __real_glUniform3fv(location, count, value);
}

void __wrap_glUniform4fv(GLint location, GLsizei count, const GLfloat* value) {
    logCall("glUniform4fv", {double(location), double(count)}, value, count * 4);
    __real_glUniform4fv(location, count, value);
}

void __wrap_glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    logCall("glViewport", {double(x), double(y), double(width), double(height)});
    __real_glViewport(x, y, width, height);
}

void __wrap_glEnableVertexAttribArray(GLuint index) {
    logCall("glEnableVertexAttribArray", {double(index)});
    __real_glEnableVertexAttribArray(index);
}

void __wrap_glDisableVertexAttribArray(GLuint index) {
    logCall("glDisableVertexAttribArray", {double(index)});
    __real_glDisableVertexAttribArray(index);
}

void __wrap_glActiveTexture(GLenum texture) {
    // Logs the enum, not the unit number: unit 2 is GL_TEXTURE0 + 2, that is 33986.
    logCall("glActiveTexture", {double(texture)});
    __real_glActiveTexture(texture);
}

void __wrap_glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                  const void* pointer) {
    // The last argument is a byte offset when an array buffer is bound, so an offset of 8 logs as
    // 8; otherwise it is an address that differs from run to run.
    logCall("glVertexAttribPointer", {double(index), double(size), double(type), double(normalized), double(stride),
                                      double(reinterpret_cast<uintptr_t>(pointer))});
    __real_glVertexAttribPointer(index, size, type, normalized, stride, pointer);
}

void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    // Goes to the detailed log only: these draws are missing from the drawElements counter and
    // from the recorded sequence.
    logCall("glDrawArrays", {double(mode), double(first), double(count)});
    __real_glDrawArrays(mode, first, count);
}

void __wrap_glDeleteShader(GLuint shader) {
    logCall("glDeleteShader", {double(shader)});
    __real_glDeleteShader(shader);
}

void __wrap_glVertexAttrib4fv(GLuint index, const GLfloat* v) {
    logCall("glVertexAttrib4fv", {double(index)}, v, 4);
    __real_glVertexAttrib4fv(index, v);
}

void __wrap_glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels) {
    // Logged before the read takes place, and without the pixels pointer, so the log tells the
    // area asked for but not what came back.
    logCall("glReadPixels", {double(x), double(y), double(width), double(height), double(format), double(type)});
    __real_glReadPixels(x, y, width, height, format, type, pixels);
}

void __wrap_glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                         GLint border, GLenum format, GLenum type, const void* pixels) {
    // The pixels pointer is left out, so an upload and a bare allocation with null pixels look the
    // same in the log.
    logCall("glTexImage2D", {double(target), double(level), double(internalformat), double(width), double(height),
                             double(border), double(format), double(type)});
    __real_glTexImage2D(target, level, internalformat, width, height, border, format, type, pixels);
}

void __wrap_glClear(GLbitfield mask) {
    // The bits are logged as one number: colour and depth together, 0x4000 and 0x100, give 16640.
    // Convert back to an integer to test a single bit.
    logCall("glClear", {double(mask)});
    __real_glClear(mask);
}

void __wrap_glBlendFunc(GLenum sfactor, GLenum dfactor) {
    logCall("glBlendFunc", {double(sfactor), double(dfactor)});
    __real_glBlendFunc(sfactor, dfactor);
}

void __wrap_glCopyTexImage2D(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,
                             GLsizei height, GLint border) {
    logCall("glCopyTexImage2D", {double(target), double(level), double(internalformat), double(x), double(y),
                                 double(width), double(height), double(border)});
    __real_glCopyTexImage2D(target, level, internalformat, x, y, width, height, border);
}

void __wrap_glGenerateMipmap(GLenum target) {
    logCall("glGenerateMipmap", {double(target)});
    __real_glGenerateMipmap(target);
}

} // extern "C"
