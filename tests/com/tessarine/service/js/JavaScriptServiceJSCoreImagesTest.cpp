// Games that load images, run as packages: by pevrixjs for what a game sees,
// by the test host where its probe extension sets the texture reducer, makes
// images of native textures or where the DEBUG lines are read.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "support/BuildPaths.h"
#include "support/GoldenImages.h"
#include "support/ImageFixtures.h"
#include "support/PngFiles.h"
#include "support/ScriptFixturePackage.h"

namespace {

using testsupport::ProgramRun;
using testsupport::imagefixtures::flatJpeg;
using testsupport::imagefixtures::flatPng;
using testsupport::imagefixtures::png;

typedef std::vector<uint8> Bytes;

std::string dataURI(const std::string& format, const Bytes& bytes) {
    const auto data = std::make_shared<com::tessarine::core::Data>(const_cast<uint8*>(bytes.data()),
                                                                   static_cast<uint32>(bytes.size()), true);
    return "data:image/" + format + ";base64," + com::tessarine::core::util::StringUtils::base64Encode(data);
}

std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class JavaScriptServiceJSCoreImagesTest : public testsupport::ScriptFixturePackage {
protected:
    void writePicture(const std::string& name, const Bytes& bytes) const { writeGameFile("game/" + name, text(bytes)); }
};

// 37 bytes: a GIF whose only frame is 1 pixel wide and 0 high, which giflib refuses without giving a reason.
const Bytes EMPTY_FRAME_GIF = {'G',  'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,    0,    0, 0, 255, 255, 255,
                               0x2c, 0,   0,   0,   0,   1,   0, 0, 0, 0, 2,    4, 0x4c, 0x01, 0, 0, 0,   0x3b};

// 124 bytes: a JPEG declaring 18758 × 20285 pixels (each side within what an image may have) whose data then ends.
Bytes hugeJpeg() {
    Bytes jpeg = {0xff, 0xd8, 0xff, 0xdb, 0, 67, 0};
    jpeg.resize(jpeg.size() + 64, 1);
    const Bytes frameAndScan = {0xff, 0xc0, 0,    11, 8, 0x4f, 0x3d, 0x49, 0x46, 1,    1, 0x11,
                                0,    0xff, 0xda, 0,  8, 1,    1,    0,    0,    0x3f, 0};
    jpeg.insert(jpeg.end(), frameAndScan.begin(), frameAndScan.end());
    jpeg.resize(124, 0);
    return jpeg;
}

TEST_F(JavaScriptServiceJSCoreImagesTest, AGameLoadsImagesOfEveryKindOnePerFrameAndBadOnesFailWithTheirReason) {
    copyFixture("images");
    writePicture("red.png", flatPng(4, 2, {255, 0, 0, 255}));
    writePicture("blue.jpg", flatJpeg(3, 5, {0, 0, 255}));
    writePicture("green.gif", testsupport::imagefixtures::gif(6, 1, Bytes(6, 0), {{0, 255, 0}}, -1));
    // The type comes from the bytes, not the name.
    writePicture("jpeg-named.png", flatJpeg(2, 2, {0, 255, 0}));
    const Bytes red = flatPng(7, 3, {255, 0, 0, 255});
    writePicture("truncated.png", testsupport::imagefixtures::firstHalf(flatPng(4, 4, {255, 0, 0, 255})));
    writePicture("garbage.jpg", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 4, 5, 6, 7, 8});
    writePicture("header.gif", Bytes{'G', 'I', 'F', '8', '9', 'a'});
    writePicture("empty.png", Bytes());
    writePicture("text.png", Bytes{'n', 'o', ' ', 'p', 'i', 'c'});
    writePicture("empty-frame.gif", EMPTY_FRAME_GIF);
    writePicture("huge.jpg", hugeJpeg());
    for (const uint32 side : {2049u, 4097u, 8193u, 16385u}) {
        writePicture("wide-" + std::to_string(side) + ".png", png(side, 1, PNG_COLOR_TYPE_GRAY, 8, Bytes(side, 128)));
    }
    writeGameFile("game/data-uris.js", "var redURI = '" + dataURI("png", red) + "';\nvar upperURI = '" +
                                           dataURI("PNG", flatPng(1, 9, {0, 0, 0, 255})) + "';\nvar dotURI = '" +
                                           dataURI("png", flatPng(2, 2, {0, 0, 255, 255})) +
                                           "';\nvar emptyFrameURI = '" + dataURI("gif", EMPTY_FRAME_GIF) + "';\n");
    configure();
    const ProgramRun result = run(PEVRIXJS_PROGRAM, 90);
    ASSERT_EQ(0, result.status) << result.output;
    // What the game saw; the wide pictures depend on the screen's largest texture and come below.
    expectLines(packageGolden("images"), linesWith(consoleLines(result.output), "wide", false), result.output);

