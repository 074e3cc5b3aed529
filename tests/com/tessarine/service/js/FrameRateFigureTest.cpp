/*
 * Feeds a fresh FrameRateFigure 62 equal frames that must give nothing, a 63rd that must give a
 * text, and one more that must give nothing again. Each case sets the application time that fills
 * the second, the measured time behind the figure and the form the text takes.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/service/js/FrameRateFigure.h"

namespace {

using com::tessarine::service::js::FrameRateFigure;

struct FrameRateCase {
    const char* name;
    uint64 appMilliseconds;
    uint64 measuredMilliseconds;
    bool framesPerSecond;
    const char* figure;
};

// Frames of a fixed-step 60 Hz clock read 16 whole milliseconds each: the 63rd frame passes the second.
const FrameRateCase CASES[] = {
    {"whole frames at 60 Hz", 16, 16, true, "62"},
    {"drawing time in milliseconds", 16, 3, false, "3.00ms"},
    {"drawing that takes no measurable time", 16, 0, false, "0.00ms"},
    {"frames faster than a millisecond give no rate", 16, 0, true, "0"},
};

class FrameRateFigureTest : public ::testing::TestWithParam<FrameRateCase> {};

TEST_P(FrameRateFigureTest, GivesItsFigureOnceASecondOfApplicationTimeHasPassed) {
    const FrameRateCase& c = GetParam();
    FrameRateFigure rate;
    std::string figure;
    for (int frame = 1; frame < 63; ++frame) {
        ASSERT_FALSE(rate.addFrame(c.appMilliseconds, c.measuredMilliseconds, c.framesPerSecond, figure)) << frame;
    }
    ASSERT_TRUE(rate.addFrame(c.appMilliseconds, c.measuredMilliseconds, c.framesPerSecond, figure));
    EXPECT_EQ(c.figure, figure);
    // The sums start over: the next figure needs another second.
    EXPECT_FALSE(rate.addFrame(c.appMilliseconds, c.measuredMilliseconds, c.framesPerSecond, figure));
}

INSTANTIATE_TEST_SUITE_P(Figures, FrameRateFigureTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<FrameRateCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter name, and each must be unique, so two case names may not
                             // differ in punctuation alone.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
