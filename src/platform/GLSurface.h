#ifndef PLATFORM_GLSURFACE_H
#define PLATFORM_GLSURFACE_H

#include <string>
#include <vector>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class GLSurface
 An OpenGL ES context and the framebuffer the whole system draws into. There
 are two kinds: HeadlessGLSurface (no display at all) and WindowGLSurface (a
 window on the desktop).

 The default framebuffer is always a framebuffer object of the surface's,
 never the window system's framebuffer 0: graphics code binds
 getDefaultFramebuffer. It has RGBA8 colour and a depth and stencil buffer,
 and keeps its contents from frame to frame. present shows it (in a window)
 and leaves every piece of the context's GL state as it found it, because
 the graphics contexts keep a cache of that state.

 All calls are made on the main thread, where the surface's context stays
 current; a surface is made current when it is created.

 Making a surface also keeps up to 64 MiB of freed heap memory in the
 process instead of giving it back to the system at once: a software GL
 driver frees the memory it sorted a frame's triangles into and takes as
 much again for the next frame, and paying the page faults of fresh memory
 each frame slowed drawing many images a frame by half.
*/
class GLSurface {
public:
    virtual ~GLSurface();

    /*! Makes the surface's context current on the calling thread. */
    virtual void makeCurrent() = 0;

    /*! True while the surface's context is the calling thread's current one. */
    virtual bool isCurrent() const = 0;

    /*! True for an OpenGL ES 2.0 context, false for OpenGL ES 1.1. */
    virtual bool isOpenGLES2() const = 0;

    /*! The default framebuffer's width in pixels. */
    virtual uint32 getBackingWidth() const = 0;

    /*! The default framebuffer's height in pixels. */
    virtual uint32 getBackingHeight() const = 0;

    /*! Pixels per point: screens here are not scaled, so always 1. */
    float32 getContentScaleFactor() const;

    /*! Waits until every GL command given so far has been carried out. */
    void finish();

    /*! Takes the oldest OpenGL error the context has recorded and not yet given out (glGetError); 0 for none. */
    virtual uint32 takeError();

    /*! The name of the framebuffer object that stands for the screen. */
    virtual uint32 getDefaultFramebuffer() const = 0;

    /*!
     Fits the default framebuffer to the drawable's current size (a window's
     size after the user resized it; a headless surface keeps the size it was
     made with). The framebuffer keeps its name; its contents are undefined
     after a change. Answers true with framebufferStatus
     GL_FRAMEBUFFER_COMPLETE when it fits. Answers false when it does not:
     framebufferStatus is then the status of a framebuffer that got its new
     storage but is not complete, or 0 when no storage of the new size could
     be had, and error says why.
    */
    virtual bool resize(uint32& framebufferStatus, std::string& error) = 0;

    /*! Shows the frame drawn into the default framebuffer; GL state is left as it was. */
    virtual void present() = 0;

    /*!
     The default framebuffer's pixels: getBackingHeight rows of
     getBackingWidth RGBA pixels, 4 bytes each, the top row first. GL state is
     left as it was.
    */
    virtual std::vector<uint8> readPixels() = 0;

    /*!
     A picture shown over the frame: height rows of width RGBA pixels, the top
     row first, its top left corner x, y pixels from the drawable's.
    */
    struct Overlay {
        std::vector<uint8> pixels;
        uint32 width = 0;
        uint32 height = 0;
        int32 x = 0;
        int32 y = 0;
    };

    /*!
     The pictures shown over every frame from now on, the last on top, until
     the next call (an empty list shows none). Only a window shows them: the
     default framebuffer and readPixels never hold them. A surface that shows
     nothing ignores them.
    */
    virtual void setOverlays(const std::vector<Overlay>& overlays);

    /*! The X window the surface shows in; 0 for a surface that shows nothing or is on another window system. */
    virtual unsigned long getX11Window() const;

protected:
    /*! Keeps freed heap memory in the process (see above). */
    GLSurface();
};

} // namespace platform

#endif
