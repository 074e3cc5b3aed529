#ifndef TESTS_SUPPORT_GLCALLCOUNTER_H
#define TESTS_SUPPORT_GLCALLCOUNTER_H

#include <GLES2/gl2.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

/*!
 Counts of the GL calls made since the last resetGLCallCounts, by the whole
 program. The calls reach GL through the linker's --wrap (pevrixjs_count_gl_calls
 in CMake): the graphics code knows nothing of this.
*/
struct GLCallCounts {
    uint64_t drawElements = 0;
    uint64_t bindTexture = 0;
    uint64_t useProgram = 0;
    uint64_t uniform = 0;
    uint64_t uniform4f = 0;
    uint64_t scissor = 0;
    uint64_t bufferData = 0;
    /*! Whether the last glDrawElements read its indices from a buffer object rather than client memory. */
    bool lastDrawFromBuffer = false;
    /*! The index count and the first index of the last glDrawElements from client memory (0 from a buffer). */
    GLsizei lastDrawCount = 0;
    GLushort lastDrawFirstIndex = 0;
    /*! The texture names given to glDeleteTextures, in call order. */
    std::vector<GLuint> deletedTextures;
};

/*! One call of the order log: glEnable, glDisable (with the capability) or glDrawElements. */
struct GLCall {
    enum Kind { ENABLE, DISABLE, DRAW_ELEMENTS } kind;
    GLenum capability;
};

GLCallCounts& glCallCounts();
void resetGLCallCounts();

/*! Starts (emptying it) or stops the log of glEnable, glDisable and glDrawElements in call order. */
void recordGLCalls(bool record);
const std::vector<GLCall>& recordedGLCalls();

/*!
 One logged call of the WebGL-facing entry points: its name, its number
 arguments in order, and for the calls that take a list, the list's address
 and the values GL was given (count × item size of them).
*/
struct LoggedGLCall {
    std::string name;
    std::vector<double> args;
    const void* data = nullptr;
    std::vector<double> values;
};

/*! Starts (emptying it) or stops the log of LoggedGLCall. */
void logGLCalls(bool log);
const std::vector<LoggedGLCall>& loggedGLCalls();
/*! The logged calls of name, in call order. */
std::vector<LoggedGLCall> loggedGLCallsNamed(const std::string& name);

} // namespace testsupport

#endif
