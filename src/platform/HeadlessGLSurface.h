#ifndef PLATFORM_HEADLESSGLSURFACE_H
#define PLATFORM_HEADLESSGLSURFACE_H

#include <memory>
#include <string>

#include "platform/GLFramebuffer.h"
#include "platform/GLSurface.h"

namespace platform {

/*!
 @class HeadlessGLSurface
 A GL surface with no display: an EGL context on Mesa's surfaceless platform
 (a plain default display needs a running X server) drawing into its default
 framebuffer object of a fixed size. present flushes the frame's commands
 and waits until the frame before it is drawn, so that the driver holds at
 most one frame in drawing while the next is made; the frames are seen
 through readPixels.
*/
class HeadlessGLSurface : public GLSurface {
public:
    /*!
     Makes a surface of width by height pixels with an OpenGL ES 2.0 context,
     or 1.1 when 2.0 cannot start or openGLES1 asks for it, and makes it
     current. Answers nothing, with the reason in error, when no context or
     framebuffer can be had.
    */
    static std::unique_ptr<HeadlessGLSurface> create(uint32 width, uint32 height, bool openGLES1, std::string& error);

    /*! Releases the framebuffer and the context (which stops being current). */
    ~HeadlessGLSurface() override;

    void makeCurrent() override;
    bool isCurrent() const override;
    bool isOpenGLES2() const override;
    uint32 getBackingWidth() const override;
    uint32 getBackingHeight() const override;
    uint32 getDefaultFramebuffer() const override;
    bool resize(uint32& framebufferStatus, std::string& error) override;
    void present() override;
    std::vector<uint8> readPixels() override;

private:
    HeadlessGLSurface();

    // Makes a context of the major version; answers false with the reason in error.
    bool createContext(int majorVersion, std::string& error);

    void* display;
    void* context;
    bool openGLES2;
    GLFramebuffer framebuffer;
    void* lastFrameFence; // after the frame last presented; null before one, or without the display's fences
};

} // namespace platform

#endif
