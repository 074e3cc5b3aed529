// Captures of a game with a real page (WebKitGTK) shown over it, which needs a display: run under Xvfb, skipped
// without one.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/graphics/ScreenCapture.h"
#include "com/tessarine/core/util/ApplicationViewCapture.h"
#include "ios/com/tessarine/core/gui/IOSGUICreator.h"
#include "ios/com/tessarine/core/gui/IOSWebView.h"
#include "platform/GLibMainContextSource.h"
#include "platform/GtkWebPage.h"
#include "platform/MainLoop.h"
#include "support/FileBytes.h"
#include "support/HeadlessGLApplication.h"
#include "support/LogAssertions.h"
#include "support/RealPages.h"
#include "support/WebViewFixtures.h"

using namespace com::tessarine::core;

namespace {

// WebKit's page process may take many seconds to start on a busy machine; a wait ends as soon as it can.
const int64 TWO_MINUTES = 120000000000LL;

typedef std::vector<uint8> Pixel;

Pixel pixelAt(const SPImage& image, int32 x, int32 y) {
    if (image->getPixels() == nullptr || x >= image->getWidth() || y >= image->getHeight()) {
        return Pixel();
    }
    const uint8* at = image->getPixels() + (static_cast<std::size_t>(y) * image->getWidth() + x) * 4;
    return Pixel(at, at + 4);
}

SPImage capturedLater(const std::function<void(const graphics::CaptureCallback&)>& capture) {
    SPImage received;
    capture([&received](const SPImage& image) { received = image; });
    platform::MainLoop::getMain().runUntilIdle();
    return received ? received : std::make_shared<Image>();
}

// The application of a game in a window of 96 × 64 pixels, on OpenGL ES 2.0, published while it lives: pages are
// shown only over a game in a window.
class WindowedApplication {
public:
    WindowedApplication() : application(std::make_shared<testsupport::GraphicsTestApplication>()) {
        ios::com::tessarine::core::framework::QPLXGLRenderer::SurfaceRequest request;
        request.headless = false;
        request.title = "capture";
        request.width = 96;
        request.height = 64;
        renderer = ios::com::tessarine::core::framework::QPLXGLRendererGLES2::create(request);
        framework::Application::setInstance(application);
        application->createPlatformLayer();
        if (renderer) {
            glContext().setRenderer(renderer.get());
        }
    }

    ~WindowedApplication() {
        glContext().setRenderer(nullptr);
        framework::Application::setInstance(nullptr);
        platform::MainLoop::getMain().runUntilIdle();
        application.reset();
        renderer.reset();
    }

    bool ready() const { return renderer != nullptr; }

    ios::com::tessarine::core::util::IOSGLContext& glContext() const {
        return static_cast<ios::com::tessarine::core::util::IOSGLContext&>(*application->glContext);
    }

private:
    std::shared_ptr<testsupport::GraphicsTestApplication> application;
    std::unique_ptr<ios::com::tessarine::core::framework::QPLXGLRenderer> renderer;
};

class ApplicationViewCaptureOnWebKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        TESTSUPPORT_START_REAL_PAGES_OR_SKIP();
        ASSERT_TRUE(application.ready());
        platform::MainLoop::getMain().addSource(&glibSource);
        sourceAdded = true;
        view = std::dynamic_pointer_cast<ios::com::tessarine::core::gui::IOSWebView>(creator->createWebView());
        view->addWebViewListener(loads);
    }

    void TearDown() override {
        if (view) {
            view->end();
        }
        platform::MainLoop::getMain().runUntilIdle();
        if (sourceAdded) {
            platform::MainLoop::getMain().removeSource(&glibSource);
        }
    }

    const testsupport::WebViewRoots roots;
    WindowedApplication application;
    platform::GLibMainContextSource glibSource;
    bool sourceAdded = false;
    const std::shared_ptr<ios::com::tessarine::core::gui::IOSGUICreator> creator =
        std::make_shared<ios::com::tessarine::core::gui::IOSGUICreator>();
    const std::shared_ptr<testsupport::LoadRecorder> loads = std::make_shared<testsupport::LoadRecorder>();
    std::shared_ptr<ios::com::tessarine::core::gui::IOSWebView> view;
};

