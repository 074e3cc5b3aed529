#ifndef COM_TESSARINE_CORE_UTIL_GLCONTEXT_H
#define COM_TESSARINE_CORE_UTIL_GLCONTEXT_H

#include <memory>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

class GLContext;
typedef std::shared_ptr<GLContext> SPGLContext;

/*!
 @class GLContext
 The OpenGL ES surface the application draws into, and the frame loop that
 drives it. Main thread only. The application has one only when it renders
 through OpenGL.
*/
class GLContext {
public:
    virtual ~GLContext();

    /*! Shows the frame just drawn into the default framebuffer; the frame tick calls it once per frame. */
    virtual void present() = 0;

    /*! The width in pixels of the drawable behind the default framebuffer; 0 when there is none. */
    virtual uint32 getBackingWidth() = 0;

    /*! The height in pixels of the drawable behind the default framebuffer; 0 when there is none. */
    virtual uint32 getBackingHeight() = 0;

    /*! The view's factor from points to pixels. */
    virtual float32 getContentScaleFactor() = 0;

    /*! The GL name of the framebuffer that present shows. */
    virtual uint32 getDefaultFramebuffer() = 0;

    /*!
     True while this context's GL objects may be used: the context exists and
     is current on the calling thread. GL names made in it mean nothing (or
     another object) anywhere else.
    */
    virtual bool isCurrent() = 0;

    /*! Halts the frame loop: no frames are ticked or presented until start. */
    virtual void stop() = 0;

    /*! Restarts the frame loop. */
    virtual void start() = 0;

    /*! True when the context runs OpenGL ES 2.0, false for OpenGL ES 1.1. */
    virtual bool isOpenGLES2() = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
