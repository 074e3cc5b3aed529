/*
 * Builds the renderer in two steps: the surface comes first, and its absence ends the attempt with
 * null, which leaves the caller free to try another renderer.
 */
#include "ios/com/tessarine/core/framework/QPLXGLRendererGLES2.h"

#include "platform/GLSurface.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

QPLXGLRendererGLES2::QPLXGLRendererGLES2(std::unique_ptr<platform::GLSurface> surface)
    : QPLXGLRenderer(std::move(surface)) {
}

std::unique_ptr<QPLXGLRenderer> QPLXGLRendererGLES2::create(const SurfaceRequest& request) {
    std::unique_ptr<platform::GLSurface> surface = createSurface(request, true);
    if (!surface) {
        return nullptr;
    }
    // The private constructor rules out std::make_unique; the unique_ptr frees the renderer if
    // checkSetUp() throws.
    std::unique_ptr<QPLXGLRendererGLES2> renderer(new QPLXGLRendererGLES2(std::move(surface)));
    renderer->checkSetUp();
    return renderer;
}

std::string QPLXGLRendererGLES2::className() const {
    return "QPLXGLRendererGLES2";
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
