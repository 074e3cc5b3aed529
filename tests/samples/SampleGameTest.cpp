// The sample game as ./run.sh runs it: headless with its touches file, twice in one data folder. The second run
// starts from the first run's best score, and the first run's last frame shows the game drawn where it should be.

#include <gtest/gtest.h>

#include <string>

#include "support/BuildPaths.h"
#include "support/PngFiles.h"
#include "support/ScriptFixturePackage.h"

namespace {

using testsupport::PngImage;
using testsupport::ProgramRun;

class SampleGameTest : public testsupport::ScriptFixturePackage {
protected:
    ProgramRun runSample(const std::string& screenshot) const {
        return testsupport::runProgram("timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='" + folder.path +
                                       "/data' " + PEVRIXJS_PROGRAM + " --headless --frames 270 --touches '" +
                                       PEVRIXJS_SAMPLE_TOUCHES + "' --screenshot '" + screenshot + "' '" +
                                       PEVRIXJS_SAMPLE_PACKAGE + "'");
    }
};

/*! How many pixels of the rectangle from x0, y0 up to x1, y1 pass test. */
template <typename Test> int pixelsWhere(const PngImage& image, uint32 x0, uint32 y0, uint32 x1, uint32 y1, Test test) {
    int count = 0;
    for (uint32 y = y0; y < y1; ++y) {
        for (uint32 x = x0; x < x1; ++x) {
            const uint32 p = image.pixel(x, y);
            count += test(int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255)) ? 1 : 0;
        }
    }
    return count;
}

TEST_F(SampleGameTest, TheBestScoreOutlivesTheRunAndTheFrameShowsTheGame) {
    const std::string picture = folder.path + "/first.png";
    const ProgramRun first = runSample(picture);
    ASSERT_EQ(0, first.status) << first.output;
    EXPECT_EQ(std::vector<std::string>{"best score 0"}, linesWith(consoleLines(first.output), "best score"))
        << first.output;
    const ProgramRun second = runSample(folder.path + "/second.png");
    ASSERT_EQ(0, second.status) << second.output;
    EXPECT_EQ(std::vector<std::string>{"best score 3"}, linesWith(consoleLines(second.output), "best score"))
        << second.output;

    const PngImage image = testsupport::readPng(picture);
    ASSERT_EQ(1024u, image.width);
    ASSERT_EQ(768u, image.height);
    const auto light = [](int r, int g, int b) { return r > 150 && g > 200 && b > 200; };
    const auto sky = [](int r, int, int b) { return b > r + 40 && b < 200; };
    const struct {
        const char* what;
        uint32 x0, y0, x1, y1;
        bool (*test)(int, int, int);
        int atLeast;
    } cases[] = {
        // The score's letters, in the light colour of the text.
        {"score text", 24, 8, 200, 56, light, 300},
        // The paddle, left by the finger centred at 400 (centred at 512 it would start at 432).
        {"paddle", 330, 708, 420, 722, light, 90 * 14},
        // The gradient behind the game, in place of an empty frame.
        {"sky", 40, 300, 140, 400, sky, 100 * 100},
    };
    for (const auto& c : cases) {
        EXPECT_LE(c.atLeast, pixelsWhere(image, c.x0, c.y0, c.x1, c.y1, c.test)) << c.what;
    }
}

} // namespace
