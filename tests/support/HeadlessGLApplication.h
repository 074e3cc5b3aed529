#ifndef TESTS_SUPPORT_HEADLESSGLAPPLICATION_H
#define TESTS_SUPPORT_HEADLESSGLAPPLICATION_H

#include <gtest/gtest.h>

#include <memory>

#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/graphics/Gradient.h"
#include "ios/com/tessarine/core/framework/QPLXGLRenderer.h"
#include "ios/com/tessarine/core/framework/QPLXGLRendererGLES1.h"
#include "ios/com/tessarine/core/framework/QPLXGLRendererGLES2.h"
#include "ios/com/tessarine/core/util/IOSFontManager.h"
#include "ios/com/tessarine/core/util/IOSGLContext.h"
#include "platform/GLSurface.h"
#include "platform/MainLoop.h"
#include "support/TestApplication.h"
#include "support/TestFonts.h"

namespace testsupport {

/*!
 The application that graphics tests run in: TestApplication's platform
 layer (the real scheduler among it) with the real GL context and font
 manager. The fonts are the tests' (TestFonts.h).
*/
class GraphicsTestApplication : public TestApplication {
public:
    void createPlatformLayer() override {
        TestApplication::createPlatformLayer();
        glContext = std::make_shared<ios::com::tessarine::core::util::IOSGLContext>();
        fontManager = std::make_shared<ios::com::tessarine::core::util::IOSFontManager>();
    }

    using Application::fontManager;
    using Application::glContext;
    using Application::webUtils;
    using Application::xmlHttpRequest;
};

/*!
 Publishes a GraphicsTestApplication whose GL context draws through a
 headless renderer of width × height pixels (OpenGL ES 2.0, or 1.1 when
 asked), current on the calling thread, for the life of the object. Check
 ready() first: without a renderer there is nothing to test.
*/
class HeadlessGLApplication {
public:
    explicit HeadlessGLApplication(bool openGLES2 = true, uint32 width = 256, uint32 height = 256)
        : application((useTestFonts(), std::make_shared<GraphicsTestApplication>())) {
        ios::com::tessarine::core::framework::QPLXGLRenderer::SurfaceRequest request;
        request.headless = true;
        request.width = width;
        request.height = height;
        renderer = openGLES2 ? ios::com::tessarine::core::framework::QPLXGLRendererGLES2::create(request)
                             : ios::com::tessarine::core::framework::QPLXGLRendererGLES1::create(request);
        com::tessarine::core::framework::Application::setInstance(application);
        application->createPlatformLayer();
        if (renderer) {
            glContext().setRenderer(renderer.get());
        }
    }

    ~HeadlessGLApplication() {
        // Cached gradient textures name GL objects of this renderer's context: the next test's context would read
        // other textures (or none) under those names. The application clears them likewise when it ends.
        com::tessarine::core::graphics::Gradient::clearTextureCache();
        glContext().setRenderer(nullptr);
        com::tessarine::core::framework::Application::setInstance(nullptr);
        // Whatever the test left on the main loop must not reach the next test.
        platform::MainLoop::getMain().runUntilIdle();
        application.reset();
        renderer.reset();
    }

    HeadlessGLApplication(const HeadlessGLApplication&) = delete;
    HeadlessGLApplication& operator=(const HeadlessGLApplication&) = delete;

    bool ready() const { return renderer != nullptr; }

    ios::com::tessarine::core::util::IOSGLContext& glContext() const {
        return static_cast<ios::com::tessarine::core::util::IOSGLContext&>(*application->glContext);
    }

    /*! The renderer's surface, for reading what was drawn. */
    platform::GLSurface& surface() const { return renderer->getSurface(); }

    GraphicsTestApplication& operator*() const { return *application; }
    GraphicsTestApplication* operator->() const { return application.get(); }

private:
    std::shared_ptr<GraphicsTestApplication> application;
    std::unique_ptr<ios::com::tessarine::core::framework::QPLXGLRenderer> renderer;
};

} // namespace testsupport

#endif
