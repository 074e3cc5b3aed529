// Games drawing with WebGL, run headless by the program: the script transcript
// and the last frame against goldens.

#include <gtest/gtest.h>

#include <string>

#include "support/BuildPaths.h"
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

// An indexed quad on the screen canvas; an offscreen canvas drawn by WebGL shown in the page.
TEST_F(WebGLPackageTest, QuadsDrawOnTheScreenCanvasAndOnAnOffscreenOneShownInThePage) {
    const struct Case {
        const char* fixture;
        unsigned frames;
        const char* golden;
    } cases[] = {{"webgl-quad", 4, "service-webgl-quad.png"}, {"webgl-offscreen", 3, "service-webgl-offscreen.png"}};
    for (const Case& test : cases) {
        testsupport::PngImage picture;
        const ProgramRun result = runFixture(test.fixture, test.frames, picture);
        expectGoldenTranscript(test.fixture, result.output);
        ASSERT_EQ(320u, picture.width) << result.output;
        EXPECT_TRUE(testsupport::GoldenImages::matches(test.golden, picture.width, picture.height, picture.rgba));
    }
}

TEST_F(WebGLPackageTest, UnderOpenGLES1ThereIsNoWebGL) {
    testsupport::PngImage picture;
    const ProgramRun result = runFixture("webgl-quad", 2, picture, "--gles1");
    EXPECT_TRUE(contains(scriptTranscript(result.output), "INFO context: null")) << result.output;
}

} // namespace
