/*
 * Answers from the application's GL context, looked up anew on each call and never kept, with a
 * fallback when the application or its context is absent.
 */
#include "com/tessarine/core/graphics/DefaultFramebuffer.h"

#include <memory>

#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/GLContext.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

std::shared_ptr<util::GLContext> applicationGLContext() {
    const framework::SPApplication application = framework::Application::getInstance();
    return application ? application->getGLContext() : nullptr;
}

} // namespace

int32 DefaultFramebuffer::resolve(int32 framebuffer) {
    // Only -1 asks for the default; 0 and every other number pass through unchanged, without a
    // look at the application.
    if (framebuffer != -1) {
        return framebuffer;
    }
    const std::shared_ptr<util::GLContext> glContext = applicationGLContext();
    return glContext ? static_cast<int32>(glContext->getDefaultFramebuffer()) : 0;
}

void DefaultFramebuffer::backingSize(uint32 fallbackWidth, uint32 fallbackHeight, uint32& width, uint32& height) {
    // One pointer serves both sides, so width and height come from the same context or are both
    // the fallback.
    const std::shared_ptr<util::GLContext> glContext = applicationGLContext();
    width = glContext ? glContext->getBackingWidth() : fallbackWidth;
    height = glContext ? glContext->getBackingHeight() : fallbackHeight;
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
