// Frames of a game that makes large canvases and drops them: prints, for
//
//   - 120 frames that each make one 4096 × 4096 canvas, draw a pixel on it
//     and drop it;
//   - 300 frames that each make ten 1024 × 1024 canvases alike;
//
// how many getContext calls were refused (null), the mean and the longest
// frame in milliseconds, how many times the engine was made to collect its
// garbage before a refusal and the mean and longest of the frames with such
// a collection and of the others, and the process's peak memory; then what
// one full collection of the page costs alone. The game's memory budget is
// the default.
//
// A frame is a script turn, the scene drawn (which runs the timeline) and
// glFinish. It runs on the tests' page host, at 320 × 480.
//
//   pevrixjs-bench-garbage-canvas [frame-scale]    (0.5 runs half the frames)

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/engine/GarbageCollection.h"
#include "BenchPage.h"
#include "support/PageTestHost.h"

namespace {

using Clock = std::chrono::steady_clock;

// The process's peak resident memory in MiB, as the kernel counts it.
double peakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmHWM:") == 0) {
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return 0.0;
}

uint64 forcedCollections() {
    return com::tessarine::service::js::WebKitContext::getInstance()->getForcedCollectionCount();
}

struct Figures {
    int frames = 0;
    double total = 0;
    double longest = 0;
    // The frames in which a collection was forced, and the others.
    int collectingFrames = 0;
    double collectingTotal = 0;
    double longestCollecting = 0;
    double longestOther = 0;
    uint64 collections = 0;
};

Figures run(testsupport::PageTestHost& page, int frameCount, int perFrame, int side) {
    const std::string make = "for (var i = 0; i < " + std::to_string(perFrame) +
                             "; ++i) {"
                             "  var c = document.createElement('canvas'); c.width = " + std::to_string(side) +
                             "; c.height = " + std::to_string(side) +
                             ";  var g = c.getContext('2d');"
                             "  if (g === null) { ++refused; } else { g.fillRect(0, 0, 1, 1); }"
                             "}";
    page.script().evaluate("var refused = 0;");
    Figures figures;
    const uint64 collectionsBefore = forcedCollections();
    for (int frame = 0; frame < frameCount; ++frame) {
        const uint64 before = forcedCollections();
        const Clock::time_point start = Clock::now();
        page.script().evaluate(make);
        page.renderer().renderScene();
        glFinish();
        const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++figures.frames;
        figures.total += milliseconds;
        figures.longest = std::max(figures.longest, milliseconds);
        if (forcedCollections() != before) {
            ++figures.collectingFrames;
            figures.collectingTotal += milliseconds;
            figures.longestCollecting = std::max(figures.longestCollecting, milliseconds);
        } else {
            figures.longestOther = std::max(figures.longestOther, milliseconds);
        }
    }
    figures.collections = forcedCollections() - collectionsBefore;
    return figures;
}

void print(const char* label, testsupport::PageTestHost& page, const Figures& figures, int perFrame) {
    const std::string refused = page.script().text(page.script().evaluate("refused"));
    const int others = figures.frames - figures.collectingFrames;
    std::printf("%s: %s of %d refused; frame %.3f ms mean, %.3f ms longest; %llu forced collections; the frames "
                "with one %.3f ms mean, %.3f ms longest; the others %.3f ms mean, %.3f ms longest; peak %.0f MiB\n",
                label, refused.c_str(), figures.frames * perFrame, figures.total / std::max(1, figures.frames),
                figures.longest, static_cast<unsigned long long>(figures.collections),
                figures.collectingTotal / std::max(1, figures.collectingFrames), figures.longestCollecting,
                (figures.total - figures.collectingTotal) / std::max(1, others), figures.longestOther, peakMiB());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
    BenchPage bench(320, 480);
    testsupport::PageTestHost& page = bench.page;
    if (!page.ready()) {
        std::fprintf(stderr, "no GL renderer\n");
        return 1;
    }
    // The first context pays for what every later one shares (the renderer's programs).
    page.script().evaluate("document.createElement('canvas').getContext('2d');");
    page.renderer().renderScene();
    glFinish();
    const int big = std::max(1, static_cast<int>(120 * scale));
    print("one 4096 x 4096 canvas a frame", page, run(page, big, 1, 4096), 1);
    const int small = std::max(1, static_cast<int>(300 * scale));
    print("ten 1024 x 1024 canvases a frame", page, run(page, small, 10, 1024), 10);
    // What one full collection of this page costs by itself, the garbage gone.
    const Clock::time_point start = Clock::now();
    com::tessarine::service::js::engine::collectGarbageNow(page.context());
    std::printf("a full collection of the page alone: %.3f ms\n",
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    return 0;
}
