/*
 * Answers the portable code's GL questions from two separate sources. Size, framebuffer, version
 * and currency queries, and present, go through the renderer pointer last given to setRenderer.
 * The scale factor, stop and start instead fetch the application's view or view controller anew on
 * each call, so they work with no renderer set.
 */
#include "ios/com/tessarine/core/util/IOSGLContext.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "ios/com/tessarine/core/QPLXMultiplatformAndObjectiveCUtils.h"
#include "ios/com/tessarine/core/framework/QPLXGLRenderer.h"
#include "ios/com/tessarine/core/framework/QPLXGLUIView.h"
#include "ios/com/tessarine/core/framework/QPLXUIViewController.h"
#include "platform/GLSurface.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::util::IOSGLContext)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace util {

IOSGLContext::IOSGLContext() : renderer(nullptr) {
}

IOSGLContext::~IOSGLContext() = default;

void IOSGLContext::setRenderer(framework::QPLXGLRenderer* renderer) {
    this->renderer = renderer;
}

framework::QPLXGLRenderer* IOSGLContext::getRenderer() const {
    return renderer;
}

void IOSGLContext::present() {
    if (renderer != nullptr) {
        renderer->render();
    }
}

// A width of 0 also stands for having no renderer, so a caller that divides by it must check
// first.
uint32 IOSGLContext::getBackingWidth() {
    return renderer != nullptr ? static_cast<uint32>(renderer->backingSize().width) : 0;
}

uint32 IOSGLContext::getBackingHeight() {
    return renderer != nullptr ? static_cast<uint32>(renderer->backingSize().height) : 0;
}

float32 IOSGLContext::getContentScaleFactor() {
    // With no view the scale is 1, which leaves sizes multiplied by it unchanged.
    const auto view = QPLXMultiplatformAndObjectiveCUtils::getApplicationView();
    return view ? view->getContentScaleFactor() : 1.0f;
}

// In OpenGL 0 also names the default framebuffer, so the result alone does not show that a
// renderer is missing.
uint32 IOSGLContext::getDefaultFramebuffer() {
    return renderer != nullptr ? renderer->defaultFrameBuffer() : 0;
}

bool IOSGLContext::isCurrent() {
    return renderer != nullptr && renderer->getSurface().isCurrent();
}

void IOSGLContext::stop() {
    // With no controller the request is dropped, not remembered for one that appears later.
    if (const auto controller = QPLXMultiplatformAndObjectiveCUtils::getApplicationViewController()) {
        controller->stop();
    }
}

void IOSGLContext::start() {
    if (const auto controller = QPLXMultiplatformAndObjectiveCUtils::getApplicationViewController()) {
        controller->start();
    }
}

bool IOSGLContext::isOpenGLES2() {
    return renderer != nullptr && renderer->isOpenGLES2();
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
