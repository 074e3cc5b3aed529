/*
 * Chooses how the current GL context can multisample and holds the entry points for doing so. The
 * constructor reads the version and extension strings, has them sorted into a kind, and looks up
 * the core pair or the APPLE pair. Pointers of a route not chosen stay null, and the later calls
 * pick their route by testing for null, so the object must be made with its context current.
 */
#include "com/tessarine/core/graphics/gles2/MultisampleCalls.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "platform/GLProcAddress.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles2 {

namespace {

// OpenGL ES 3.0 gave the APPLE extension's read and draw framebuffer targets the same values.
const GLenum READ_FRAMEBUFFER = GL_READ_FRAMEBUFFER_APPLE;
const GLenum DRAW_FRAMEBUFFER = GL_DRAW_FRAMEBUFFER_APPLE;

template <typename Function> Function lookUp(const char* name) {
    return reinterpret_cast<Function>(platform::getGLProcAddress(name));
}

} // namespace

MultisampleCalls::MultisampleCalls() : storage(nullptr), appleResolve(nullptr), blit(nullptr) {
    const Kind kind = kindFor(reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                              reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    if (kind == Kind::OPENGL_ES_3) {
        storage = lookUp<StorageFunction>("glRenderbufferStorageMultisample");
        blit = lookUp<BlitFunction>("glBlitFramebuffer");
    } else if (kind == Kind::APPLE_EXTENSION) {
        storage = lookUp<StorageFunction>("glRenderbufferStorageMultisampleAPPLE");
        appleResolve = lookUp<AppleResolveFunction>("glResolveMultisampleFramebufferAPPLE");
    }
}

MultisampleCalls::Kind MultisampleCalls::kindFor(const char* version, const char* extensions) {
    // The version is tested first, so an ES 3 context that also lists the APPLE extension still
    // gets the core calls.
    if (openGLESMajorVersion(version) >= 3) {
        return Kind::OPENGL_ES_3;
    }
    if (extensions != nullptr && std::strstr(extensions, "GL_APPLE_framebuffer_multisample") != nullptr) {
        return Kind::APPLE_EXTENSION;
    }
    return Kind::NONE;
}

int32 MultisampleCalls::openGLESMajorVersion(const char* version) {
    const char* const prefixes[3] = {"OpenGL ES-CM ", "OpenGL ES-CL ", "OpenGL ES "};
    if (version == nullptr) {
        return 0;
    }
    for (const char* prefix : prefixes) {
        const std::size_t length = std::strlen(prefix);
        if (std::strncmp(version, prefix, length) != 0) {
            continue;
        }
        int32 major = 0;
        const char* digit = version + length;
        // The bound on major ends the loop after at most four digits, so a long run of digits
        // cannot overflow.
        for (; *digit >= '0' && *digit <= '9' && major < 1000; ++digit) {
            major = major * 10 + (*digit - '0');
        }
        // Only digits ended by a dot count: "OpenGL ES 3.2 Mesa" gives 3, while "OpenGL ES 3"
        // gives 0.
        return *digit == '.' ? major : 0;
    }
    return 0;
}

void MultisampleCalls::renderbufferStorage(int32 samples, uint32 format, int32 width, int32 height) const {
    if (storage != nullptr) {
        storage(GL_RENDERBUFFER, samples, format, width, height);
    }
}

void MultisampleCalls::resolve(uint32 multisampled, uint32 singleSampled, int32 width, int32 height) const {
    glBindFramebuffer(READ_FRAMEBUFFER, multisampled);
    glBindFramebuffer(DRAW_FRAMEBUFFER, singleSampled);
    if (blit != nullptr) {
        // A blit heeds the scissor test, which a resolve of the whole target must not.
        const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        if (scissored) {
            glDisable(GL_SCISSOR_TEST);
        }
        // Source and destination rectangles are the same because GL ES 3 rejects a multisampled
        // blit that scales or shifts.
        blit(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (scissored) {
            glEnable(GL_SCISSOR_TEST);
        }
    } else if (appleResolve != nullptr) {
        // This call takes no arguments: it works on the two framebuffers bound above, and width
        // and height play no part.
        appleResolve();
    }
}

} // namespace gles2
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
