#ifndef IOS_COM_TESSARINE_CORE_UTIL_IOSGLCONTEXT_H
#define IOS_COM_TESSARINE_CORE_UTIL_IOSGLCONTEXT_H

#include "com/tessarine/core/util/GLContext.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {
class QPLXGLRenderer;
} // namespace framework

namespace util {

/*!
 @class IOSGLContext
 The GL context as the portable code sees it: it forwards to the GL view's
 renderer (not owned; the view owns it) and to the root view controller's
 display link. Without a renderer the sizes are 0 and present does nothing.
*/
class IOSGLContext : public ::com::tessarine::core::Object, public ::com::tessarine::core::util::GLContext {
    QPLX_CLASS_OBJECT
public:
    IOSGLContext();
    ~IOSGLContext() override;

    /*! The renderer to forward to; empty for none. Whoever owns it clears it here before it goes. */
    void setRenderer(framework::QPLXGLRenderer* renderer);
    framework::QPLXGLRenderer* getRenderer() const;

    void present() override;
    uint32 getBackingWidth() override;
    uint32 getBackingHeight() override;
    /*! The root view's content scale factor. */
    float32 getContentScaleFactor() override;
    uint32 getDefaultFramebuffer() override;
    /*! True while a renderer is set and its surface's context is current. */
    bool isCurrent() override;
    /*! The root view controller's display link. */
    void stop() override;
    void start() override;
    bool isOpenGLES2() override;

private:
    framework::QPLXGLRenderer* renderer;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
