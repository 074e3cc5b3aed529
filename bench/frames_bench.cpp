// Frames under a game's heavy use of timers and localStorage: prints the
// milliseconds frames take (the mean and the longest) while
//
//   - 0, 10,000 and 100,000 timeouts wait, none of them due;
//   - a 100 MB localStorage item is set: the setItem itself, the frame that
//     ends with it and the frame after, then the wait until it is saved;
//   - a store of 200,000 items gets one setItem each frame.
//
// A frame is what a game's frame costs the main thread: a script turn, the
// scene drawn (which runs the timeline: timers, the animation frame) and one
// pass of the main loop (where saves are started). It runs on the tests'
// page host, at 320 × 480, with the storage folders in a temporary folder of
// its own.
//
//   pevrixjs-bench-frames [count-scale]    (0.1 takes a tenth of each count)

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "com/tessarine/service/js/core/LocalStorageManager.h"
#include "platform/MainLoop.h"
#include "BenchPage.h"
#include "support/PageTestHost.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One frame: script (may be empty), the scene with its timeline, one main-loop pass. Answers its milliseconds.
double frame(testsupport::PageTestHost& page, const std::string& script) {
    const Clock::time_point start = Clock::now();
    if (!script.empty()) {
        page.script().evaluate(script);
    }
    page.renderer().renderScene();
    glFinish();
    // The pass alone: what waits for its saves is not the frame's.
    platform::MainLoop::getMain().runUntilIdle();
    return millisecondsSince(start);
}

struct Frames {
    int count = 0;
    double total = 0;
    double longest = 0;

    void add(double milliseconds) {
        ++count;
        total += milliseconds;
        longest = std::max(longest, milliseconds);
    }
};

void print(const std::string& label, const Frames& frames) {
    std::printf("%-56s %9.3f ms mean %9.3f ms longest (%d frames)\n", label.c_str(),
                frames.count > 0 ? frames.total / frames.count : 0.0, frames.longest, frames.count);
    std::fflush(stdout);
}

void print(const std::string& label, double milliseconds) {
    std::printf("%-56s %9.3f ms\n", label.c_str(), milliseconds);
    std::fflush(stdout);
}

// Up to count frames of script, but none begun after budget seconds: a frame that stalls ends the figure early.
Frames frames(testsupport::PageTestHost& page, int count, const std::string& script, double budget = 10.0) {
    Frames measured;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < count && millisecondsSince(start) < budget * 1000.0; ++i) {
        measured.add(frame(page, script));
    }
    return measured;
}

int scaled(int n, double scale) {
    return std::max(1, static_cast<int>(n * scale));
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
    frames(page, 10, "");

    // Timeouts a day away: none is due in these frames.
    page.script().evaluate("var pending = [];");
    for (const int waiting : {0, 10000, 100000}) {
        const int count = waiting == 0 ? 0 : scaled(waiting, scale);
        page.script().evaluate("pending.forEach(clearTimeout); pending = [];"
                               "for (var i = 0; i < " + std::to_string(count) + "; ++i)"
                               "  pending.push(setTimeout(function () {}, 86400000 + i));");
        print("frame with " + std::to_string(count) + " timeouts waiting", frames(page, 100, ""));
    }
    page.script().evaluate("pending.forEach(clearTimeout); pending = [];");

    // A saved game as JSON: quotes, digits and single blanks, with a "<" and an "&" to escape now and then.
    const int megabytes = scaled(100, scale);
    const std::string record = "{\"level\":12,\"name\":\"Ann & Bob\",\"score\":[1,2,3],\"hp<max\":true},";
    // Joined, so that it is one flat string, as JSON.stringify makes it (a repeated one would be flattened first).
    page.script().evaluate("var big = new Array(Math.floor(" + std::to_string(megabytes) + " * 1024 * 1024 / " +
                           std::to_string(record.size()) + ") + 1).join('" + record + "');");
    const Clock::time_point setStart = Clock::now();
    page.script().evaluate("localStorage.setItem('big', big);");
    const double set = millisecondsSince(setStart);
    const std::string mb = std::to_string(megabytes) + " MB";
    print("localStorage setItem of " + mb, set);
    print("the frame that ends with it (setItem included)", set + frame(page, ""));
    print("the frame after it", frame(page, ""));
    const Clock::time_point savedStart = Clock::now();
    com::tessarine::service::js::core::LocalStorageManager::getInstace().finishSaves();
    print("then until the item is on the disk", millisecondsSince(savedStart));
    page.script().evaluate("localStorage.clear(); big = null;");
    frames(page, 3, "");

    // Many small items, then one changed each frame.
    const int keys = scaled(200000, scale);
    page.script().evaluate("for (var i = 0; i < " + std::to_string(keys) +
                           "; ++i) localStorage.setItem('key' + i, 'value ' + i); var turn = 0;");
    print("the frame after " + std::to_string(keys) + " setItem calls", frame(page, ""));
    print("one setItem a frame among " + std::to_string(keys) + " items",
          frames(page, 120, "localStorage.setItem('key' + (turn++ % 100), 'changed ' + turn);"));
    page.script().evaluate("localStorage.clear();");
    frame(page, "");
    return 0;
}
