/*
 * Sums frame times and turns them into a short text about once per second of application time. The
 * application time decides when a figure is due, while the measured time decides what it says. The
 * sums are cleared together after a figure, so no frame counts in two of them.
 */
#include "com/tessarine/service/js/FrameRateFigure.h"

#include <cstdio>


namespace com {
namespace tessarine {
namespace service {
namespace js {

namespace {
const uint64 REPORT_EVERY_MILLISECONDS = 1000;
}

FrameRateFigure::FrameRateFigure() : appMilliseconds(0), measuredMilliseconds(0), frameCount(0) {}

bool FrameRateFigure::addFrame(uint64 appTime, uint64 measuredTime, bool framesPerSecond, std::string& figure) {
    appMilliseconds += appTime;
    measuredMilliseconds += measuredTime;
    ++frameCount;
    if (appMilliseconds < REPORT_EVERY_MILLISECONDS) {
        return false;
    }
    const float64 average = static_cast<float32>(measuredMilliseconds) / static_cast<float32>(frameCount);
    char text[64];
    if (!framesPerSecond) {
        std::snprintf(text, sizeof text, "%.2fms", average);
    } else if (average <= 0.0) {
        // 1000 / 0 is no number of frames; converting it to an integer is undefined.
        std::snprintf(text, sizeof text, "0");
    } else {
        // 60 frames measured at 960 ms in total average 16.0 ms; 1000 / 16.0 is 62.5, cut to "62".
        const float64 perSecond = 1000.0 / average;
        std::snprintf(text, sizeof text, "%u",
                      perSecond < 4294967295.0 ? static_cast<uint32>(perSecond) : static_cast<uint32>(4294967295u));
    }
    figure = text;
    // Time beyond 1000 ms is dropped, not carried into the next figure.
    appMilliseconds = 0;
    measuredMilliseconds = 0;
    frameCount = 0;
    return true;
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
