#ifndef IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXGLRENDERERGLES2_H
#define IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXGLRENDERERGLES2_H

#include "ios/com/tessarine/core/framework/QPLXGLRenderer.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class QPLXGLRendererGLES2
 The renderer with an OpenGL ES 2.0 context.
*/
class QPLXGLRendererGLES2 : public QPLXGLRenderer {
public:
    /*!
     A renderer on a new surface, or nothing when no OpenGL ES 2.0 surface can
     be had. A set-up that leaves an OpenGL error throws IllegalStateException.
    */
    static std::unique_ptr<QPLXGLRenderer> create(const SurfaceRequest& request);

protected:
    std::string className() const override;

private:
    explicit QPLXGLRendererGLES2(std::unique_ptr<platform::GLSurface> surface);
};

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
