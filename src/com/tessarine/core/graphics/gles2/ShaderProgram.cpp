/*
 * Builds GL programs and filters the calls made to them, so that GL hears only of changes. The
 * order is initWithString, then link, then addUniform for each uniform, then the setters while the
 * program is current. Each setter compares its bytes with those cached for the slot before it
 * calls GL. Which program is current is remembered once for all objects, so selecting through
 * use() keeps that memory true.
 */
#include "com/tessarine/core/graphics/gles2/ShaderProgram.h"

#include <GLES2/gl2.h>

#include <string>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles2 {

namespace {

const uint32 NO_PROGRAM = 0xFFFFFFFFu;
// Enough for slots 0 to 3; higher slots make addUniform grow the table.
const std::size_t INITIAL_UNIFORM_ENTRIES = 4;

// The program the 2D renderer last passed to glUseProgram. All bits set is never a program name, so the first
// selection always reaches GL.
uint32 currentProgram = NO_PROGRAM;

} // namespace

ShaderProgram::ShaderProgram() : uniforms(INITIAL_UNIFORM_ENTRIES) {}

// Makes no GL call: the GL objects last until deleteProgram is called.
ShaderProgram::~ShaderProgram() = default;

void ShaderProgram::initWithString(const char* vertexSource, const char* fragmentSource) {
    if (vertexSource == nullptr) {
        QPLX_THROW(IllegalArgumentException, "Received a NULL vertexShader");
    }
    if (fragmentSource == nullptr) {
        QPLX_THROW(IllegalArgumentException, "Received a NULL fragmentShader");
    }
    // Linking is a separate step so that the caller can bind attribute locations in between, as GL
    // applies them only at the next link.
    program = glCreateProgram();
    // Both names are cleared first, so that if the vertex shader fails, the clean-up finds no
    // fragment shader to delete.
    vertexShader = 0;
    fragmentShader = 0;
    compileShader(vertexShader, GL_VERTEX_SHADER, vertexSource);
    compileShader(fragmentShader, GL_FRAGMENT_SHADER, fragmentSource);
    checkGLError();
}

// The shader is passed by reference so that its name is already in the member when a failure calls
// deleteProgram.
void ShaderProgram::compileShader(uint32& shader, uint32 type, const char* source) {
    shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) {
        return;
    }
    std::string message = "Error compiling shader: ";
    GLint logLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength >= 1) {
        std::string log(static_cast<std::size_t>(logLength), '\0');
        glGetShaderInfoLog(shader, logLength, nullptr, &log[0]);
        // GL's log length includes the closing NUL; appending through c_str() keeps that byte out
        // of the message.
        message += log.c_str();
    }
    message += " Source: ";
    message += source;
    // The program object and this shader are of no further use; the caller gets nothing to delete.
    deleteProgram();
    QPLX_THROW(IllegalArgumentException, message);
}

void ShaderProgram::link() {
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    glValidateProgram(program);
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        std::string message = "Error linking program: ";
        GLint logLength = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
        if (logLength >= 1) {
            std::string log(static_cast<std::size_t>(logLength), '\0');
            glGetProgramInfoLog(program, logLength, nullptr, &log[0]);
            message += log.c_str();
        }
        deleteProgram();
        QPLX_THROW(IllegalArgumentException, message);
    }
    checkGLError();
}

void ShaderProgram::checkGLError() {
    // GL keeps an error until it is read, so one found here may come from an earlier call
    // elsewhere. The log shows it in hexadecimal and the exception in decimal: 0x0502 appears as
    // 1282.
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        QPLX_LOG_ERROR("OpenGL error 0x%04X", error);
        QPLX_THROW(IllegalStateException, "OpenGL error '" + std::to_string(error) + "'");
    }
}

int32 ShaderProgram::addUniform(const char* name, uint32 slot) {
    if (uniforms.size() <= slot) {
        // Grows one entry beyond what the slot needs: slot 4 in a table of 4 makes it 6, so slot 5
        // then fits. Growing may move the entries, so pointers from uniformAt do not outlast it.
        uniforms.resize(static_cast<std::size_t>(slot) + 2);
    }
    ShaderProgramUniformData& entry = uniforms[slot];
    // Needs a linked program. The location is -1 when the program has no active uniform of that
    // name, and GL silently ignores values sent there.
    entry.location = glGetUniformLocation(program, name);
    entry.clearCachedValue();
    return entry.location;
}

