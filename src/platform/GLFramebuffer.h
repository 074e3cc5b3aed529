#ifndef PLATFORM_GLFRAMEBUFFER_H
#define PLATFORM_GLFRAMEBUFFER_H

#include <memory>
#include <string>
#include <vector>

#include "platform/GLProcAddress.h"
#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class GLFramebuffer
 The framebuffer object that the GL surfaces hand out as the default
 framebuffer: an RGBA8 colour texture (so that a window can show it with a
 textured quad, which OpenGL ES 1.1 and 2.0 both can draw) and a depth and
 stencil renderbuffer. OpenGL ES 1.1 reaches framebuffer objects through
 OES_framebuffer_object, whose entry points are looked up by name.

 Every call needs the context that created it current, and nothing here runs
 GL calls on destruction: destroy while the context is still current.
*/
class GLFramebuffer {
public:
    /*! Looks up a GL entry point by name (eglGetProcAddress, SDL_GL_GetProcAddress). */
    typedef GLProcAddressLoader ProcAddressLoader;

    GLFramebuffer();
    ~GLFramebuffer();

    GLFramebuffer(const GLFramebuffer&) = delete;
    GLFramebuffer& operator=(const GLFramebuffer&) = delete;

    /*!
     Makes the framebuffer at width by height pixels, cleared to transparent
     black, and leaves it bound with the viewport covering it. Answers false,
     with the reason in error, when that fails (nothing is left behind then).
    */
    bool create(bool openGLES2, ProcAddressLoader loader, uint32 width, uint32 height, std::string& error);

    /*!
     Gives the buffers new storage at width by height, keeping every name and
     every binding of the context. framebufferStatus receives the
     framebuffer's completeness status, or 0 when no storage could be had;
     answers whether the framebuffer is complete at the new size, with the
     reason in error when not.
    */
    bool resize(uint32 width, uint32 height, uint32& framebufferStatus, std::string& error);

    /*! Deletes the GL objects; harmless when there are none. */
    void destroy();

    uint32 getName() const;
    uint32 getColorTexture() const;
    uint32 getWidth() const;
    uint32 getHeight() const;

    /*! The pixels as RGBA rows, the top row first; keeps every binding of the context. */
    std::vector<uint8> readPixels() const;

private:
    struct Functions;

    // Storage for both buffers at the size; answers the framebuffer's completeness (bound at that moment).
    bool allocate(uint32 width, uint32 height, std::string& error);

    std::unique_ptr<Functions> functions; // looked up for the context that created the framebuffer
    bool packedDepthStencil;
    uint32 framebuffer;
    uint32 colorTexture;
    uint32 depthStencilBuffer;
    uint32 width;
    uint32 height;
};

} // namespace platform

#endif
