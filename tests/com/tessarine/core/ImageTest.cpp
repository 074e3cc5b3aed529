/*
 * Checks the pixel operations of Image and its detection of file formats. Raw bytes go in through
 * setData() with width, height and the alpha and premultiplied flags; the operations then change
 * pixels and flags together. The tests read the bytes back using the image's own size and alpha
 * flag, so a flag out of step with the data shows up as a wrong length or content.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Image.h"

using com::tessarine::core::Data;
using com::tessarine::core::Image;

namespace {

// Gives setData() a new[] array; the tests do not free it after handing it over.
uint8* copyOf(const std::vector<uint8>& pixels) {
    uint8* copy = new uint8[pixels.size()];
    std::memcpy(copy, pixels.data(), pixels.size());
    return copy;
}

std::vector<uint8> pixelsOf(const Image& image) {
    // Assumes rows without padding, with 4 bytes per pixel with alpha and 3 without. The cast
    // comes first so that the product is computed as size_t.
    const std::size_t size = static_cast<std::size_t>(image.getWidth()) * image.getHeight() *
                             (image.getHasAlpha() ? 4 : 3);
    return std::vector<uint8>(image.getPixels(), image.getPixels() + size);
}

TEST(ImagePixelsTest, AnEmptyImageHasNothing) {
    const Image image;
    EXPECT_EQ(nullptr, image.getPixels());
    EXPECT_EQ(0, image.getWidth());
    EXPECT_EQ(0, image.getHeight());
    EXPECT_EQ(0, image.getBitsPerComponent());
    EXPECT_FALSE(image.getHasAlpha());
    EXPECT_FALSE(image.isPremultiplied());
}

TEST(ImagePixelsTest, UnpremultipliesOnceTruncating) {
    Image image;
    image.setData(copyOf({64, 32, 0, 128, 200, 100, 50, 255, 0, 0, 0, 0, 10, 0, 0, 0, 255, 255, 255, 1}), 5, 1, true,
                  true);
    EXPECT_EQ(Image::FORMAT_RAW, image.getFormat());
    EXPECT_EQ(8, image.getBitsPerComponent());
    image.unpremultiplyAlpha();
    // 64 / (128 / 255) = 127.5 and 32 / (128 / 255) = 63.75, truncated; opaque pixels stay; quotients above 255
    // become 255; under alpha 0 a colour of 0 stays 0.
    EXPECT_EQ((std::vector<uint8>{127, 63, 0, 128, 200, 100, 50, 255, 0, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 1}),
              pixelsOf(image));
    EXPECT_FALSE(image.isPremultiplied());
    // The cleared flag makes the second call do nothing; dividing again would turn 127 into 253.
    image.unpremultiplyAlpha();
    EXPECT_EQ(127, image.getPixels()[0]);
}

TEST(ImagePixelsTest, RemovesAddsAlphaAndFlips) {
    Image image;
    // One pixel wide and three high, so a flip swaps whole groups of 4 bytes while the order
    // inside each pixel must stay.
    image.setData(copyOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 1, 3, true, false);
    image.flipVertically();
    EXPECT_EQ((std::vector<uint8>{9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}), pixelsOf(image));
    image.removeAlphaChannel();
    EXPECT_FALSE(image.getHasAlpha());
    EXPECT_EQ((std::vector<uint8>{9, 10, 11, 5, 6, 7, 1, 2, 3}), pixelsOf(image));
    // Flips again without alpha, where a row is 3 bytes instead of 4.
    image.flipVertically();
    EXPECT_EQ((std::vector<uint8>{1, 2, 3, 5, 6, 7, 9, 10, 11}), pixelsOf(image));
    // There is no alpha left to remove, so the size stays 1 * 3 * 3 = 9.
    image.removeAlphaChannel();
    EXPECT_EQ(9u, pixelsOf(image).size());
    image.addAlphaChannel();
    EXPECT_TRUE(image.getHasAlpha());
    // The earlier alpha values 4, 8 and 12 are gone for good; the added channel is opaque.
    EXPECT_EQ((std::vector<uint8>{1, 2, 3, 255, 5, 6, 7, 255, 9, 10, 11, 255}), pixelsOf(image));
}

TEST(ImagePixelsTest, TellsTheFormatFromTheLeadingBytes) {
    const std::pair<std::string, int32> cases[] = {
        {std::string("\xff\xd8\xff\xe0", 4), Image::FORMAT_JPEG},
        {std::string("\x89PNG\r\n\x1a\n", 8), Image::FORMAT_PNG},
        {"GIF89a", Image::FORMAT_GIF},
        {"BM......", Image::FORMAT_OTHER},
        {"", Image::FORMAT_OTHER},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, Image::getImageFormat(Data::New(c.first))) << c.first;
    }
    // A null pointer is answered like unknown bytes.
    EXPECT_EQ(Image::FORMAT_OTHER, Image::getImageFormat(nullptr));
}

} // namespace
