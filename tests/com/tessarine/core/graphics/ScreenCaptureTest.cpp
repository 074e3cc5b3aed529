/*
 * Checks the capture of the screen into an image, directly and through the main loop, and the
 * blending of a view's pixels over a captured screen. The fixture paints a 2 × 2 screen with a
 * different colour in each row, so a picture that is upside down or read from another framebuffer
 * shows at once. Each GL case runs once per API, with Framebuffers hiding the different entry
 * points. The last two tests need no GL context: one captures without any, the other blends
 * hand-written pixels.
 */
#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <GLES2/gl2.h>

#include <cstring>
#include <string>
#include <vector>

#include "com/tessarine/core/Image.h"
#include "com/tessarine/core/graphics/ScreenCapture.h"
#include "platform/GLProcAddress.h"
#include "platform/MainLoop.h"
#include "support/HeadlessGLApplication.h"
#include "support/TestApplication.h"

using com::tessarine::core::Image;
using com::tessarine::core::SPImage;
namespace graphics = com::tessarine::core::graphics;

namespace {

// A failed initialisation is recorded with EXPECT_TRUE and the image is returned all the same,
// because GoogleTest's ASSERT macros can only be used in functions that return void.
SPImage rawImage(int32 width, int32 height, const std::vector<uint8>& rgba) {
    const SPImage image = std::make_shared<Image>();
    EXPECT_TRUE(image->initWithBytes(rgba.data(), static_cast<int64>(rgba.size()), Image::FORMAT_RAW, width, height,
                                     8));
    return image;
}

// Copies four bytes per pixel, so a 2 × 2 image gives 16. An image without pixels gives an empty
// vector, which lets callers compare it without touching a null pointer.
std::vector<uint8> pixelsOf(const SPImage& image) {
    if (image->getPixels() == nullptr) {
        return {};
    }
    return std::vector<uint8>(image->getPixels(),
                              image->getPixels() + static_cast<std::size_t>(image->getWidth()) * image->getHeight() * 4);
}

// Framebuffer objects in the API of the current context: OpenGL ES 1.1 has them through the extension only.
struct Framebuffers {
    explicit Framebuffers(bool openGLES2) : openGLES2(openGLES2) {}

    GLuint bound() const {
        // If the query fails, GL leaves the variable alone, and -1 then becomes the largest
        // GLuint, which will not be mistaken for the expected framebuffer.
        GLint name = -1;
        glGetIntegerv(openGLES2 ? GL_FRAMEBUFFER_BINDING : GL_FRAMEBUFFER_BINDING_OES, &name);
        return static_cast<GLuint>(name);
    }
    GLuint generate() const {
        GLuint name = 0;
        if (openGLES2) {
            glGenFramebuffers(1, &name);
        } else {
            // The extension's functions are looked up by name at run time, and the pointer is cast
            // to the type from glext.h before the call.
            reinterpret_cast<PFNGLGENFRAMEBUFFERSOESPROC>(platform::getGLProcAddress("glGenFramebuffersOES"))(1, &name);
        }
        return name;
    }
    void bind(GLuint name) const {
        if (openGLES2) {
            glBindFramebuffer(GL_FRAMEBUFFER, name);
        } else {
            reinterpret_cast<PFNGLBINDFRAMEBUFFEROESPROC>(platform::getGLProcAddress("glBindFramebufferOES"))(
                GL_FRAMEBUFFER_OES, name);
        }
    }
    void remove(GLuint name) const {
        if (openGLES2) {
            glDeleteFramebuffers(1, &name);
        } else {
            reinterpret_cast<PFNGLDELETEFRAMEBUFFERSOESPROC>(platform::getGLProcAddress("glDeleteFramebuffersOES"))(
                1, &name);
        }
    }

