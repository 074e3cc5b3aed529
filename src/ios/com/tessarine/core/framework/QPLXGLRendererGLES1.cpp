/*
 * Makes the renderer for the context that is not OpenGL ES 2.0; the surface, its ownership and the
 * drawing stay with the base class.
 */
#include "ios/com/tessarine/core/framework/QPLXGLRendererGLES1.h"

#include "platform/GLSurface.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

QPLXGLRendererGLES1::QPLXGLRendererGLES1(std::unique_ptr<platform::GLSurface> surface)
    : QPLXGLRenderer(std::move(surface)) {
}

std::unique_ptr<QPLXGLRenderer> QPLXGLRendererGLES1::create(const SurfaceRequest& request) {
    std::unique_ptr<platform::GLSurface> surface = createSurface(request, false);
    if (!surface) {
        // Also the case when the surface came up with the other API version.
        return nullptr;
    }
    std::unique_ptr<QPLXGLRendererGLES1> renderer(new QPLXGLRendererGLES1(std::move(surface)));
    // When this throws, the unique_ptr deletes the renderer and its surface.
    renderer->checkSetUp();
    return renderer;
}

std::string QPLXGLRendererGLES1::className() const {
    return "QPLXGLRendererGLES1";
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
