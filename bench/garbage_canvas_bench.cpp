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
// Then a game that keeps 3 million objects alive and fills a budget of
// 64 MiB (as --memory-budget 64) with canvases it keeps, for 2000 frames of
// each: drawing on its own canvases alone; asking besides for one canvas
// more each frame, refused; drawing besides with WebGL each frame a draw the
// budget has no room for, refused. For each: the mean and longest frame and
// the forced collections, and what one full collection of that heap costs.
// The refused games run headless first, for a twentieth of the frames: the
// clock virtual, moved on a sixtieth of a second a frame, so that a
// collection takes none of the game's time and every refusal collects.
//
// Then, in frames paced at 60 a second as a window shows them, games that
// fill a budget of 64 MiB with canvases they keep beside 300,000 and then
// 3 million live objects (after paying back what the games above owe): how
// many refused frames in a row, each asking for one canvas more, collect
// before one does not (in the frame after them a level let go of and asked
// for at its start would get its first canvas a frame late); and a game
// keeping 2 million objects, refused a canvas for eleven frames, that lets
// go of its level in the last and asks for two pictures of 1448 x 1448 by
// Image.src: the frame each loads or fails in.
//
//   pevrixjs-bench-garbage-canvas [frame-scale]    (0.5 runs half the frames)

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "com/tessarine/core/util/MemoryBudget.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/engine/GarbageCollection.h"
#include "BenchPage.h"
#include "platform/Clock.h"
#include "support/PageTestHost.h"
#include "support/VirtualTime.h"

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

