#include "ios/com/tessarine/core/framework/QPLXGLRenderer.h"

#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "platform/GLSurface.h"
#include "platform/GtkDialogs.h"
#include "platform/GtkWebPage.h"
#include "platform/HeadlessGLSurface.h"
#include "platform/WindowGLSurface.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

QPLXGLRenderer::QPLXGLRenderer(std::unique_ptr<platform::GLSurface> surface) : surface(std::move(surface)) {
    // Dialogs belong to the game's window: they stay above it and take the keyboard from it.
    platform::GtkDialogs::setOwnerWindow(this->surface->getX11Window());
}

QPLXGLRenderer::~QPLXGLRenderer() {
    if (platform::GtkDialogs::getOwnerWindow() == surface->getX11Window()) {
        platform::GtkDialogs::setOwnerWindow(0);
    }
}

std::unique_ptr<platform::GLSurface> QPLXGLRenderer::createSurface(const SurfaceRequest& request, bool openGLES2) {
    std::string error;
    std::unique_ptr<platform::GLSurface> made;
    if (request.headless) {
        made = platform::HeadlessGLSurface::create(request.width, request.height, !openGLES2, error);
    } else {
        std::unique_ptr<platform::WindowGLSurface> window =
            platform::WindowGLSurface::create(request.title, request.width, request.height, !openGLES2, error);
        if (window) {
            if (!window->getGLProblem().empty()) {
                QPLX_LOG_ERROR("%s", window->getGLProblem());
            }
            QPLX_LOG_INFO("The window shows its frames through %s", window->getGLInterfaceName());
        }
        made = std::move(window);
    }
    if (!made) {
        QPLX_LOG_WARNING("No OpenGL ES %s surface: %s", openGLES2 ? "2.0" : "1.1", error);
        return nullptr;
    }
    if (made->isOpenGLES2() != openGLES2) {
        // The surface fell back to the other API version: that is the other renderer's to take.
        return nullptr;
    }
    return made;
}

void QPLXGLRenderer::checkSetUp() const {
    const uint32 error = surface->takeError();
    if (error == 0) {
        return;
    }
    QPLX_LOG_ERROR("OpenGL error 0x%04X", error);
    throw ::com::tessarine::core::IllegalStateException("OpenGL error '" + std::to_string(error) + "'");
}

bool QPLXGLRenderer::resizeFromLayer() {
    uint32 framebufferStatus = 0;
    std::string error;
    if (surface->resize(framebufferStatus, error)) {
        return true;
    }
    if (framebufferStatus != 0) {
        QPLX_LOG_ERROR("Failed to make complete framebuffer object %x", framebufferStatus);
    } else {
        // No storage at the new size; the view tries once more later, so this is a warning, not yet a failure.
        QPLX_LOG_WARNING("%s", error);
    }
    return false;
}

void QPLXGLRenderer::render() {
    // Web views' pages lie over the game: their latest pictures go with the frame.
    std::vector<platform::GLSurface::Overlay> pages;
    if (platform::GtkWebPage::takeShownPictures(pages)) {
        surface->setOverlays(pages);
    }
    surface->present();
}

::com::tessarine::core::Dimension2D QPLXGLRenderer::backingSize() const {
    return ::com::tessarine::core::Dimension2D(static_cast<float32>(surface->getBackingWidth()),
                                               static_cast<float32>(surface->getBackingHeight()));
}

uint32 QPLXGLRenderer::defaultFrameBuffer() const {
    return surface->getDefaultFramebuffer();
}

bool QPLXGLRenderer::isOpenGLES2() const {
    return surface->isOpenGLES2();
}

platform::GLSurface& QPLXGLRenderer::getSurface() const {
    return *surface;
}

std::string QPLXGLRenderer::description() const {
    return "<" + className() + " = | size = " + std::to_string(surface->getBackingWidth()) + "x" +
           std::to_string(surface->getBackingHeight()) + ">";
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
