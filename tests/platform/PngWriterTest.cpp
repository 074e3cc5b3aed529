/*
 * Checks the PNG writer by reading its files back: pixels are four bytes each, red, green, blue
 * and alpha, in rows from the top. Input that does not fit the size or a path that cannot be
 * written must give false and an error that names the cause.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/PngWriter.h"
#include "support/PngFiles.h"

using platform::PngWriter;

namespace {

// The process number keeps test programs that run at the same time from using each other's files.
std::string temporaryPath(const std::string& name) {
    return ::testing::TempDir() + "pngwriter-" + std::to_string(getpid()) + "-" + name;
}

bool exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

TEST(PngWriterTest, WritesRowsTopFirstWithTheirAlpha) {
    // 3 by 2: the top row red, green, blue; the bottom row half-transparent white, clear black, opaque grey.
    const std::vector<uint8> pixels = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                                       255, 255, 255, 128, 0, 0,   0, 0,   128, 128, 128, 255};
    const std::string path = temporaryPath("small.png");
    std::string error;
    ASSERT_TRUE(PngWriter::write(path, 3, 2, pixels, error)) << error;
    const testsupport::PngImage image = testsupport::readPng(path);
    // Removed before the checks, so that a mismatch leaves no file behind.
    std::remove(path.c_str());
    EXPECT_EQ(3u, image.width);
    EXPECT_EQ(2u, image.height);
    EXPECT_EQ(pixels, image.rgba);
}

TEST(PngWriterTest, RefusesPixelsThatDoNotMatchTheSizeAndLeavesNoFile) {
    struct Case {
        uint32 width;
        uint32 height;
        size_t bytes;
    };
    // 2 by 2 pixels need exactly 16 bytes, so 12, 17 and 20 are all refused. 65536 by 65536 is
    // 4294967296 pixels, one more than 32 bits can hold.
    const Case cases[] = {
        {0, 1, 0},          // empty
        {1, 0, 0},          // empty
        {2, 2, 12},         // too few
        {2, 2, 20},         // too many
        {2, 2, 17},         // not whole pixels
        {65536, 65536, 16}, // a product that would overflow 32 bits
    };
    for (const Case& c : cases) {
        const std::string path = temporaryPath("refused.png");
        std::string error;
        EXPECT_FALSE(PngWriter::write(path, c.width, c.height, std::vector<uint8>(c.bytes, 7), error))
            << c.width << "x" << c.height << " with " << c.bytes << " bytes";
        // The error must tell the size asked for, such as "2x2".
        EXPECT_NE(std::string::npos, error.find(std::to_string(c.width) + "x" + std::to_string(c.height))) << error;
        EXPECT_FALSE(exists(path));
    }
}

TEST(PngWriterTest, AnUnwritablePathIsAnError) {
    std::string error;
    EXPECT_FALSE(PngWriter::write(temporaryPath("no-such-folder/image.png"), 1, 1, {1, 2, 3, 4}, error));
    EXPECT_NE(std::string::npos, error.find("no-such-folder/image.png")) << error;
}

} // namespace
