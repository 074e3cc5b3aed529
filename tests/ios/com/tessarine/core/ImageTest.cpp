/*
 * Checks how an Image gets its pixels and how it writes them out: decoding PNG, GIF and JPEG data,
 * taking raw bytes, saving to files and rendering text. Small encoded files come from fixtures,
 * and helpers wrap bytes for the decoder and copy pixels back out for comparison. Two fixtures
 * serve the later tests, one with a temporary folder for saved files and one with a headless
 * application for text. Refusals are checked by the false result, by what the image holds
 * afterwards and mostly by the logged error too.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Font.h"
#include "com/tessarine/core/Image.h"
#include "support/GoldenImages.h"
#include "support/HeadlessGLApplication.h"
#include "support/ImageFixtures.h"
#include "support/LogAssertions.h"
#include "support/PngFiles.h"
#include "support/StorageRoots.h"

using com::tessarine::core::Data;
using com::tessarine::core::Image;
namespace fixtures = testsupport::imagefixtures;

namespace {

// Data takes a pointer to writable bytes, hence the cast. The callers pass the result on within
// the same expression, so even a temporary vector lives until the decoder has returned.
com::tessarine::core::SPData dataOf(const std::vector<uint8>& bytes) {
    return std::make_shared<Data>(const_cast<uint8*>(bytes.data()), static_cast<uint32>(bytes.size()), true);
}

// Copies width * height * 4 bytes with an alpha channel and width * height * 3 without: a 2 by 1
// RGBA image gives 8. The image must have pixels, because the pointer is not checked.
std::vector<uint8> pixelsOf(const Image& image) {
    const std::size_t size = static_cast<std::size_t>(image.getWidth()) * image.getHeight() *
                             (image.getHasAlpha() ? 4 : 3);
    return std::vector<uint8>(image.getPixels(), image.getPixels() + size);
}

// Reads at most 65536 bytes with a single call and then shrinks the buffer to the count that was
// read. A file that cannot be opened gives an empty vector, which is why callers check the size
// before they look at the first bytes.
std::vector<uint8> fileBytes(const std::string& path) {
    std::vector<uint8> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file != nullptr) {
        bytes.resize(1 << 16);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    return bytes;
}

// A 2 by 1 image of raw, premultiplied RGBA pixels.
void makeRaw(Image& image, std::vector<uint8> rgba) {
    // Raw input leaves the premultiplied flag as it was, so setData has to come first to set it.
    // The buffer of 8 bytes is 2 * 1 pixels of 4 bytes. A failed ASSERT in the next line ends just
    // this helper, not the test that called it.
    image.setData(new uint8[8], 2, 1, true, true);
    ASSERT_TRUE(image.initWithBytes(rgba.data(), static_cast<int64>(rgba.size()), Image::FORMAT_RAW, 2, 1, 8));
}

TEST(ImageTest, DecodesEveryKindToPremultipliedRGBA) {
    struct Case {
        const char* name;
        std::vector<uint8> file;
        int32 format;
        std::vector<uint8> rgba;
    };
    // Premultiplying scales each colour by alpha / 255: 200, 100, 50 at alpha 128 become 100, 50,
    // 25. In the GIF, palette entry 1 is the transparent one, so its pixel comes out as four zeros
    // and not as the colour 9, 9, 9.
    const Case cases[] = {
        {"PNG with alpha", fixtures::png(2, 1, PNG_COLOR_TYPE_RGBA, 8, {255, 0, 0, 255, 200, 100, 50, 128}),
         Image::FORMAT_PNG, {255, 0, 0, 255, 100, 50, 25, 128}},
        // Opaque sources get 255, not 0, in the fourth byte: they would draw as transparent otherwise.
        {"grey PNG", fixtures::png(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 255}), Image::FORMAT_PNG,
         {0, 0, 0, 255, 255, 255, 255, 255}},
        {"GIF", fixtures::gif(2, 1, {0, 1}, {{0, 0, 255}, {9, 9, 9}}, 1), Image::FORMAT_GIF,
         {0, 0, 255, 255, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Image image;
        ASSERT_TRUE(image.initWithData(dataOf(c.file), c.format)) << c.name;
        EXPECT_EQ(2, image.getWidth()) << c.name;
        EXPECT_EQ(1, image.getHeight()) << c.name;
        EXPECT_EQ(c.format, image.getFormat()) << c.name;
        EXPECT_EQ(8, image.getBitsPerComponent()) << c.name;
        EXPECT_TRUE(image.getHasAlpha()) << c.name;
        EXPECT_TRUE(image.isPremultiplied()) << c.name;
        EXPECT_EQ(c.rgba, pixelsOf(image)) << c.name;
    }

    Image jpeg;
    std::vector<uint8> rgb;
    for (int i = 0; i < 16; ++i) {
        rgb.insert(rgb.end(), {40, 80, 120});
    }
    ASSERT_TRUE(jpeg.initWithData(dataOf(fixtures::jpeg(4, 4, rgb)), Image::FORMAT_JPEG));
    EXPECT_TRUE(jpeg.getHasAlpha());
    // JPEG is lossy, so the colours need not come back exactly, but the alpha can be compared. It
    // is the fourth byte of each of the 16 pixels, at 3, 7 and so on up to 63.
    for (std::size_t i = 3; i < 64; i += 4) {
        EXPECT_EQ(255, jpeg.getPixels()[i]);
    }
}

TEST(ImageTest, RefusesWhatItCannotDecodeWithAnErrorAndKeepsTheOldPixels) {
    const std::vector<uint8> png = fixtures::png(8, 8, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint8>(64, 7));
    const std::vector<uint8> jpeg = fixtures::jpeg(8, 8, std::vector<uint8>(192, 7));
    const std::vector<uint8> gif = fixtures::gif(8, 8, std::vector<uint8>(64, 0), {{7, 7, 7}}, -1);
    // The halves begin like real files and fail later. The high PNG is complete, but its 40000
    // rows are past the longest side an image may have, 32767.
    const std::pair<const char*, std::vector<uint8>> cases[] = {
        {"PNG cut short", fixtures::firstHalf(png)},
        {"JPEG cut short", fixtures::firstHalf(jpeg)},
        {"GIF cut short", fixtures::firstHalf(gif)},
        {"PNG 40000 pixels high", fixtures::png(1, 40000, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint8>(40000, 0))},
        {"text", std::vector<uint8>(32, 'x')},
    };
    for (const auto& c : cases) {
        Image image;
        // Known pixels go in first, so a failed decode that replaced or cleared them would show in
        // the comparison below.
        makeRaw(image, {1, 2, 3, 4, 5, 6, 7, 8});
        ::testing::internal::CaptureStdout();
        // The format passed is PNG for every case, whatever the bytes are, and this passed value
        // is what getFormat returns after the failure.
        EXPECT_FALSE(image.initWithData(dataOf(c.second), Image::FORMAT_PNG)) << c.first;
        const std::string output = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, output.find("QPLX_LOG_ERROR")) << c.first << ":\n" << output;
        EXPECT_EQ(2, image.getWidth()) << c.first;
        EXPECT_EQ((std::vector<uint8>{1, 2, 3, 4, 5, 6, 7, 8}), pixelsOf(image)) << c.first;
        // The format is recorded even so.
        EXPECT_EQ(Image::FORMAT_PNG, image.getFormat()) << c.first;
    }
    Image empty;
    ::testing::internal::CaptureStdout();
    // Missing data and data of zero bytes are both refused, and an image that had no pixels still
    // has none.
    EXPECT_FALSE(empty.initWithData(nullptr, Image::FORMAT_PNG));
    EXPECT_FALSE(empty.initWithData(dataOf({}), Image::FORMAT_PNG));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(nullptr, empty.getPixels());
}

TEST(ImageTest, TakesRawPixelsOnlyWhenTheyFillTheSize) {
    const std::vector<uint8> rgba(16, 9);
    struct Case {
        int32 width;
        int32 height;
        int64 length;
    };
    // The pair of negative sides matters: -2 * -2 * 4 is 16, which would fit the length if the
    // product alone were checked. 15 is one byte short for 2 by 2, and 32768 is one past the
    // longest side.
    const Case refused[] = {{0, 2, 16}, {2, 0, 16}, {-2, -2, 16}, {2, 2, 15}, {40000, 1, 16}, {1, 32768, 16}};
    for (const Case& c : refused) {
        Image image;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(image.initWithBytes(rgba.data(), c.length, Image::FORMAT_RAW, c.width, c.height, 8))
            << c.width << "x" << c.height << " from " << c.length;
        const std::string output = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, output.find("QPLX_LOG_ERROR")) << output;
        EXPECT_EQ(nullptr, image.getPixels());
        EXPECT_EQ(0, image.getWidth());
    }

    // 2 * 2 * 4 is exactly the 16 bytes given. This image never had setData called, so unlike the
    // one from makeRaw it is not premultiplied.
    Image image;
    ASSERT_TRUE(image.initWithBytes(rgba.data(), 16, Image::FORMAT_RAW, 2, 2, 8));
    EXPECT_EQ(rgba, pixelsOf(image));
    EXPECT_TRUE(image.getHasAlpha());
    EXPECT_FALSE(image.isPremultiplied()) << "raw pixels keep the flag they had";
}

class ImageSavingTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return folder.path + "/" + name; }

    testsupport::TemporaryFolder folder;
};

TEST_F(ImageSavingTest, ChoosesPngOnlyForPathsHoldingDotPng) {
    Image image;
    makeRaw(image, {255, 0, 0, 255, 0, 0, 255, 255});
    // The kind of file depends on finding .png in lower case within the path, not on how the path
    // ends: a.png.tmp becomes a PNG, while a.PNG becomes a JPEG.
    ASSERT_TRUE(image.saveToFile(path("a.png.tmp"), false));
    ASSERT_TRUE(image.saveToFile(path("a.PNG"), false));
    ASSERT_TRUE(image.saveToFile(path("a.jpg"), true));
    const std::vector<uint8> pngSignature = {0x89, 'P', 'N', 'G'};
    const std::vector<uint8> jpegSignature = {0xff, 0xd8, 0xff};
    const std::vector<uint8> png = fileBytes(path("a.png.tmp"));
    const std::vector<uint8> upperCase = fileBytes(path("a.PNG"));
    // The sizes are asserted first because the comparisons below step 4 and 3 bytes past the
    // beginning, which would be undefined in a shorter vector.
    ASSERT_GT(png.size(), 4u);
    ASSERT_GT(upperCase.size(), 3u);
    EXPECT_EQ(pngSignature, std::vector<uint8>(png.begin(), png.begin() + 4));
    EXPECT_EQ(jpegSignature, std::vector<uint8>(upperCase.begin(), upperCase.begin() + 3));
    const std::vector<uint8> jpeg = fileBytes(path("a.jpg"));
    Image decoded;
    ASSERT_TRUE(decoded.initWithData(dataOf(jpeg), Image::FORMAT_JPEG));
    EXPECT_EQ(2, decoded.getWidth());
    EXPECT_EQ(1, decoded.getHeight());
}

TEST_F(ImageSavingTest, WritesStraightAlphaOrAnOpaque24BitPng) {
    Image image;
    makeRaw(image, {64, 32, 0, 128, 10, 20, 30, 255});
    ASSERT_TRUE(image.saveToFile(path("alpha.png"), false));
    const testsupport::PngImage alpha = testsupport::readPng(path("alpha.png"));
    // Saving divides the alpha back out and cuts off the fraction: 64 * 255 / 128 is 127.5 and
    // gives 0x7f, 32 * 255 / 128 is 63.75 and gives 0x3f. The value reads red, green, blue, alpha
    // from the highest byte down. At alpha 255 the second pixel stays 10, 20, 30.
    EXPECT_EQ(0x7f3f0080u, alpha.pixel(0, 0));
    EXPECT_EQ(0x0a141effu, alpha.pixel(1, 0));
    // The image itself is not changed by saving.
    EXPECT_EQ(64, image.getPixels()[0]);

    ASSERT_TRUE(image.saveToFile(path("opaque.png"), true));
    png_image header;
    // libpng's simplified reader wants the structure zeroed and its version set before the first
    // call.
    std::memset(&header, 0, sizeof header);
    header.version = PNG_IMAGE_VERSION;
    // This call reads the header alone, which is enough to learn from the format flags whether the
    // file has alpha. As the read is not finished, png_image_free has to release what libpng
    // holds.
    ASSERT_NE(0, png_image_begin_read_from_file(&header, path("opaque.png").c_str()));
    EXPECT_EQ(0u, header.format & PNG_FORMAT_FLAG_ALPHA);
    png_image_free(&header);
    // Without alpha the premultiplied colours are written as they are: 64 and 32 stay 0x40 and
    // 0x20 instead of becoming 0x7f and 0x3f. The ff comes from reading an opaque file.
    EXPECT_EQ(0x402000ffu, testsupport::readPng(path("opaque.png")).pixel(0, 0));

    // An image of three bytes a pixel is read as such, for either kind of file.
    image.removeAlphaChannel();
    ASSERT_TRUE(image.saveToFile(path("rgb.png"), false));
    // The second pixel is the telling one: at three bytes a pixel it starts at byte 3, while a
    // stride of four would start it at byte 4 and shift its colours.
    EXPECT_EQ(0x0a141effu, testsupport::readPng(path("rgb.png")).pixel(1, 0));
    ASSERT_TRUE(image.saveToFile(path("rgb.jpg"), false));
}

TEST_F(ImageSavingTest, AnswersFalseWhenNothingIsWritten) {
    Image image;
    makeRaw(image, {1, 2, 3, 255, 4, 5, 6, 255});
    ::testing::internal::CaptureStdout();
    // Saving does not create the folder missing, so both kinds of file fail to open. The path of
    // the third call is usable, but its image has no pixels.
    EXPECT_FALSE(image.saveToFile(path("missing/a.png"), false));
    EXPECT_FALSE(image.saveToFile(path("missing/a.jpg"), false));
    EXPECT_FALSE(Image().saveToFile(path("empty.png"), false));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "An image without pixels cannot be saved to " +
                                                                   path("empty.png") + "."));
    EXPECT_NE(std::string::npos, output.find("missing/a.jpg")) << output;
    // A refused save must leave nothing behind, not even an empty file or a new folder.
    EXPECT_TRUE(boost::filesystem::is_empty(folder.path));
}

class ImageTextTest : public ::testing::Test {
protected:
    // A width and height of 0 let the image fit the text. Alignments 49, 50 and 51 place it left,
    // right and centred, and a line width of 0 fills the letters instead of stroking them.
    bool render(Image& image, const std::string& text, int32 width, int32 height, int32 alignment = 49,
                float32 lineWidth = 0, float32 size = 20) {
        return image.initWithText(text, width, height, alignment,
                                  std::make_shared<com::tessarine::core::Font>("DejaVu Sans", size, 0), lineWidth,
                                  com::tessarine::core::Color4<float>(1, 1, 1, 1));
    }

    // Whether any pixel of columns [x0, x1) is drawn.
    static bool inkedColumns(const Image& image, int32 x0, int32 x1) {
        for (int32 y = 0; y < image.getHeight(); ++y) {
            for (int32 x = x0; x < x1; ++x) {
                // The alpha is the fourth byte of a pixel, so any value but 0 counts as ink,
                // including the faint edge of a letter. x1 must not exceed the width, or the index
                // would run on into the next row.
                if (image.getPixels()[(y * image.getWidth() + x) * 4 + 3] != 0) {
                    return true;
                }
            }
        }
        return false;
    }

    testsupport::HeadlessGLApplication application;
};

TEST_F(ImageTextTest, FitsHelloAsItsGoldenShows) {
    Image image;
    ASSERT_TRUE(render(image, "Hello", 0, 0));
    EXPECT_EQ(24, image.getHeight());
    EXPECT_EQ(Image::FORMAT_PNG, image.getFormat());
    EXPECT_TRUE(image.getHasAlpha());
    EXPECT_TRUE(image.isPremultiplied());
    // The size is compared along with the pixels, so a change in the font or its rendering shows
    // up here as well as a change in the code.
    EXPECT_TRUE(testsupport::GoldenImages::matches("hello-dejavu-sans-20.png", image.getWidth(), image.getHeight(),
                                                   pixelsOf(image)));
}

TEST_F(ImageTextTest, StrokesOnlyTheOutlinesForALineWidth) {
    Image filled;
    Image outlined;
    ASSERT_TRUE(render(filled, "O", 0, 0, 49, 0, 100));
    ASSERT_TRUE(render(outlined, "O", 0, 0, 49, 2, 100));
    // Along the middle row, the filled ring is one solid run on the left; outlined, its middle is clear.
    const int32 row = filled.getHeight() / 2 - 10;
    int32 first = 0;
    // Looks for full opacity, so the softened pixels at the edge of the ring are skipped. The
    // bound is tested first, which keeps the index within the row.
    while (first < filled.getWidth() && filled.getPixels()[(row * filled.getWidth() + first) * 4 + 3] != 255) {
        ++first;
    }
    int32 last = first;
    while (last < filled.getWidth() && filled.getPixels()[(row * filled.getWidth() + last) * 4 + 3] == 255) {
        ++last;
    }
    // The run must be wide enough for its middle to lie clear of strokes 2 wide along both of its
    // sides. Its columns are measured on the filled letter and reused on the outlined one, so both
    // must place the letter at nearly the same spot.
    ASSERT_GT(last - first, 8);
    EXPECT_EQ(0, outlined.getPixels()[(row * outlined.getWidth() + (first + last) / 2) * 4 + 3]);
    EXPECT_EQ(0, outlined.getPixels()[(row * outlined.getWidth() + outlined.getWidth() / 2) * 4 + 3]);
}

TEST_F(ImageTextTest, AlignsAndWrapsInAGivenBox) {
    Image left;
    Image right;
    Image centre;
    ASSERT_TRUE(render(left, "Hi", 100, 24, 49));
    ASSERT_TRUE(render(right, "Hi", 100, 24, 50));
    ASSERT_TRUE(render(centre, "Hi", 100, 24, 51));
    // At this size the two letters are far narrower than the box of 100, so the empty ranges tell
    // the alignments apart: left leaves 50 to 99 clear, right 0 to 49, and centred both outer 30
    // columns.
    EXPECT_TRUE(inkedColumns(left, 0, 20));
    EXPECT_FALSE(inkedColumns(left, 50, 100));
    EXPECT_FALSE(inkedColumns(right, 0, 50));
    EXPECT_TRUE(inkedColumns(right, 80, 100));
    EXPECT_FALSE(inkedColumns(centre, 0, 30));
    EXPECT_FALSE(inkedColumns(centre, 70, 100));
    EXPECT_TRUE(inkedColumns(centre, 40, 60));

    Image wrapped;
    ASSERT_TRUE(render(wrapped, "Hello Hello", 70, 72));
    bool secondLine = false;
    // Lines are 24 pixels high at this size, so the second line covers rows 24 to 47. In a box 70
    // wide these are pixels 1680 to 3359, and i counts pixels, not bytes.
    for (int32 i = 24 * 70; i < 48 * 70; ++i) {
        secondLine = secondLine || wrapped.getPixels()[i * 4 + 3] != 0;
    }
    EXPECT_TRUE(secondLine);
}

TEST_F(ImageTextTest, RefusesWhatCannotBeRendered) {
    Image image;
    EXPECT_FALSE(render(image, "", 0, 0));
    ::testing::internal::CaptureStdout();
    // Zero asks for a fitted size when both sides are zero; with a width of 100 a height of 0 is
    // refused. The other calls fail for a side past 32767, for a UTF-8 sequence that breaks off
    // after its first byte, and for a missing font.
    EXPECT_FALSE(render(image, "Hello", 100, 0));
    EXPECT_FALSE(render(image, "Hello", 40000, 10));
    EXPECT_FALSE(render(image, "caf\xc3", 0, 0));
    EXPECT_FALSE(image.initWithText("Hello", 0, 0, 49, nullptr, 0, com::tessarine::core::Color4<float>(1, 1, 1, 1)));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR",
                                    "A text cannot be rendered into 100x0 pixels: each side must be 1 to 32767 pixels."));
    EXPECT_EQ(nullptr, image.getPixels());
}

} // namespace
