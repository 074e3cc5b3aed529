#ifndef IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXGLRENDERER_H
#define IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXGLRENDERER_H

#include <memory>
#include <string>

#include "com/tessarine/core/Dimension2D.h"
#include "com/tessarine/core/Types.h"

namespace platform {
class GLSurface;
} // namespace platform

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class QPLXGLRenderer
 The OpenGL ES context and the framebuffer the whole system draws into. Its
 two kinds, QPLXGLRendererGLES2 and QPLXGLRendererGLES1, differ in the API
 version of their context. On Linux the context and the default framebuffer
 (always a framebuffer object, never 0) come from a platform GL surface: a
 window when there is a display, or a surface with no display at all.
*/
class QPLXGLRenderer {
public:
    /*! Where and how the surface is made. */
    struct SurfaceRequest {
        bool headless = true;
        std::string title;
        uint32 width = 0;
        uint32 height = 0;
    };

    virtual ~QPLXGLRenderer();

    /*!
     Fits the default framebuffer to the drawable; false when it cannot be
     made complete at the new size (an incomplete framebuffer is logged).
    */
    bool resizeFromLayer();
    /*! Shows the frame drawn into the default framebuffer, with the shown web pages over it. */
    void render();

    /*! The drawable's size in pixels. */
    ::com::tessarine::core::Dimension2D backingSize() const;
    uint32 defaultFrameBuffer() const;
    bool isOpenGLES2() const;
    platform::GLSurface& getSurface() const;

    /*! "<class = | size = WxH>". */
    std::string description() const;

protected:
    /*! Takes the surface; the surface's context is current. */
    explicit QPLXGLRenderer(std::unique_ptr<platform::GLSurface> surface);

    /*! A new surface for request with a context of the given kind, or nothing (the reason logged). */
    static std::unique_ptr<platform::GLSurface> createSurface(const SurfaceRequest& request, bool openGLES2);

    /*!
     A set-up that left an OpenGL error behind gives a renderer nobody can
     trust: the error is logged and thrown as IllegalStateException. Nothing
     happens when there is none.
    */
    void checkSetUp() const;

    virtual std::string className() const = 0;

private:
    std::unique_ptr<platform::GLSurface> surface;
};

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