// What one full collection of the page's heap takes, in milliseconds.
double fullCollectionMilliseconds(testsupport::PageTestHost& page) {
    const Clock::time_point start = Clock::now();
    com::tessarine::service::js::engine::collectGarbageNow(page.context());
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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

// Frames of the script frame, each a script turn, the scene drawn and glFinish, apart by whether one forced a
// collection. Headless, each first moves the virtual clock on by a frame, as a headless run's frames do.
Figures runFrames(testsupport::PageTestHost& page, int frameCount, const std::string& frame, bool headless = false) {
    Figures figures;
    const uint64 collectionsBefore = forcedCollections();
    for (int i = 0; i < frameCount; ++i) {
        if (headless) {
            platform::Clock::advance(1000000000 / 60);
        }
        const uint64 before = forcedCollections();
        const Clock::time_point start = Clock::now();
        page.script().evaluate(frame);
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

Figures run(testsupport::PageTestHost& page, int frameCount, int perFrame, int side) {
    const std::string make = "for (var i = 0; i < " + std::to_string(perFrame) +
                             "; ++i) {"
                             "  var c = document.createElement('canvas'); c.width = " + std::to_string(side) +
                             "; c.height = " + std::to_string(side) +
                             ";  var g = c.getContext('2d');"
                             "  if (g === null) { ++refused; } else { g.fillRect(0, 0, 1, 1); }"
                             "}";
    page.script().evaluate("var refused = 0;");
    return runFrames(page, frameCount, make);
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

void printFrames(const char* label, const Figures& figures) {
    std::printf("%s: frame %.3f ms mean, %.3f ms longest; %llu forced collections in %d frames\n", label,
                figures.total / std::max(1, figures.frames), figures.longest,
                static_cast<unsigned long long>(figures.collections), figures.frames);
    std::fflush(stdout);
}

// A game with a large live heap whose budget is full of what it keeps, refused or not each frame.
void runRefusedGame(testsupport::PageTestHost& page, int frameCount) {
    com::tessarine::core::util::MemoryBudget& budget =
        com::tessarine::service::js::WebKitContext::getInstance()->getMemoryBudget();
    const uint64 limit = budget.getLimit();
    // The canvases the frames above left go first, so that the budget holds only what this game keeps.
    page.script().evaluate("c = null; g = null;");
    com::tessarine::service::js::engine::collectGarbageNow(page.context());
    budget.setLimit(64ULL * 1024 * 1024);
    // Headless first, from before the level fills the budget: a headless run's clock is virtual from its start, so
    // the collection of that last, refused request costs it nothing.
    std::optional<testsupport::VirtualTime> headless;
    headless.emplace();
    page.script().evaluate(
        "var live = []; for (var i = 0; i < 3000000; ++i) { live.push({index: i}); }"
        "var gl = document.createElement('canvas').getContext('webgl');"
        "function shader(type, source) { var s = gl.createShader(type); gl.shaderSource(s, source);"
        "  gl.compileShader(s); return s; }"
        "var program = gl.createProgram();"
        "gl.attachShader(program, shader(gl.VERTEX_SHADER, 'void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0);"
        "  gl_PointSize = 1.0; }'));"
        "gl.attachShader(program, shader(gl.FRAGMENT_SHADER, 'void main() { gl_FragColor = vec4(1.0); }'));"
        "gl.linkProgram(program);"
        "function canvas(side) { var c = document.createElement('canvas'); c.width = side; c.height = side;"
        "  return c.getContext('2d') ? c : null; }"
        "var level = []; for (var c = canvas(512); c !== null; c = canvas(512)) { level.push(c); }"
        "var drawn = 0;");
    page.renderer().setWebGLMode(false);
    const std::string draw = "var g = level[drawn++ % level.length].getContext('2d'); g.fillRect(drawn % 500, 0, 8, 8);";
    const std::string kept = page.script().text(page.script().evaluate("level.length"));
    std::printf("3 million live objects, a budget of 64 MiB holding %s canvases of 512 x 512 (%llu bytes used):\n",
                kept.c_str(), static_cast<unsigned long long>(budget.getUsed()));
    const std::string askMore = draw + "var more = canvas(512); if (more !== null) { level.push(more); }";
    const std::string drawMore = draw + "gl.useProgram(program); gl.drawArrays(gl.POINTS, 0, 65536); gl.getError();";
    const int headlessFrames = std::max(1, frameCount / 20);
    printFrames("  headless, drawing and one canvas more asked each frame, refused",
                runFrames(page, headlessFrames, askMore, true));
    printFrames("  headless, drawing and a WebGL draw each frame, refused",
                runFrames(page, headlessFrames, drawMore, true));
    headless.reset();
    printFrames("  drawing, nothing refused", runFrames(page, frameCount, draw));
    printFrames("  drawing and one canvas more asked each frame, refused", runFrames(page, frameCount, askMore));
    printFrames("  drawing and a WebGL draw each frame, refused", runFrames(page, frameCount, drawMore));
    std::printf("  a full collection of that heap alone: %.3f ms\n", fullCollectionMilliseconds(page));
    page.script().evaluate("live = null; level = null; gl = null;");
    budget.setLimit(limit);
}

// Frames at 60 a second, as a window shows them: each waits for its turn on the system's clock, and one after a frame
// that took longer starts at once, without catching up.
class SixtyFrames {
public:
    SixtyFrames() : next(Clock::now()) {}
    void waitForTurn() {
        next = std::max<Clock::time_point>(next + std::chrono::nanoseconds(1000000000 / 60), Clock::now());
        std::this_thread::sleep_until(next);
    }

private:
    Clock::time_point next;
};

// A game keeping objects live objects and a budget of 64 MiB full of 512 x 512 canvases it keeps; the time it owes
// for fruitless collections is paid back first (the clock of a window is the system's). Answers what one full
// collection of its heap takes, in milliseconds.
double startLevelGame(testsupport::PageTestHost& page, int objects) {
    com::tessarine::core::util::MemoryBudget& budget =
        com::tessarine::service::js::WebKitContext::getInstance()->getMemoryBudget();
    com::tessarine::service::js::engine::collectGarbageNow(page.context());
    budget.setLimit(64ULL * 1024 * 1024);
    page.script().evaluate("var live = []; for (var i = 0; i < " + std::to_string(objects) +
                           "; ++i) { live.push({index: i}); }"
                           "function canvas(side) { var c = document.createElement('canvas'); c.width = side;"
                           "  c.height = side; return c.getContext('2d') ? c : null; }"
                           "var level = []; for (var c = canvas(512); c !== null; c = canvas(512)) { level.push(c); }");
    const double collection = fullCollectionMilliseconds(page);
    // At most a second and sixteen collections are owed: more than ten seconds' worth only if one of the heaps here
    // took more than half a second to collect.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    return collection;
}

void endLevelGame(testsupport::PageTestHost& page, uint64 limit) {
    page.script().evaluate("live = null; level = null;");
    com::tessarine::service::js::engine::collectGarbageNow(page.context());
    com::tessarine::service::js::WebKitContext::getInstance()->getMemoryBudget().setLimit(limit);
}

// Refused frames in a row that collect before one does not: a level let go of and asked for at the start of the
// frame after them gets its first canvas a frame late, as its first request is just like theirs.
void runRefusedFramesThatCollect(testsupport::PageTestHost& page, int objects) {
    const uint64 limit = com::tessarine::service::js::WebKitContext::getInstance()->getMemoryBudget().getLimit();
    const double collection = startLevelGame(page, objects);
    SixtyFrames pace;
    int collecting = 0;
    double asking = 0;
    for (; collecting < 600; ++collecting) {
        pace.waitForTurn();
        page.renderer().renderScene();
        const uint64 before = forcedCollections();
        const Clock::time_point start = Clock::now();
        page.script().evaluate("var more = canvas(512); if (more !== null) { level.push(more); }");
        const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        glFinish();
        if (forcedCollections() == before) {
            break;
        }
        asking += milliseconds;
    }
    std::printf("%d live objects (a full collection %.3f ms), refused a canvas each frame at 60 frames a second: the "
                "first %d refused frames collect (%.3f ms each request, mean), the next does not\n",
                objects, collection, collecting, asking / std::max(1, collecting));
    std::fflush(stdout);
    endLevelGame(page, limit);
}

// A game refused a canvas for eleven frames lets go of its level in the last and asks for two pictures of 1448 x
// 1448, a quarter of its budget each: the frame, counted from the first refused one, in which each loads or fails.
void runPicturesAfterALevel(testsupport::PageTestHost& page, int objects) {
    const uint64 limit = com::tessarine::service::js::WebKitContext::getInstance()->getMemoryBudget().getLimit();
    page.script().evaluate("var painted = document.createElement('canvas'); painted.width = 1448;"
                           "painted.height = 1448; painted.getContext('2d').fillRect(0, 0, 700, 700);"
                           "var picture = painted.toDataURL(); painted = null;");
    const double collection = startLevelGame(page, objects);
    page.script().evaluate("var frame = 0, answers = [];"
                           "function ask(name) { var image = new Image();"
                           "  image.onload = function () { answers.push(name + ' loads in frame ' + frame); };"
                           "  image.onerror = function () { answers.push(name + ' fails in frame ' + frame); };"
                           "  image.src = picture; }");
    // The script runs after the frame's tick, as an animation frame does; the pictures load in the ticks.
    SixtyFrames pace;
    for (int frame = 1; frame <= 600; ++frame) {
        pace.waitForTurn();
        page.script().evaluate("frame = " + std::to_string(frame) + ";");
        page.renderer().renderScene();
        if (frame <= 11) {
            page.script().evaluate("var more = canvas(512); if (more !== null) { level.push(more); }");
        }
        if (frame == 11) {
            page.script().evaluate("level = null; ask('the first'); ask('the second');");
        }
        glFinish();
        if (page.script().text(page.script().evaluate("answers.length")) == "2") {
            break;
        }
    }
    std::printf("%d live objects (a full collection %.3f ms), refused a canvas in frames 1 to 11 at 60 frames a second, "
                "its level let go of in frame 11 after the refusal and two pictures of 1448 x 1448 asked for: %s\n",
                objects, collection, page.script().text(page.script().evaluate("answers.join(', ')")).c_str());
    std::fflush(stdout);
    page.script().evaluate("picture = null;");
    endLevelGame(page, limit);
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
    std::printf("a full collection of the page alone: %.3f ms\n", fullCollectionMilliseconds(page));
    runRefusedGame(page, std::max(1, static_cast<int>(2000 * scale)));
    runRefusedFramesThatCollect(page, 300000);
    runRefusedFramesThatCollect(page, 3000000);
    runPicturesAfterALevel(page, 2000000);
    return 0;
}
