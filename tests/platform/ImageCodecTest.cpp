/*
 * Checks that ImageCodec turns PNG, JPEG and GIF data into four-byte pixels, refuses damaged or
 * oversized files with a message, reads sides without decoding, and writes JPEG files. Small
 * pictures come from the fixtures, while the huge ones are spelled out by hand as headers
 * declaring sides that no data backs. The local decode() copies a result into a vector that gtest
 * can compare and print; tests of refusals and limits call ImageCodec directly, to choose the
 * limits or watch the output arguments.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ImageCodec.h"
#include "support/ImageFixtures.h"
#include "support/StorageRoots.h"

using platform::ImageCodec;
namespace fixtures = testsupport::imagefixtures;

namespace {

// The two limits catch different files: a row 40000 pixels wide breaks this one although 40000
// pixels are few, while 20000 × 20000 passes it and breaks MAX_PIXELS with 400000000.
const uint32 MAX_SIDE = 32767;
const uint64 MAX_PIXELS = 8192ull * 8192;

// The outcome of one decode: rgba is a copy of the bytes that pixels holds, and stays empty when
// ok is false, leaving error to tell why.
struct Decoded {
    bool ok;
    ImageCodec::Pixels pixels;
    std::vector<uint8> rgba;
    std::string error;
};

Decoded decode(const std::vector<uint8>& file) {
    Decoded result;
    result.ok = ImageCodec::decode(file.data(), file.size(), MAX_SIDE, MAX_PIXELS, result.pixels, result.error);
    if (result.ok) {
        const uint8* rgba = result.pixels.rgba.get();
        // The cast comes first so that the multiplication is done in size_t: sides multiplied as
        // 32-bit numbers could overflow before the result was widened.
        result.rgba.assign(rgba, rgba + static_cast<std::size_t>(result.pixels.width) * result.pixels.height * 4);
    }
    return result;
}

// Repeats one pixel for a whole picture; the length of pixel sets the channels, so flat(8, 8,
// {200, 100, 50}) gives 64 × 3 = 192 bytes of RGB.
std::vector<uint8> flat(uint32 width, uint32 height, std::vector<uint8> pixel) {
    std::vector<uint8> pixels;
    for (uint32 i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    }
    return pixels;
}

// RGB gains a fourth byte of 255, 16-bit samples shrink to 8 bits, and palette colours are
// premultiplied by their entry's alpha: green at 128 comes out as 0, 128, 0, 128 and blue at 0 as
// four zeros.
TEST(ImageCodecTest, DecodesEveryPngKindToFourBytesAPixel) {
    struct Case {
        const char* name;
        std::vector<uint8> file;
        uint32 width;
        bool hasAlpha;
        std::vector<uint8> rgba;
    };
    const std::vector<fixtures::PaletteColour> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // In the 2-bit grey case, 0x1b is 00 01 10 11 in binary, and each step is 255 / 3 = 85, hence
    // 0, 85, 170 and 255.
    const Case cases[] = {
        // Alpha is premultiplied, rounded: 200 × 128 / 255 = 100.4.
        {"RGBA", fixtures::png(2, 1, PNG_COLOR_TYPE_RGBA, 8, {255, 0, 0, 255, 200, 100, 50, 128}), 2, true,
         {255, 0, 0, 255, 100, 50, 25, 128}},
        {"RGB", fixtures::png(1, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30}), 1, false, {10, 20, 30, 255}},
        {"palette with transparent entries",
         fixtures::png(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2}, palette, {255, 128, 0}), 3, true,
         {255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0}},
        // Four pixels in one byte: 0, 1, 2, 3 of 3.
        {"2-bit grey", fixtures::png(4, 1, PNG_COLOR_TYPE_GRAY, 2, {0x1b}), 4, false,
         {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}},
        {"16-bit", fixtures::png(1, 1, PNG_COLOR_TYPE_RGB, 16, {0xff, 0xff, 0x00, 0x00, 0xff, 0xff}), 1, false,
         {255, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        const Decoded decoded = decode(c.file);
        ASSERT_TRUE(decoded.ok) << c.name << ": " << decoded.error;
        EXPECT_EQ(c.width, decoded.pixels.width) << c.name;
        EXPECT_EQ(1u, decoded.pixels.height) << c.name;
        EXPECT_EQ(c.hasAlpha, decoded.pixels.hasAlpha) << c.name;
        EXPECT_EQ(c.rgba, decoded.rgba) << c.name;
    }
}

// JPEG is lossy, so the colours may be off by 3 even in a flat picture, but the fourth byte is not
// stored in the file and has to be exactly 255.
TEST(ImageCodecTest, DecodesAJpegWithAFourthByteOf255) {
    const Decoded decoded = decode(fixtures::jpeg(8, 8, flat(8, 8, {200, 100, 50})));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_FALSE(decoded.pixels.hasAlpha);
    ASSERT_EQ(8u * 8 * 4, decoded.rgba.size());
    for (std::size_t i = 0; i < decoded.rgba.size(); i += 4) {
        EXPECT_NEAR(200, decoded.rgba[i], 3);
        EXPECT_NEAR(100, decoded.rgba[i + 1], 3);
        EXPECT_NEAR(50, decoded.rgba[i + 2], 3);
        EXPECT_EQ(255, decoded.rgba[i + 3]);
    }
}

// The last argument is the transparent index: pixel 2 is blue in the palette, yet has to come out
// as four zeros, in line with premultiplied alpha.
TEST(ImageCodecTest, DecodesAGifWithItsTransparentIndex) {
    const Decoded decoded =
        decode(fixtures::gif(3, 1, {0, 1, 2}, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, 2));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_TRUE(decoded.pixels.hasAlpha);
    EXPECT_EQ((std::vector<uint8>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0}), decoded.rgba);

    const Decoded opaque = decode(fixtures::gif(1, 1, {1}, {{255, 0, 0}, {0, 255, 0}}, -1));
    ASSERT_TRUE(opaque.ok) << opaque.error;
    EXPECT_FALSE(opaque.pixels.hasAlpha);
    EXPECT_EQ((std::vector<uint8>{0, 255, 0, 255}), opaque.rgba);
}

TEST(ImageCodecTest, RefusesDamagedDataAndSidesBeyondTheLimit) {
    const std::vector<uint8> png = fixtures::png(16, 16, PNG_COLOR_TYPE_RGB, 8, flat(16, 16, {1, 2, 3}));
    const std::vector<uint8> jpeg = fixtures::jpeg(16, 16, flat(16, 16, {1, 2, 3}));
    const std::vector<uint8> gif = fixtures::gif(16, 16, std::vector<uint8>(256, 1), {{0, 0, 0}, {9, 9, 9}}, -1);
    // The noise files keep a real signature, 8 bytes for PNG, 3 for JPEG and 6 for GIF, so that
    // their start alone does not give them away as no picture.
    std::vector<uint8> pngNoise(png.begin(), png.begin() + 8);
    pngNoise.resize(200, 0x5a);
    std::vector<uint8> jpegNoise(jpeg.begin(), jpeg.begin() + 3);
    jpegNoise.resize(200, 0x5a);
    std::vector<uint8> gifNoise(gif.begin(), gif.begin() + 6);
    gifNoise.resize(200, 0x5a);
    const std::vector<uint8> bytes1 = {1};
    // 37 bytes: a frame 1 pixel wide and 0 high, which giflib refuses without giving a reason.
    const std::vector<uint8> emptyFrameGif = {'G', 'I', 'F', '8', '9', 'a',  1,    0, 1, 0, 0x80, 0, 0,
                                              0,   0,   0,   255, 255, 255,  0x2c, 0, 0, 0, 0,    1, 0,
                                              0,   0,   0,   2,   4,   0x4c, 0x01, 0, 0, 0, 0x3b};
    // The files with a side of 40000 hold 40000 pixels, far below MAX_PIXELS, so it is MAX_SIDE
    // that they break. The JPEG needs 1 × 40000 × 3 = 120000 bytes of RGB.
    const std::pair<const char*, std::vector<uint8>> cases[] = {
        {"PNG cut short", fixtures::firstHalf(png)},
        {"PNG signature then noise", pngNoise},
        {"PNG 40000 wide", fixtures::png(40000, 1, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint8>(40000, 0))},
        {"JPEG cut short", fixtures::firstHalf(jpeg)},
        {"JPEG marker then noise", jpegNoise},
        {"JPEG 40000 high", fixtures::jpeg(1, 40000, std::vector<uint8>(120000, 0))},
        {"GIF cut short", fixtures::firstHalf(gif)},
        {"GIF signature then noise", gifNoise},
        {"GIF 40000 wide", fixtures::gif(40000, 1, std::vector<uint8>(40000, 0), {{0, 0, 0}}, -1)},
        {"GIF of an empty frame", emptyFrameGif},
        {"not an image", std::vector<uint8>(64, 'B')},
        {"one byte", bytes1},
    };
    for (const auto& c : cases) {
        ImageCodec::Pixels pixels;
        // A mark that decode has to leave alone: a failure after the width was stored would show
        // up as a value other than 7.
        pixels.width = 7;
        std::string error;
        EXPECT_FALSE(ImageCodec::decode(c.second.data(), c.second.size(), MAX_SIDE, MAX_PIXELS, pixels, error))
            << c.first;
        EXPECT_FALSE(error.empty()) << c.first;
        EXPECT_EQ(7u, pixels.width) << c.first << ": the pixels were touched";
    }
    ImageCodec::Pixels pixels;
    std::string error;
    EXPECT_FALSE(ImageCodec::decode(nullptr, 0, MAX_SIDE, MAX_PIXELS, pixels, error));
}

// An interlaced GIF stores its rows in four passes, for ten rows 0 8, then 4, then 2 6, then 1 3 5
// 7 9. A decoder that kept the stored order would put row 8 second and give 160 where 20 is
// expected.
TEST(ImageCodecTest, DecodesAnInterlacedGifRowByRow) {
    const std::vector<uint8> rows = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<fixtures::PaletteColour> greys;
    for (uint8 grey = 0; grey < 10; ++grey) {
        greys.push_back({static_cast<uint8>(grey * 20), 0, 0});
    }
    const Decoded decoded = decode(fixtures::gif(1, 10, rows, greys, -1, true));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    for (uint8 y = 0; y < 10; ++y) {
        EXPECT_EQ(y * 20, decoded.rgba[y * 4u]) << "row " << int(y);
    }
}

// Files of a few bytes declaring pictures of hundreds of millions of pixels.
// The signature, the header and an empty first data chunk of a PNG of 20000 × 20000 grey pixels.
std::vector<uint8> hugePng() {
    // PNG stores numbers high byte first, so 0x4e 0x20 is 20000. A chunk ends in a checksum over
    // its contents, so a change to a side needs a new checksum too.
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0, 0,    13,   'I',  'H', 'D',
            'R',  0,   0,   0x4e, 0x20, 0,    0,    0x4e, 0x20, 8, 0,    0,    0,    0,   0xc6,
            0x1b, 0x19, 0xe5, 0,   0,    0,    0,    'I',  'D',  'A', 'T',  0x35, 0xaf, 0x06, 0x1e};
}

// A JPEG of 124 bytes declaring 18758 × 20285 pixels: its tables, frame and scan headers, and no data.
std::vector<uint8> hugeJpeg() {
    std::vector<uint8> jpegHeaders = {0xff, 0xd8, 0xff, 0xdb, 0, 67, 0};
    jpegHeaders.resize(jpegHeaders.size() + 64, 1);
    // The frame header gives the height before the width: 0x4f3d is 20285 and 0x4946 is 18758.
    for (const uint8 byte :
         {0xff, 0xc0, 0, 11, 8, 0x4f, 0x3d, 0x49, 0x46, 1, 1, 0x11, 0, 0xff, 0xda, 0, 8, 1, 1, 0, 0, 0x3f, 0}) {
        jpegHeaders.push_back(byte);
    }
    jpegHeaders.resize(124, 0);
    return jpegHeaders;
}

// A GIF whose screen is 20000 × 20000 pixels, and one whose first frame is.
std::vector<uint8> hugeGifScreen() {
    // GIF stores numbers low byte first, so 0x20 0x4e is 20000. The frame after the screen is 1 ×
    // 1, which leaves the screen as the sole reason to refuse.
    return {'G', 'I', 'F', '8', '9', 'a', 0x20, 0x4e, 0x20, 0x4e, 0,    0,    0, 0x2c, 0,
            0,   0,   0,   1,   0,   1,   0,    0,    2,    2,    0x4c, 0x01, 0, 0x3b};
}

std::vector<uint8> hugeGifFrame() {
    // Here the screen is 1 × 1 and the frame is huge, so a check of the screen's size alone would
    // let it through.
    return {'G', 'I', 'F', '8',  '9',  'a',  1,    0, 1, 0, 0,    0,    0, 0x2c, 0,
            0,   0,   0,   0x20, 0x4e, 0x20, 0x4e, 0, 2, 2, 0x4c, 0x01, 0, 0x3b};
}

// A few bytes can declare a picture of hundreds of millions of pixels: its size is refused before any pixel is
// allocated or decoded, whatever the file goes on with, and a picture of exactly the limit decodes.
TEST(ImageCodecTest, RefusesAPictureOfMorePixelsThanTheLimitBeforeDecodingIt) {
    const std::vector<uint8> jpegHeaders = hugeJpeg();
    const std::pair<const char*, std::vector<uint8>> huge[] = {
        {"PNG", hugePng()}, {"JPEG", jpegHeaders}, {"GIF screen", hugeGifScreen()}, {"GIF frame", hugeGifFrame()}};
    for (const auto& c : huge) {
        ImageCodec::Pixels pixels;
        std::string error;
        EXPECT_FALSE(ImageCodec::decode(c.second.data(), c.second.size(), MAX_SIDE, MAX_PIXELS, pixels, error))
            << c.first;
        // The number in the text is MAX_PIXELS, 8192 × 8192, written out: change the two together.
        EXPECT_NE(std::string::npos, error.find("pixels is larger than the 67108864 pixels an image may have"))
            << c.first << ": " << error;
    }
    EXPECT_EQ(124u, jpegHeaders.size());

    const std::vector<uint8> grey(64 * 64, 7);
    // Each file holds 64 × 64 = 4096 pixels: a limit of 4095 refuses it and one of 4096 takes it,
    // so the limit itself is allowed.
    const std::vector<uint8> files[] = {fixtures::png(64, 64, PNG_COLOR_TYPE_GRAY, 8, grey),
                                        fixtures::jpeg(64, 64, flat(64, 64, {7, 7, 7})),
                                        fixtures::gif(64, 64, grey, {{0, 0, 0}}, -1)};
    for (const std::vector<uint8>& file : files) {
        ImageCodec::Pixels pixels;
        std::string error;
        EXPECT_FALSE(ImageCodec::decode(file.data(), file.size(), MAX_SIDE, 64 * 64 - 1, pixels, error));
        EXPECT_TRUE(ImageCodec::decode(file.data(), file.size(), MAX_SIDE, 64 * 64, pixels, error)) << error;
    }
}

// The sides come from the header alone: a file declaring a huge picture answers them at once, and data that is no
// picture, or a picture cut short in its header, has none.
TEST(ImageCodecTest, ReadsThePictureSizeFromTheHeaderAlone) {
    const std::vector<uint8> grey(6 * 3, 7);
    const std::vector<uint8> png = fixtures::png(6, 3, PNG_COLOR_TYPE_GRAY, 8, grey);
    // readSize takes no limits, so it answers the sides even of pictures that decode refuses.
    // Unequal sides such as 5 × 9 would show a swap. A PNG's width fills bytes 16 to 19 and its
    // height follows, so the file cut at 20 holds half a size and must answer none.
    const struct Case {
        const char* name;
        std::vector<uint8> file;
        bool read;
        uint32 width;
        uint32 height;
    } cases[] = {
        {"PNG", png, true, 6, 3},
        {"JPEG", fixtures::jpeg(5, 9, flat(5, 9, {7, 7, 7})), true, 5, 9},
        {"GIF", fixtures::gif(6, 3, grey, {{0, 0, 0}}, -1), true, 6, 3},
        {"huge PNG", hugePng(), true, 20000, 20000},
        {"huge JPEG", hugeJpeg(), true, 18758, 20285},
        {"huge GIF screen", hugeGifScreen(), true, 20000, 20000},
        {"PNG cut in its header", std::vector<uint8>(png.begin(), png.begin() + 20), false, 0, 0},
        {"JPEG of its signature alone", {0xff, 0xd8, 0xff}, false, 0, 0},
        {"GIF of its signature alone", {'G', 'I', 'F', '8', '9', 'a'}, false, 0, 0},
        {"text", {'h', 'e', 'l', 'l', 'o'}, false, 0, 0},
        {"nothing", {}, false, 0, 0},
    };
    for (const Case& test : cases) {
        uint32 width = 0;
        uint32 height = 0;
        std::string error;
        EXPECT_EQ(test.read, ImageCodec::readSize(test.file.data(), test.file.size(), width, height, error))
            << test.name << ": " << error;
        EXPECT_EQ(test.width, width) << test.name;
        EXPECT_EQ(test.height, height) << test.name;
        EXPECT_EQ(test.read, error.empty()) << test.name << ": " << error;
    }
}

TEST(ImageCodecTest, WritesAJpegWholeOrNotAtAll) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.path + "/picture.jpg";
    const std::vector<uint8> rgb = flat(4, 2, {0, 128, 255});
    std::string error;
    ASSERT_TRUE(ImageCodec::writeJpeg(path, 4, 2, rgb.data(), rgb.size(), 100, error)) << error;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    std::vector<uint8> written(4096);
    written.resize(std::fread(written.data(), 1, written.size(), file));
    std::fclose(file);
    const Decoded decoded = decode(written);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(4u, decoded.pixels.width);
    EXPECT_EQ(2u, decoded.pixels.height);
    EXPECT_NEAR(128, decoded.rgba[1], 2);
    EXPECT_NEAR(255, decoded.rgba[2], 2);

    // rgb holds 4 × 2 × 3 = 24 bytes, but a height of 3 needs 36.
    EXPECT_FALSE(ImageCodec::writeJpeg(path, 4, 3, rgb.data(), rgb.size(), 100, error)) << "too few pixels";
    EXPECT_FALSE(ImageCodec::writeJpeg(folder.path + "/missing/picture.jpg", 4, 2, rgb.data(), rgb.size(), 100,
                                       error));
    EXPECT_NE(std::string::npos, error.find("missing/picture.jpg")) << error;
    // Only the finished file is there: no temporary file was left behind.
    EXPECT_EQ(1, std::distance(boost::filesystem::directory_iterator(folder.path),
                               boost::filesystem::directory_iterator()));
}

} // namespace