TEST_F(ApplicationViewCaptureOnWebKitTest, CapturesWithTheViewHoldTheShownPageAtItsFrame) {
    // The game is red all over; the page, green, lies at x 10 to 49 and y 20 to 49.
    glBindFramebuffer(GL_FRAMEBUFFER, application.glContext().getDefaultFramebuffer());
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    view->setFrame(Rectangle(10, 20, 40, 30));
    view->show();
    roots.usePackage();
    view->loadURL("file://" + roots.package + "/inside.html");
    ASSERT_TRUE(platform::MainLoop::getMain().runUntil([this]() { return loads->ended(); }, TWO_MINUTES));
    // The page draws on its own time.
    const Pixel green = {0, 200, 0, 255};
    ASSERT_TRUE(platform::MainLoop::getMain().runUntil(
        [&green]() { return pixelAt(util::captureApplicationView(), 30, 35) == green; }, TWO_MINUTES));

    const Pixel red = {255, 0, 0, 255};
    const Pixel none = {0, 0, 0, 0};
    const struct {
        const char* name;
        std::function<SPImage()> capture;
        Pixel inside;
        Pixel outside;
    } cases[] = {
        {"the screen alone", graphics::captureScreen, red, red},
        {"the view alone", util::captureApplicationView, green, none},
        {"the screen and the view", graphics::captureScreenAndView, green, red},
        {"the screen and the view later", [] { return capturedLater(graphics::captureScreenAsyncWithView); }, green,
         red},
    };
    for (const auto& test : cases) {
        const SPImage image = test.capture();
        ASSERT_EQ(96, image->getWidth()) << test.name;
        ASSERT_EQ(64, image->getHeight()) << test.name;
        for (const auto& corner : {std::make_pair(10, 20), std::make_pair(49, 49)}) {
            EXPECT_EQ(test.inside, pixelAt(image, corner.first, corner.second)) << test.name;
        }
        for (const auto& beside : {std::make_pair(9, 20), std::make_pair(10, 19), std::make_pair(50, 49),
                                   std::make_pair(49, 50), std::make_pair(95, 0)}) {
            EXPECT_EQ(test.outside, pixelAt(image, beside.first, beside.second)) << test.name;
        }
    }

    // A hidden page is no longer over the game.
    view->hide();
    EXPECT_EQ(red, pixelAt(graphics::captureScreenAndView(), 30, 35));
}

// A page is only what its document draws: a translucent background lets the game through, blended, and where the
// page draws nothing the game shows unchanged.
TEST_F(ApplicationViewCaptureOnWebKitTest, TheGameShowsThroughWhatThePageLeavesTranslucentOrEmpty) {
    glBindFramebuffer(GL_FRAMEBUFFER, application.glContext().getDefaultFramebuffer());
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    view->setFrame(Rectangle(0, 0, 96, 64));
    view->show();
    // Blue at 0.6 over the top half; nothing below.
    roots.usePackage();
    testsupport::writeFileBytes(roots.package + "/translucent.html",
                                "<body style='margin:0'>"
                                "<div style='height:32px;background:rgba(0,0,255,0.6)'></div></body>");
    view->loadURL("file://" + roots.package + "/translucent.html");
    ASSERT_TRUE(platform::MainLoop::getMain().runUntil([this]() { return loads->ended(); }, TWO_MINUTES));
    ASSERT_TRUE(platform::MainLoop::getMain().runUntil(
        []() {
            const Pixel drawn = pixelAt(util::captureApplicationView(), 40, 10);
            return drawn.size() == 4 && drawn[3] != 0;
        },
        TWO_MINUTES));

    const auto near = [](const Pixel& expected, const Pixel& actual) {
        if (actual.size() != 4) {
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            if (std::abs(int(expected[i]) - int(actual[i])) > 3) {
                return false;
            }
        }
        return true;
    };
    const Pixel translucentBlue = {0, 0, 255, 153};
    const Pixel blended = {102, 0, 153, 255};
    const Pixel red = {255, 0, 0, 255};
    const Pixel none = {0, 0, 0, 0};
    const SPImage page = util::captureApplicationView();
    EXPECT_TRUE(near(translucentBlue, pixelAt(page, 40, 10))) << testing::PrintToString(pixelAt(page, 40, 10));
    EXPECT_TRUE(near(none, pixelAt(page, 40, 50))) << testing::PrintToString(pixelAt(page, 40, 50));
    const SPImage both = graphics::captureScreenAndView();
    EXPECT_TRUE(near(blended, pixelAt(both, 40, 10))) << testing::PrintToString(pixelAt(both, 40, 10));
    EXPECT_TRUE(near(red, pixelAt(both, 40, 50))) << testing::PrintToString(pixelAt(both, 40, 50));
}

// A page from outside the game's storage roots, magenta all over, is refused before anything of it is read: the
// view stays blank, so that no capture the game asks for holds the page; the game's own page shows as before.
TEST_F(ApplicationViewCaptureOnWebKitTest, APageFromOutsideTheStorageRootsNeverReachesACapture) {
    view->setFrame(Rectangle(10, 20, 40, 30));
    view->show();
    roots.usePackage();
    ::testing::internal::CaptureStdout();
    view->loadURL("file://" + roots.outside + "/page.html");
    ASSERT_TRUE(platform::MainLoop::getMain().runUntil([this]() { return loads->ended(); }, TWO_MINUTES));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ((std::vector<std::string>{"failed -1102"}), loads->events);
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "loadURL refused 'file://" + roots.outside))
        << output;

    // Had the page loaded, it would be drawn by the time the game's own page is.
    loads->events.clear();
    view->loadURL("file://" + roots.package + "/inside.html");
    ASSERT_TRUE(platform::MainLoop::getMain().runUntil([this]() { return loads->ended(); }, TWO_MINUTES));
    EXPECT_EQ((std::vector<std::string>{"started", "finished"}), loads->events);
    const Pixel green = {0, 200, 0, 255};
    const Pixel magenta = {255, 0, 255, 255};
    std::vector<Pixel> seen;
    ASSERT_TRUE(platform::MainLoop::getMain().runUntil(
        [&]() {
            seen.push_back(pixelAt(util::captureApplicationView(), 30, 35));
            return seen.back() == green;
        },
        TWO_MINUTES));
    EXPECT_EQ(seen.end(), std::find(seen.begin(), seen.end(), magenta));
}

} // namespace