    // Every bad picture failed with its reason, without a crash.
    for (const char* reason :
         {"\n Failed to load Image: truncated.png", "\n Failed to load Image: garbage.jpg",
          "\n Failed to load Image: header.gif", "\n Failed to load Image: empty.png",
          "\n Failed to load Image: text.png", "\n Exception loading Image: missing.png Exception: File not found",
          "\n Failed to load Image: empty-frame.gif", "\n Failed to load Image: huge.jpg",
          "The image cannot be decoded: The GIF image's first frame is empty",
          // The limit follows the memory budget and the screen's largest texture.
          "The image cannot be decoded: The JPEG image of 18758x20285 pixels is larger than the ",
          "The given image src has no data", "The given image src format is not base64",
          "\n Failed to load Image: data:image"}) {
        EXPECT_TRUE(logged(result.output, "ERROR", reason)) << reason;
    }

    // The largest side is the screen context's: the picture one pixel wider than it fails, the one before loads.
    const std::vector<std::string> wide = linesWith(consoleLines(result.output), "wide");
    const auto failed = std::find_if(
        wide.begin(), wide.end(), [](const std::string& line) { return line.find("wide error") != std::string::npos; });
    ASSERT_NE(wide.end(), failed) << result.output;
    const uint32 side = static_cast<uint32>(std::stoul(failed->substr(failed->rfind(' ') + 1)));
    const std::string maximum = std::to_string(side - 1);
    EXPECT_TRUE(logged(result.output, "ERROR",
                       "wide-" + std::to_string(side) + ".png image (" + std::to_string(side) +
                           "x1) exceeds max texture size (" + maximum + ")"))
        << result.output;
    if (side > 2049) {
        EXPECT_NE(wide.end(), std::find(wide.begin(), wide.end(), "wide loaded " + std::to_string(side / 2 + 1)))
            << result.output;
    }
}

TEST_F(JavaScriptServiceJSCoreImagesTest, APageOfImagesSharesPicturesByItsSourceAndReducesLargeOnes) {
    copyFixture("image-page");
    writePicture("red.png", flatPng(40, 20, {255, 0, 0, 255}));
    writePicture("green.png", flatPng(20, 40, {0, 255, 0, 255}));
    writePicture("blue.png", flatPng(20, 20, {0, 0, 255, 255}));
    writePicture("yellow.png", flatPng(16, 16, {255, 255, 0, 255}));
    writePicture("grey.png", flatPng(20, 20, {128, 128, 128, 255}));
    writePicture("big.png", flatPng(1500, 800, {255, 255, 255, 255}));
    writePicture("keep-big.png", flatPng(1500, 800, {255, 0, 255, 255}));
    writePicture("square.png", flatPng(1024, 1024, {0, 255, 255, 255}));
    configure(withProbe());
    const std::string screenshot = folder.path + "/last.png";
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, 60, "--screenshot '" + screenshot + "'", "SHELLTEST_DEBUG_LOG=1");
    ASSERT_EQ(0, result.status) << result.output;
    const std::vector<std::string> console = consoleLines(result.output);
    const std::vector<std::string> report = linesWith(console, "Texture ");
    expectLines(packageGolden("image-page"),
                linesWith(linesWith(linesWith(console, "Texture ", false), "Total Textures:", false), "-----", false),
                result.output);

    // The second and third images of a source came from the cache; after a dispose the source is fetched anew.
    const auto count = [&result](const std::string& text) {
        size_t found = 0;
        for (size_t at = result.output.find(text); at != std::string::npos; at = result.output.find(text, at + 1)) {
            ++found;
        }
        return found;
    };
    EXPECT_EQ(2u, count("\n Image Loaded from cache: blue.png\n")) << result.output;
    EXPECT_EQ(1u, count("\n Image Loaded from cache: grey.png\n")) << result.output;

    // The report lists the textures by memory: the reduced picture's half-size target, then the square, then the
    // one a deny rule kept whole.
    std::vector<std::string> pictures;
    for (const std::string& line : report) {
        for (const char* source : {" - big.png", " - keep-big.png", " - square.png"}) {
            if (line.size() >= std::string(source).size() &&
                line.compare(line.size() - std::string(source).size(), std::string::npos, source) == 0) {
                pictures.push_back(line.substr(line.find(" size ")));
            }
        }
    }
    EXPECT_EQ((std::vector<std::string>{
                  " size 750x400 (1024x512) Memory: 2.00 MB (wasted 0.86 MB) src: DATA - big.png",
                  " size 1024x1024 (1024x1024) Memory: 4.00 MB (wasted 0.00 MB) src: IMAGE - square.png",
                  " size 1500x800 (2048x1024) Memory: 8.00 MB (wasted 3.42 MB) src: IMAGE - keep-big.png"}),
              pictures)
        << result.output;

    const testsupport::PngImage image = testsupport::readPng(screenshot);
    ASSERT_EQ(320u, image.width) << result.output;
    EXPECT_TRUE(testsupport::GoldenImages::matches("service-image-page.png", image.width, image.height, image.rgba));
}

} // namespace
