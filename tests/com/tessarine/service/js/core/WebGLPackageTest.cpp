// Games drawing with WebGL, run headless by the program: the script transcript
// and the last frame against goldens.

#include <gtest/gtest.h>

#include <string>

#include "support/GamePackage.h"
#include "support/GoldenImages.h"
#include "support/PngFiles.h"

namespace {

using testsupport::ProgramRun;

class WebGLPackageTest : public testsupport::GamePackage {
protected:
    // Runs the fixture package name for frames frames at 320 × 240; the last frame is answered in picture.
    ProgramRun runFixture(const std::string& name, unsigned frames, testsupport::PngImage& picture,
                          const std::string& options = "") {
        copyFixture(name);
        configure();
        const std::string screenshot = folder.path + "/last.png";
        const ProgramRun result =
            run(PEVRIXJS_PROGRAM, frames, "--screenshot '" + screenshot + "' " + options, "", "320x240");
        EXPECT_EQ(0, result.status) << result.output;
        picture = testsupport::readPng(screenshot);
        return result;
    }
};

TEST_F(WebGLPackageTest, AnIndexedQuadDrawsOnTheScreenCanvas) {
    testsupport::PngImage picture;
    const ProgramRun result = runFixture("webgl-quad", 4, picture);
    expectGoldenTranscript("webgl-quad", result.output);
    ASSERT_EQ(320u, picture.width) << result.output;
    EXPECT_TRUE(testsupport::GoldenImages::matches("service-webgl-quad.png", picture.width, picture.height,
                                                   picture.rgba));
}

TEST_F(WebGLPackageTest, AnOffscreenCanvasDrawnByWebGLShowsInThePage) {
    testsupport::PngImage picture;
    const ProgramRun result = runFixture("webgl-offscreen", 3, picture);
    expectGoldenTranscript("webgl-offscreen", result.output);
    ASSERT_EQ(320u, picture.width) << result.output;
    EXPECT_TRUE(testsupport::GoldenImages::matches("service-webgl-offscreen.png", picture.width, picture.height,
                                                   picture.rgba));
}

TEST_F(WebGLPackageTest, UnderOpenGLES1ThereIsNoWebGL) {
    testsupport::PngImage picture;
    const ProgramRun result = runFixture("webgl-quad", 2, picture, "--gles1");
    EXPECT_TRUE(contains(scriptTranscript(result.output), "INFO context: null")) << result.output;
}

} // namespace
