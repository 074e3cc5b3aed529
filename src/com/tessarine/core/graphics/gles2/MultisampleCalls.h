#ifndef COM_TESSARINE_CORE_GRAPHICS_GLES2_MULTISAMPLECALLS_H
#define COM_TESSARINE_CORE_GRAPHICS_GLES2_MULTISAMPLECALLS_H

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles2 {

/*!
 @class MultisampleCalls
 The GL calls that make a multisampled renderbuffer and resolve it into a
 single-sampled framebuffer. A context of OpenGL ES 3.0 or later has them in
 its core (storage and a resolving blit); an OpenGL ES 2.0 one may have them
 through the APPLE multisample extension; otherwise there are none and render
 targets stay single-sampled. Looked up for the GL context current when made.
*/
class MultisampleCalls {
public:
    /*! How a context of that GL_VERSION text and extension string multisamples. */
    enum class Kind { NONE, APPLE_EXTENSION, OPENGL_ES_3 };

    MultisampleCalls();

    static Kind kindFor(const char* version, const char* extensions);

    /*! The major version in an OpenGL ES GL_VERSION text ("OpenGL ES 3.2 Mesa", "OpenGL ES-CM 1.1"); 0 when not one. */
    static int32 openGLESMajorVersion(const char* version);

    bool isAvailable() const { return storage != nullptr && (blit != nullptr || appleResolve != nullptr); }

    /*! Multisampled storage for the bound renderbuffer. */
    void renderbufferStorage(int32 samples, uint32 format, int32 width, int32 height) const;

    /*!
     Averages the samples of the multisampled framebuffer's colour into the
     single-sampled one, both width × height; leaves them bound for reading and
     drawing.
    */
    void resolve(uint32 multisampled, uint32 singleSampled, int32 width, int32 height) const;

private:
    typedef void (*StorageFunction)(uint32, int32, uint32, int32, int32);
    typedef void (*AppleResolveFunction)();
    typedef void (*BlitFunction)(int32, int32, int32, int32, int32, int32, int32, int32, uint32, uint32);

    StorageFunction storage;
    AppleResolveFunction appleResolve;
    BlitFunction blit;
};

} // namespace gles2
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