ShaderProgramUniformData* ShaderProgram::uniformAt(uint32 slot) {
    if (slot >= uniforms.size()) {
        QPLX_LOG_ERROR("A shader program has no uniform in slot %u.", slot);
        return nullptr;
    }
    return &uniforms[slot];
}

// Whether the bytes differ from those last sent to the slot; when they do, caches them and hands out the location.
bool ShaderProgram::changes(uint32 slot, const void* bytes, std::size_t size, int32& location) {
    ShaderProgramUniformData* entry = uniformAt(slot);
    if (entry == nullptr || entry->hasCachedValue(bytes, size)) {
        return false;
    }
    // The cache is updated before the setter calls GL, so the caller must have made this program
    // current; otherwise the cache would hold a value GL never received.
    entry->cacheValue(bytes, size);
    location = entry->location;
    return true;
}

void ShaderProgram::setUniform1i(uint32 slot, int32 value) {
    int32 location = 0;
    if (changes(slot, &value, sizeof value, location)) {
        glUniform1i(location, value);
    }
}

void ShaderProgram::setUniform1f(uint32 slot, float32 value) {
    int32 location = 0;
    if (changes(slot, &value, sizeof value, location)) {
        glUniform1f(location, value);
    }
}

void ShaderProgram::setUniform2f(uint32 slot, float32 x, float32 y) {
    const float32 values[2] = {x, y};
    int32 location = 0;
    if (changes(slot, values, sizeof values, location)) {
        glUniform2f(location, x, y);
    }
}

void ShaderProgram::setUniform4f(uint32 slot, float32 x, float32 y, float32 z, float32 w) {
    const float32 values[4] = {x, y, z, w};
    int32 location = 0;
    if (changes(slot, values, sizeof values, location)) {
        glUniform4f(location, x, y, z, w);
    }
}

void ShaderProgram::setUniformMatrix4fv(uint32 slot, const float32* matrices, uint32 count) {
    int32 location = 0;
    // One matrix is 16 floats, 64 bytes. Since the size is compared too, a different count is
    // always sent.
    if (changes(slot, matrices, sizeof(float32) * 16 * count, location)) {
        // The matrices must be column by column, as OpenGL ES 2.0 accepts only GL_FALSE for
        // transposing.
        glUniformMatrix4fv(location, static_cast<GLsizei>(count), GL_FALSE, matrices);
    }
}

void ShaderProgram::deleteProgram() {
    // The shaders go with the program: nothing else uses them, and the renderer builds its programs anew after a
    // reset of the GL state.
    if (vertexShader != 0) {
        // A shader still attached is only marked here; GL frees it once the program is gone.
        glDeleteShader(vertexShader);
        vertexShader = 0;
    }
    if (fragmentShader != 0) {
        glDeleteShader(fragmentShader);
        fragmentShader = 0;
    }
    if (program != 0) {
        // GL keeps a deleted program while it is current: leave it, so that it goes now.
        if (currentProgram == program) {
            glUseProgram(0);
            // GL may give the same name to a later program; were it still remembered, use() would
            // skip selecting that one.
            currentProgram = NO_PROGRAM;
        }
        glDeleteProgram(program);
        program = 0;
    }
}

void ShaderProgram::use(uint32 name) {
    if (currentProgram != name) {
        glUseProgram(name);
        currentProgram = name;
    }
}

void ShaderProgram::reselectCurrent() {
    // Before any selection there is nothing to restore, and the marker value must not reach GL.
    if (currentProgram != NO_PROGRAM) {
        glUseProgram(currentProgram);
    }
}

void ShaderProgram::forgetCurrent() {
    currentProgram = NO_PROGRAM;
}

uint32 ShaderProgram::getCurrent() {
    return currentProgram;
}

} // namespace gles2
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
