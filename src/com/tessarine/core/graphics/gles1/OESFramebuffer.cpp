/*
 * Finds the framebuffer-object functions at run time and keeps them as function pointers in one
 * static object. Callers go through get(), which loads on the first call and again on later calls
 * until both names probed by load() are found. Each required pointer ends up with the driver's
 * function or a stub, so callers use it without a test, while the multisample and discard pointers
 * may be null and have to be tested.
 */
#include "com/tessarine/core/graphics/gles1/OESFramebuffer.h"

#include "com/tessarine/core/Logger.h"
#include "platform/GLProcAddress.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles1 {

namespace {

template <typename Function> void lookUp(Function& function, const char* name) {
    function = reinterpret_cast<Function>(platform::getGLProcAddress(name));
}

// Stands in for a missing entry point, so that a driver without framebuffer objects draws nothing instead of
// crashing; get() has said why.
template <typename Function, typename Stub> void lookUp(Function& function, const char* name, Stub stub) {
    lookUp(function, name);
    if (function == nullptr) {
        function = stub;
    }
}

} // namespace

const OESFramebuffer& OESFramebuffer::get() {
    static OESFramebuffer functions;
    static bool reported = false;
    // The object is refilled in place, so a reference taken earlier also sees functions found
    // later.
    if (!functions.complete) {
        functions.load();
        if (!functions.complete && !reported) {
            reported = true;
            QPLX_LOG_ERROR("The OpenGL ES 1.1 driver offers no framebuffer objects (GL_OES_framebuffer_object).");
        }
    }
    return functions;
}

bool OESFramebuffer::isComplete() const {
    return complete;
}

void OESFramebuffer::load() {
    complete = platform::getGLProcAddress("glGenFramebuffersOES") != nullptr &&
               platform::getGLProcAddress("glCheckFramebufferStatusOES") != nullptr;
    // The stub writes 0 so that callers never read an uninitialised name; 0 is no object to GL,
    // and the context's cleanup skips it.
    lookUp(genFramebuffers, "glGenFramebuffersOES", [](GLsizei count, GLuint* names) {
        for (GLsizei i = 0; i < count; ++i) {
            names[i] = 0;
        }
    });
    lookUp(deleteFramebuffers, "glDeleteFramebuffersOES", [](GLsizei, const GLuint*) {});
    lookUp(bindFramebuffer, "glBindFramebufferOES", [](GLenum, GLuint) {});
    lookUp(framebufferTexture2D, "glFramebufferTexture2DOES", [](GLenum, GLenum, GLenum, GLuint, GLint) {});
    lookUp(genRenderbuffers, "glGenRenderbuffersOES", [](GLsizei count, GLuint* names) {
        for (GLsizei i = 0; i < count; ++i) {
            names[i] = 0;
        }
    });
    lookUp(deleteRenderbuffers, "glDeleteRenderbuffersOES", [](GLsizei, const GLuint*) {});
    lookUp(bindRenderbuffer, "glBindRenderbufferOES", [](GLenum, GLuint) {});
    lookUp(renderbufferStorage, "glRenderbufferStorageOES", [](GLenum, GLenum, GLsizei, GLsizei) {});
    lookUp(framebufferRenderbuffer, "glFramebufferRenderbufferOES", [](GLenum, GLenum, GLenum, GLuint) {});
    // 0 differs from GL_FRAMEBUFFER_COMPLETE_OES, so a completeness check fails instead of
    // passing.
    lookUp(checkFramebufferStatus, "glCheckFramebufferStatusOES", [](GLenum) -> GLenum { return 0; });
    lookUp(renderbufferStorageMultisample, "glRenderbufferStorageMultisampleAPPLE");
    lookUp(resolveMultisampleFramebuffer, "glResolveMultisampleFramebufferAPPLE");
    lookUp(discardFramebuffer, "glDiscardFramebufferEXT");
}

} // namespace gles1
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