    bool openGLES2;
};

// Clears the rectangle of the bound framebuffer (GL coordinates, rows from the bottom) to the colour.
void fill(GLint x, GLint y, GLsizei width, GLsizei height, float r, float g, float b, float a) {
    // The scissor box is what limits the area, as glClear ignores the viewport. The test is
    // switched off again so that later clears and drawing are not cut to this rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// Each case runs on OpenGL ES 2.0 and again on 1.1.
class ScreenCaptureTest : public ::testing::TestWithParam<bool> {
protected:
    // The application comes first, as it is declared first, and it is destroyed last.
    ScreenCaptureTest() : application(GetParam(), 2, 2), framebuffers(GetParam()) {}

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no case issues GL calls
        // without a working context.
        ASSERT_TRUE(application.ready());
        // The screen's framebuffer is asked for by name because it need not be 0 on every
        // platform.
        framebuffers.bind(application.glContext().getDefaultFramebuffer());
        // Bottom row A red, top row B green.
        fill(0, 0, 2, 1, 1, 0, 0, 1);
        fill(0, 1, 2, 1, 0, 1, 0, 1);
    }

    // Runs whatever is still queued on the shared main loop while the application exists, so that
    // no callback of this test is left for the next one.
    void TearDown() override { platform::MainLoop::getMain().runUntilIdle(); }

    static const std::vector<uint8>& expectedScreen() {
        // RGBA with the top row first: two green pixels, then two red ones. GL counts rows from
        // the bottom, so this is the reverse of the order in which SetUp fills them.
        static const std::vector<uint8> pixels = {0, 255, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
        return pixels;
    }

    testsupport::HeadlessGLApplication application;
    Framebuffers framebuffers;
};

TEST_P(ScreenCaptureTest, TheFirstImageRowIsTheTopRowOfTheScreen) {
    const SPImage image = graphics::captureScreen();
    EXPECT_EQ(2, image->getWidth());
    EXPECT_EQ(2, image->getHeight());
    EXPECT_TRUE(image->getHasAlpha());
    EXPECT_EQ(expectedScreen(), pixelsOf(image));
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

TEST_P(ScreenCaptureTest, ReadsTheScreenWhileACanvasFramebufferStaysBound) {
    // The new framebuffer has no attachment and is therefore incomplete, so nothing could be read
    // from it. The right pixels can only come from the screen's framebuffer, and the binding must
    // be put back afterwards.
    const GLuint canvas = framebuffers.generate();
    framebuffers.bind(canvas);
    EXPECT_EQ(expectedScreen(), pixelsOf(graphics::captureScreen()));
    EXPECT_EQ(canvas, framebuffers.bound());
    // The screen is bound again before the removal, since deleting a bound framebuffer makes GL
    // fall back to 0, which may not be the screen.
    framebuffers.bind(application.glContext().getDefaultFramebuffer());
    framebuffers.remove(canvas);
}

TEST_P(ScreenCaptureTest, TheTransparentViewLeavesTheScreenAsItWas) {
    EXPECT_EQ(expectedScreen(), pixelsOf(graphics::captureScreenAndView()));
}

TEST_P(ScreenCaptureTest, AsynchronousCapturesReturnBeforeTheirCallbacksRunOnce) {
    std::vector<SPImage> screens;
    std::vector<SPImage> withViews;
    // The lambdas keep references to the local vectors, so the main loop has to run before this
    // test returns. Empty vectors right after the calls show that no callback ran inside them; a
    // size of exactly 1 later shows that each ran once.
    graphics::captureScreenAsync([&screens](const SPImage& image) { screens.push_back(image); });
    graphics::captureScreenAsyncWithView([&withViews](const SPImage& image) { withViews.push_back(image); });
    EXPECT_TRUE(screens.empty());
    EXPECT_TRUE(withViews.empty());
    platform::MainLoop::getMain().runUntilIdle();
    ASSERT_EQ(1u, screens.size());
    ASSERT_EQ(1u, withViews.size());
    EXPECT_EQ(expectedScreen(), pixelsOf(screens[0]));
    EXPECT_EQ(expectedScreen(), pixelsOf(withViews[0]));
}

INSTANTIATE_TEST_SUITE_P(Apis, ScreenCaptureTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OpenGLES2" : "OpenGLES1");
                         });

// Covers two states: no application at all, then one without a GL context. Both captures must
// return an image object whose pixels are null, so callers can test the pixels without first
// testing the image.
TEST(ScreenCaptureWithoutGLTest, AnApplicationWithoutAGLContextCapturesAnEmptyImage) {
    const SPImage nothing = graphics::captureScreen();
    EXPECT_EQ(nullptr, nothing->getPixels());
    testsupport::PublishedApplication application;
    const SPImage image = graphics::captureScreenAndView();
    EXPECT_EQ(nullptr, image->getPixels());
    EXPECT_EQ(0, image->getWidth());
}

TEST(ScreenCompositingTest, ViewAlphaZeroKeepsTheScreenAndAlphaFullReplacesIt) {
    // The result is written into the screen image. The first pixel keeps even its alpha of 40
    // under a view alpha of 0. The second takes the opaque view's colour, and its alpha, 255 +
    // 200, is capped at 255. The view's colours are not premultiplied: the blend itself weights
    // them by alpha.
    const SPImage screen = rawImage(3, 1, {10, 20, 30, 40, 10, 20, 30, 200, 101, 101, 101, 255});
    const SPImage view = rawImage(3, 1, {250, 250, 250, 0, 1, 2, 3, 255, 200, 0, 50, 51});
    graphics::compositeViewOverScreen(view, screen);
    // Alpha 51 is a fifth: 0.2 × 200 + 0.8 × 101 = 120.8, 0.8 × 101 = 80.8, 0.2 × 50 + 80.8 = 90.8, truncated;
    // the alphas add up to at most 255.
    const std::vector<uint8> expected = {10, 20, 30, 40, 1, 2, 3, 255, 120, 80, 90, 255};
    EXPECT_EQ(expected, pixelsOf(screen));

    // Only the pixels both have are touched; an image without pixels changes nothing.
    const SPImage wide = rawImage(2, 1, {0, 0, 0, 0, 5, 5, 5, 5});
    graphics::compositeViewOverScreen(rawImage(1, 1, {9, 9, 9, 255}), wide);
    EXPECT_EQ((std::vector<uint8>{9, 9, 9, 255, 5, 5, 5, 5}), pixelsOf(wide));
    graphics::compositeViewOverScreen(std::make_shared<Image>(), wide);
    EXPECT_EQ((std::vector<uint8>{9, 9, 9, 255, 5, 5, 5, 5}), pixelsOf(wide));
}

} // namespace
