#ifndef IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXGLRENDERERGLES1_H
#define IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXGLRENDERERGLES1_H

#include "ios/com/tessarine/core/framework/QPLXGLRenderer.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class QPLXGLRendererGLES1
 The renderer with an OpenGL ES 1.1 context.
*/
class QPLXGLRendererGLES1 : public QPLXGLRenderer {
public:
    /*!
     A renderer on a new surface, or nothing when no OpenGL ES 1.1 surface can
     be had. A set-up that leaves an OpenGL error throws IllegalStateException.
    */
    static std::unique_ptr<QPLXGLRenderer> create(const SurfaceRequest& request);

protected:
    std::string className() const override;

private:
    explicit QPLXGLRendererGLES1(std::unique_ptr<platform::GLSurface> surface);
};

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
