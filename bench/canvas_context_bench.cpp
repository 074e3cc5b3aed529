// The cost of making canvas contexts: prints the seconds that 10,000 2D
// contexts on canvases of 64 × 64 pixels take to make (each canvas made by
// the script, then its getContext("2d")), and the milliseconds per context,
// both in wall time and in the process's processor time (all its threads,
// the GL driver's included), which a loaded machine disturbs less.
// Then the same for as many canvases made the way a game makes its sprites
// and text labels: each painted (a rectangle and a line of text) and drawn
// once onto a stage canvas of 1024 × 768.
// The contexts are kept, as a game that makes them keeps them.
//
// It runs the script on the tests' page host, at 1024 × 768.
//
//   pevrixjs-bench-canvas-contexts [count]

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <string>

#include "com/tessarine/core/Logger.h"
#include "support/PageTestHost.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs script, which makes count contexts into the array contexts, and prints its times under label.
void measure(testsupport::PageTestHost& page, int count, const char* label, const std::string& script) {
    glFinish();
    const std::clock_t processorStart = std::clock();
    const Clock::time_point start = Clock::now();
    page.script().evaluate(script);
    glFinish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double processorSeconds = static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC;
    const bool made =
        page.script().text(page.script().evaluate("contexts.every(function (c) { return c !== null; })")) == "true";
    std::printf("%d 2D contexts of 64 x 64%s: %.3f s, %.3f ms per context; processor time %.3f s, %.3f ms per "
                "context%s\n",
                count, label, seconds, seconds * 1e3 / count, processorSeconds, processorSeconds * 1e3 / count,
                made ? "" : " (some were refused)");
    page.script().evaluate("contexts = null;");
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    testsupport::PageTestHost page(true, 1024, 768);
    com::tessarine::core::Logger::setMinimumLevel(com::tessarine::core::Logger::LEVEL_WARNING);
    if (!page.ready()) {
        std::fprintf(stderr, "no GL renderer\n");
        return 1;
    }
    // The first context pays for what every later one shares (the renderer's programs).
    page.script().evaluate("var first = document.createElement('canvas').getContext('2d');");
    const std::string loop = "var contexts = []; for (var i = 0; i < " + std::to_string(count) +
                             "; ++i) {"
                             "  var c = document.createElement('canvas'); c.width = 64; c.height = 64;"
                             "  var context = c.getContext('2d'); contexts.push(context);";
    measure(page, count, "", loop + "}");
    page.script().evaluate("var stage = document.createElement('canvas'); stage.width = 1024; stage.height = 768;"
                           "var onStage = stage.getContext('2d');");
    measure(page, count, ", painted and drawn once",
            loop + "  if (context) {"
                   "    context.fillStyle = 'rgb(200,120,40)'; context.fillRect(8, 8, 48, 24);"
                   "    context.fillStyle = 'white'; context.font = '12px sans-serif';"
                   "    context.fillText('label ' + i, 4, 48);"
                   "    onStage.drawImage(c, (i * 37) % 960, (i * 23) % 704);"
                   "  }"
                   "}");
    page.script().evaluate("first = null; stage = null; onStage = null;");
    return 0;
}
