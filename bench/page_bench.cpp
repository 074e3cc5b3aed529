// Heavy pages: prints the seconds that scripts building big pages take,
// each until the page is drawn once (or, for the store, saved):
//
//   - 20,000 styled divs appended to the body one by one;
//   - a chain of 20,000 nested divs built by script, from its leaf up (as a
//     page's parser builds it) and from its root down;
//   - 10,000 canvases of 64 × 64 pixels, each with its 2D context;
//   - a 100 MB localStorage item (a saved game as JSON): the setItem, then
//     the save on the next pass of the main loop, then 100 further setItem
//     calls of one pass and their one save.
//
// It runs the scripts on the tests' page host, at 1024 × 768, with the
// storage folders in a temporary folder of its own.
//
//   pevrixjs-bench-page [count-scale]    (0.1 builds a tenth of each page)

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchPage.h"
#include "support/PageTestHost.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs script, then draws one frame; prints the seconds both took.
void timePage(testsupport::PageTestHost& page, const char* label, const std::string& script) {
    const Clock::time_point start = Clock::now();
    page.script().evaluate(script);
    page.renderer().renderScene();
    glFinish();
    std::printf("%-52s %8.3f s\n", label, secondsSince(start));
    std::fflush(stdout);
    // The next page starts from an empty body.
    page.script().evaluate("while (document.body.firstChild) document.body.removeChild(document.body.firstChild);");
}

std::string count(int n, double scale) {
    return std::to_string(static_cast<int>(n * scale));
}

} // namespace

int main(int argc, char** argv) {
    const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
    BenchPage bench(1024, 768);
    testsupport::PageTestHost& page = bench.page;
    if (!page.ready()) {
        std::fprintf(stderr, "no GL renderer\n");
        return 1;
    }

    const std::string divs = count(20000, scale);
    timePage(page, ("appended divs: " + divs).c_str(),
             "for (var i = 0; i < " + divs + "; ++i) {"
             "  var d = document.createElement('div');"
             "  d.style.cssText = 'position:absolute;left:' + (i % 100) + 'px;top:' + (i % 70) + 'px;"
             "width:10px;height:10px;background-color:#336699';"
             "  document.body.appendChild(d);"
             "}");
    timePage(page, ("nested divs built from the leaf up: " + divs).c_str(),
             "var leaf = document.createElement('div');"
             "for (var i = 1; i < " + divs + "; ++i) {"
             "  var up = document.createElement('div'); up.appendChild(leaf); leaf = up;"
             "}"
             "document.body.appendChild(leaf);");
    timePage(page, ("nested divs built from the root down: " + divs).c_str(),
             "var at = document.body;"
             "for (var i = 0; i < " + divs + "; ++i) {"
             "  var down = document.createElement('div'); at.appendChild(down); at = down;"
             "}");
    const std::string canvases = count(10000, scale);
    timePage(page, ("canvases with 2D contexts: " + canvases).c_str(),
             "var contexts = [];"
             "for (var i = 0; i < " + canvases + "; ++i) {"
             "  var c = document.createElement('canvas'); c.width = 64; c.height = 64;"
             "  contexts.push(c.getContext('2d'));"
             "}");
    page.script().evaluate("contexts = null;");

    const std::string megabytes = count(100, scale);
    // A saved game as JSON: quotes, digits and single blanks, with a "<" and an "&" to escape now and then.
    const std::string record = "{\"level\":12,\"name\":\"Ann & Bob\",\"score\":[1,2,3],\"hp<max\":true},";
    page.script().evaluate("var big = '" + record + "'.repeat(" + megabytes + " * 1024 * 1024 / " +
                           std::to_string(record.size()) + ");");
    Clock::time_point start = Clock::now();
    page.script().evaluate("localStorage.setItem('big', big);");
    std::printf("%-52s %8.3f s\n", ("localStorage setItem of MB: " + megabytes).c_str(), secondsSince(start));
    start = Clock::now();
    page.script().runMainLoop();
    std::printf("%-52s %8.3f s\n", ("localStorage save of MB: " + megabytes).c_str(), secondsSince(start));
    start = Clock::now();
    page.script().evaluate("for (var i = 0; i < 100; ++i) localStorage.setItem('n', String(i));");
    page.script().runMainLoop();
    std::printf("%-52s %8.3f s\n", "100 setItem calls in one pass, and their save", secondsSince(start));
    page.script().evaluate("localStorage.clear(); big = null;");
    page.script().runMainLoop();
    return 0;
}
