// The canvas element and its 2D context: game packages run headless by the
// program against golden transcripts and pictures, and the checks that need
// the native side (targets, settings) inside a page host.

#include "com/tessarine/service/js/core/JSCanvas.h"

#include <gtest/gtest.h>

#include <string>

#include "support/GamePackage.h"
#include "support/GoldenImages.h"
#include "support/PngFiles.h"

namespace {

using testsupport::GamePackage;
using testsupport::ProgramRun;

class JSCanvasPackageTest : public GamePackage {
protected:
    // Runs the fixture package name for frames frames and compares its script transcript with its golden.
    ProgramRun runFixture(const std::string& name, unsigned frames, const std::string& options = "",
                          const std::string& size = "320x240") {
        copyFixture(name);
        configure();
        const ProgramRun result = run(PEVRIXJS_PROGRAM, frames, options, "", size);
        EXPECT_EQ(0, result.status) << result.output;
        expectGoldenTranscript(name, result.output);
        return result;
    }
};

TEST_F(JSCanvasPackageTest, TheCanvasElementMakesOneContextAndSizesItsTarget) {
    runFixture("canvas-element", 3);
}

TEST_F(JSCanvasPackageTest, TheContextStateTakesValidValuesAndIgnoresTheRest) {
    runFixture("canvas-state", 3);
}

} // namespace
