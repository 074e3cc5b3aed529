#ifndef COM_TESSARINE_CORE_GRAPHICS_GLES1_OESFRAMEBUFFER_H
#define COM_TESSARINE_CORE_GRAPHICS_GLES1_OESFRAMEBUFFER_H

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles1 {

/*!
 @class OESFramebuffer
 The framebuffer-object entry points of OpenGL ES 1.1 (GL_OES_framebuffer_object,
 the APPLE multisample pair and glDiscardFramebufferEXT). The 1.1 library
 exports only the core entry points, so these are looked up through the
 platform (platform::getGLProcAddress). A framebuffer-object call the driver
 lacks does nothing (an ERROR line says so once); the optional multisample
 and discard calls are null where missing.
*/
class OESFramebuffer {
public:
    /*!
     The entry points, looked up on first use with a GL context current; looked
     up again while the framebuffer calls are still missing.
    */
    static const OESFramebuffer& get();

    PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC framebufferTexture2D = nullptr;
    PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC renderbufferStorageMultisample = nullptr;
    PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC resolveMultisampleFramebuffer = nullptr;
    PFNGLDISCARDFRAMEBUFFEREXTPROC discardFramebuffer = nullptr;

    /*! Whether the framebuffer-object calls were found. */
    bool isComplete() const;

private:
    void load();

    bool complete = false;
};

} // namespace gles1
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
