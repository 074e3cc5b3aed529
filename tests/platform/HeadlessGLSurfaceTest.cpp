/*
 * Draws into an OpenGL ES surface that has no window, and checks the context it makes current, the
 * pixels it reads back and the GL state it leaves. SetUp creates the surface, and the plain gl
 * calls in the tests then act on its context, so none may follow once the surface is reset. GL
 * counts rows from the bottom while readPixels and the PNG start at the top, so the pixel checks
 * convert between the two. The last test asks for sizes that must be refused.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/GLProcAddress.h"
#include "platform/HeadlessGLSurface.h"
#include "platform/PngWriter.h"
#include "support/PngFiles.h"

using platform::HeadlessGLSurface;

namespace {

// The sides differ, so swapping them would fail the checks.
const uint32 width = 64;
const uint32 height = 48;

// Packs the four bytes with red highest, so opaque red is 0xFF0000FF whatever the machine's byte
// order. Pixel (8, 34) starts at byte (34 * 64 + 8) * 4 = 8736.
uint32 pixelAt(const std::vector<uint8>& rgba, uint32 x, uint32 yFromTop) {
    const uint8* p = &rgba[(static_cast<size_t>(yFromTop) * width + x) * 4];
    return (uint32(p[0]) << 24) | (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | uint32(p[3]);
}

GLint integer(GLenum name) {
    // GL writes nothing when it refuses a name, so -1 then remains and fails the comparisons.
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// Each case runs with an OpenGL ES 2.0 context and again with 1.1 forced.
class HeadlessGLSurfaceTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        std::string error;
        surface = HeadlessGLSurface::create(width, height, openGLES1(), error);
        ASSERT_TRUE(surface) << error;
    }

    bool openGLES1() const { return GetParam(); }

    // Blue everywhere, and a red rectangle 16 wide and 10 high whose lower left corner is at (8, 4) in GL's
    // coordinates, which count rows from the bottom.
    static void drawRectangle() {
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // glClear obeys the scissor box, so the second clear paints the rectangle alone. The test
        // is switched off again so that later clears reach the whole surface.
        glEnable(GL_SCISSOR_TEST);
        glScissor(8, 4, 16, 10);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    std::unique_ptr<HeadlessGLSurface> surface;
};

TEST_P(HeadlessGLSurfaceTest, MakesTheAskedContextCurrentWithANamedDefaultFramebufferBound) {
    EXPECT_EQ(!openGLES1(), surface->isOpenGLES2());
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_EQ(openGLES1(), version.find("OpenGL ES-CM 1.1") == 0) << version;
    EXPECT_EQ(width, surface->getBackingWidth());
    EXPECT_EQ(height, surface->getBackingHeight());
    EXPECT_EQ(1.0f, surface->getContentScaleFactor());
    // Code that wants to draw to the surface has to bind this name, not 0.
    EXPECT_NE(0u, surface->getDefaultFramebuffer());
    EXPECT_EQ(static_cast<GLint>(surface->getDefaultFramebuffer()), integer(GL_FRAMEBUFFER_BINDING));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(0, viewport[0]);
    EXPECT_EQ(0, viewport[1]);
    EXPECT_EQ(static_cast<GLint>(width), viewport[2]);
    EXPECT_EQ(static_cast<GLint>(height), viewport[3]);
    EXPECT_GE(integer(GL_STENCIL_BITS), 8);
    EXPECT_GE(integer(GL_DEPTH_BITS), 16);
    EXPECT_EQ(8, integer(GL_ALPHA_BITS));
    // The size is fixed without a window.
    uint32 status = 0;
    std::string error;
    // Succeeds without changing anything, but must still fill in status, which starts at 0.
    EXPECT_TRUE(surface->resize(status, error));
    EXPECT_EQ(static_cast<uint32>(GL_FRAMEBUFFER_COMPLETE), status);
    EXPECT_EQ(width, surface->getBackingWidth());
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

TEST_P(HeadlessGLSurfaceTest, ReadsBackTopRowFirstAndWritesThePixelsToAPng) {
    drawRectangle();
    // Presenting comes first, so the picture has to survive it to be read back.
    surface->present();
    const std::vector<uint8> pixels = surface->readPixels();
    ASSERT_EQ(static_cast<size_t>(width) * height * 4, pixels.size());
    const uint32 red = 0xFF0000FF;
    const uint32 blue = 0x0000FFFF;
    size_t redPixels = 0;
    for (uint32 y = 0; y < height; ++y) {
        for (uint32 x = 0; x < width; ++x) {
            // Turns the row from the top into GL's row: y = 34 gives 13 and y = 43 gives 4, so the
            // rectangle covers rows 34 to 43 from the top.
            const uint32 glRow = height - 1 - y;
            const bool inside = x >= 8 && x < 24 && glRow >= 4 && glRow < 14;
            ASSERT_EQ(inside ? red : blue, pixelAt(pixels, x, y)) << "at " << x << ", " << y << " from the top";
            redPixels += inside ? 1 : 0;
        }
    }
    EXPECT_EQ(160u, redPixels);

    // The process id keeps test processes running at the same time from writing the same file.
    const std::string path = ::testing::TempDir() + "headless-" + std::to_string(getpid()) + ".png";
    std::string error;
    ASSERT_TRUE(platform::PngWriter::write(path, width, height, pixels, error)) << error;
    const testsupport::PngImage image = testsupport::readPng(path);
    std::remove(path.c_str());
    EXPECT_EQ(width, image.width);
    EXPECT_EQ(height, image.height);
    EXPECT_EQ(pixels, image.rgba);
    // Row 34 from the top is the rectangle's highest, and row 33 lies just above it. An image
    // written upside down would fail here.
    EXPECT_EQ(red, image.pixel(8, height - 14));
    EXPECT_EQ(blue, image.pixel(8, height - 15));
}

TEST_P(HeadlessGLSurfaceTest, ReadingBackAndPresentingLeaveTheContextsStateAlone) {
    drawRectangle();
    if (!openGLES1()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0); // 1.1 reaches framebuffers only through its extension
    }
    // GL's default here is 4, so a surface that reset the state to defaults, instead of restoring
    // what it found, would be caught. The same holds for the scissor, viewport and clear colour
    // below.
    glPixelStorei(GL_PACK_ALIGNMENT, 8);
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 2, 3, 4);
    glViewport(5, 6, 7, 8);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    // Asked for rather than taken as 0, because under 1.1 the surface's own framebuffer is still
    // bound.
    const GLint framebuffer = integer(GL_FRAMEBUFFER_BINDING);

    surface->present();
    EXPECT_EQ(static_cast<size_t>(width) * height * 4, surface->readPixels().size());
    // Presents again, so that presenting after a read is covered as well as before one.
    surface->present();

    EXPECT_EQ(framebuffer, integer(GL_FRAMEBUFFER_BINDING));
    EXPECT_EQ(8, integer(GL_PACK_ALIGNMENT));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(3, box[2]);
    glGetIntegerv(GL_VIEWPORT, box);
    EXPECT_EQ(5, box[0]);
    EXPECT_EQ(8, box[3]);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(0.75f, clear[2]);
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

TEST_P(HeadlessGLSurfaceTest, LooksUpExtensionEntryPointsWhileItsContextIsCurrent) {
    // OpenGL ES 1.1's library does not export the framebuffer extension: it is reached only this way.
    EXPECT_NE(nullptr, platform::getGLProcAddress(openGLES1() ? "glBindFramebufferOES" : "glBindFramebuffer"));
    // Takes the context away with the surface, after which the same lookup has to answer null.
    surface.reset();
    EXPECT_EQ(nullptr, platform::getGLProcAddress("glBindFramebufferOES"));
}

INSTANTIATE_TEST_SUITE_P(Apis, HeadlessGLSurfaceTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The name becomes part of the test's name, where gtest accepts only
                             // letters, digits and underscores.
                             return std::string(info.param ? "OpenGLES1" : "OpenGLES2");
                         });

TEST(HeadlessGLSurfaceSizeTest, RefusesSizesNoFramebufferCanHave) {
    // Zero and far too large, each tried once as the width and once as the height.
    const uint32 sizes[][2] = {{0, 10}, {10, 0}, {1000000, 10}, {10, 1000000}};
    for (const auto& size : sizes) {
        std::string error;
        EXPECT_FALSE(HeadlessGLSurface::create(size[0], size[1], false, error));
        // The message has to name the size asked for, such as 0x10.
        EXPECT_NE(std::string::npos, error.find(std::to_string(size[0]) + "x" + std::to_string(size[1]))) << error;
    }
    // Nothing was left half made: a valid surface still comes.
    std::string error;
    EXPECT_TRUE(HeadlessGLSurface::create(2, 2, false, error)) << error;
}

} // namespace
