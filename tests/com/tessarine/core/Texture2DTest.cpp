/*
 * Checks texture creation against a real OpenGL ES context by uploading images or text and reading
 * the pixels back. An image goes from rawImage() into initWithImage(), which picks a pixel format
 * and pads the sides to powers of two, and readBack() then fetches the stored result through a
 * temporary framebuffer. The context belongs to the fixture, so it exists before a test body runs
 * and outlives the textures local to it.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Font.h"
#include "com/tessarine/core/Image.h"
#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/TextureFrame.h"
#include "support/HeadlessGLApplication.h"
#include "support/LogAssertions.h"

using com::tessarine::core::Color4;
using com::tessarine::core::Dimension2D;
using com::tessarine::core::Font;
using com::tessarine::core::Image;
using com::tessarine::core::Rectangle;
using com::tessarine::core::SPImage;
using com::tessarine::core::Texture2D;
using com::tessarine::core::TextureFrame;

namespace {

class Texture2DTest : public ::testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so no GL call runs without a ready
    // context.
    void SetUp() override { ASSERT_TRUE(application.ready()); }

    // The texture's pixels as RGBA, read through a framebuffer it is attached to.
    std::vector<uint8> readBack(const Texture2D& texture) {
        // The current binding need not be 0, so it is remembered and put back once the pixels are
        // read.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.getName(), 0);
        // glReadPixels fails on an incomplete framebuffer, so this check tells an unreadable
        // format apart from wrong pixels.
        EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
        // Four bytes a pixel whatever the texture's own format, because the read asks for RGBA.
        // The sides are the padded ones, not those of the image.
        std::vector<uint8> pixels(static_cast<std::size_t>(texture.getPixelsWide()) * texture.getPixelsHigh() * 4);
        // Rows follow each other without gaps, which the (y * width + x) * 4 indexing in the tests
        // relies on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, static_cast<GLsizei>(texture.getPixelsWide()), static_cast<GLsizei>(texture.getPixelsHigh()),
                     GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        glDeleteFramebuffers(1, &framebuffer);
        return pixels;
    }

    // Repeats one pixel over the whole image. It must have four bytes, also when bits is below 8:
    // that argument is handed on to the image and does not change the layout of the buffer built
    // here.
    static SPImage rawImage(int32 width, int32 height, const std::vector<uint8>& pixel, int32 bits = 8) {
        std::vector<uint8> rgba;
        for (int32 i = 0; i < width * height; ++i) {
            rgba.insert(rgba.end(), pixel.begin(), pixel.end());
        }
        const SPImage image = std::make_shared<Image>();
        EXPECT_TRUE(image->initWithBytes(rgba.data(), static_cast<int64>(rgba.size()), Image::FORMAT_RAW, width,
                                         height, bits));
        return image;
    }

    // Destroyed with the fixture, after the test body has released its own textures.
    testsupport::HeadlessGLApplication application;
};

// The column and row just past the image repeat its edges, so that filtering at them takes nothing from beyond.
TEST_F(Texture2DTest, PadsAnImageToPowerOfTwoSidesRepeatingItsEdgesThenZeros) {
    const auto texture = std::make_shared<Texture2D>();
    EXPECT_EQ("NOT INITIALIZED YET", texture->getDescription());
    ASSERT_TRUE(texture->initWithImage(rawImage(100, 50, {10, 20, 30, 255})));
    EXPECT_EQ("IMAGE", texture->getDescription());
    EXPECT_NE(0u, texture->getName());
    EXPECT_EQ(Texture2D::PIXEL_FORMAT_RGBA8888, texture->getPixelFormat());
    EXPECT_EQ(32u, texture->bitsPerPixelForFormat());
    EXPECT_EQ(128u, texture->getPixelsWide());
    EXPECT_EQ(64u, texture->getPixelsHigh());
    EXPECT_EQ(100.0f, texture->getContentSize().width);
    EXPECT_EQ(50.0f, texture->getContentSize().height);
    // The share of the padded texture the image covers: 100 / 128 and 50 / 64 are both 0.78125.
    EXPECT_FLOAT_EQ(0.78125f, texture->getMaxS());
    EXPECT_FLOAT_EQ(0.78125f, texture->getMaxT());
    EXPECT_TRUE(texture->isAntialiased());

    const std::vector<uint8> pixels = readBack(*texture);
    for (uint32 y = 0; y < 64; ++y) {
        for (uint32 x = 0; x < 128; ++x) {
            const uint8* pixel = &pixels[(y * 128 + x) * 4];
            // The image ends at column 99 and row 49, so the <= takes in the one repeated column
            // and row, and their corner at (100, 50).
            const std::vector<uint8> expected =
                x <= 100 && y <= 50 ? std::vector<uint8>{10, 20, 30, 255} : std::vector<uint8>{0, 0, 0, 0};
            // Fatal, so that a wrong upload reports its first bad pixel and not up to 8192 of
            // them.
            ASSERT_EQ(expected, std::vector<uint8>(pixel, pixel + 4)) << x << ", " << y;
        }
    }

    // Without a rectangle a frame covers the image and leaves out the padding.
    const TextureFrame frame(texture);
    EXPECT_EQ(0.0f, frame.getRect().origin.x);
    EXPECT_EQ(100.0f, frame.getRect().size.width);
    EXPECT_EQ(50.0f, frame.getRect().size.height);
    EXPECT_FLOAT_EQ(0.78125f, frame.getMaxU());
    EXPECT_FLOAT_EQ(0.78125f, frame.getMaxV());
    EXPECT_EQ(1.0f, frame.getScale());
    EXPECT_FALSE(frame.isOpaque());
    // Coordinates are divided by the padded sides: horizontally 32 / 128 to 64 / 128, vertically
    // 16 / 64 to 32 / 64.
    const TextureFrame part(texture, Rectangle(32, 16, 32, 16));
    EXPECT_FLOAT_EQ(0.25f, part.getMinU());
    EXPECT_FLOAT_EQ(0.5f, part.getMaxU());
    EXPECT_FLOAT_EQ(0.25f, part.getMinV());
    EXPECT_FLOAT_EQ(0.5f, part.getMaxV());
}

TEST_F(Texture2DTest, MakesRGB565FromAnImageWithoutAlphaOfFewBitsAndKeepsItsColours) {
    const SPImage image = rawImage(3, 1, {0, 0, 0, 255}, 5);
    // rawImage() can only repeat one colour, so red, green and blue are written over it, 3 pixels
    // of 4 bytes. This must come before the alpha channel is removed, while the pixels still have
    // four bytes.
    std::memcpy(image->getPixels(), std::vector<uint8>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}.data(), 12);
    image->removeAlphaChannel();
    const auto texture = std::make_shared<Texture2D>();
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(texture->initWithImage(image));
    const std::string output = ::testing::internal::GetCapturedStdout();
    // The debug line confirms that the format was chosen because of the missing alpha.
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_DEBUG", "Texture2D: Using RGB565 texture since image has no alpha"));
    EXPECT_EQ(Texture2D::PIXEL_FORMAT_RGB565, texture->getPixelFormat());
    EXPECT_EQ(16u, texture->bitsPerPixelForFormat());
    const std::vector<uint8> pixels = readBack(*texture);
    // Components of 0 and 255 survive the reduction to 5 or 6 bits exactly; values in between
    // could come back changed. Alpha reads as 255 because the format stores none.
    EXPECT_EQ((std::vector<uint8>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}),
              std::vector<uint8>(pixels.begin(), pixels.begin() + 12));

    // Eight bits without alpha: three bytes a pixel as they are.
    const SPImage rgb = rawImage(2, 2, {1, 2, 3, 255});
    rgb->removeAlphaChannel();
    const auto plain = std::make_shared<Texture2D>();
    ASSERT_TRUE(plain->initWithImage(rgb));
    EXPECT_EQ(Texture2D::PIXEL_FORMAT_RGB888, plain->getPixelFormat());
    const std::vector<uint8> plainPixels = readBack(*plain);
    EXPECT_EQ((std::vector<uint8>{1, 2, 3, 255}), std::vector<uint8>(plainPixels.begin(), plainPixels.begin() + 4));
}

TEST_F(Texture2DTest, RefusesAnImageWithoutPixels) {
    const auto texture = std::make_shared<Texture2D>();
    const SPImage failed = std::make_shared<Image>();
    const std::vector<uint8> noise(16, 'x');
    ::testing::internal::CaptureStdout();
    // Sixteen "x" bytes are not a PNG, so decoding fails and leaves an image object without
    // pixels. The texture must refuse it just like a null image.
    EXPECT_FALSE(failed->initWithBytes(noise.data(), 16, Image::FORMAT_PNG, 0, 0, 8));
    EXPECT_FALSE(texture->initWithImage(failed));
    EXPECT_FALSE(texture->initWithImage(nullptr));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_DEBUG", "Texture2D. Can't create Texture. UIImage is nil"));
    // The name is still 0, so neither refusal left a GL texture behind.
    EXPECT_EQ(0u, texture->getName());
}

TEST_F(Texture2DTest, RendersATextThroughThePlatform) {
    const auto font = std::make_shared<Font>("DejaVu Sans", 20.0f, 0);
    const auto texture = std::make_shared<Texture2D>();
    ASSERT_TRUE(texture->initWithString("Hi", font, 0.0f, Color4<float>(1, 1, 1, 1)));
    // A result of 0 from find() means that the description starts with this text; what follows it
    // is left open.
    EXPECT_EQ(0u, texture->getDescription().find("STRING 20pt \"DejaVu Sans\", "));
    EXPECT_EQ(24.0f, texture->getContentSize().height);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    // The content height of 24 is padded to the next power of two, 32.
    EXPECT_EQ(32u, texture->getPixelsHigh());
    EXPECT_FALSE(std::make_shared<Texture2D>()->initWithString("", font, 0.0f, Color4<float>(1, 1, 1, 1)));
    // An area with a height of 0 is refused, as an empty text is.
    EXPECT_FALSE(std::make_shared<Texture2D>()->initWithString("Hi", Dimension2D(100, 0), 0, font, 0.0f,
                                                               Color4<float>(1, 1, 1, 1)));
}

} // namespace
