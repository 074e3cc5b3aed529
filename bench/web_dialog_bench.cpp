// A web dialog's load in a big package: prints, for a page loaded in a web view on a real page (WebKitGTK) from a
// package of 250,000 files (250 folders of 1,000, and one link that leads out), the milliseconds that the load
// holds the main loop when asked for (loadURL), the longest pass of the main loop while the page loads (what a
// frame of the game would wait), and the milliseconds until the page has loaded; three loads, as three dialogs.
// The same loads in a package of 10 files come first: what making a page costs whatever the package's size.
//
// It needs a display: run it under Xvfb, as the page tests do.
//
//   xvfb-run -a -s "-screen 0 640x480x24" build/bench/pevrixjs-bench-web-dialog [files]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "com/tessarine/core/framework/Application.h"
#include "ios/com/tessarine/core/gui/IOSGUICreator.h"
#include "ios/com/tessarine/core/gui/IOSWebView.h"
#include "platform/GLibMainContextSource.h"
#include "platform/GtkWebPage.h"
#include "platform/MainLoop.h"
#include "support/FakeSystemInfo.h"
#include "support/WebViewFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

const int64 TWO_MINUTES = 120000000000LL;
const int64 ONE_MILLISECOND = 1000000LL;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The longest time between two runs of a task that asks to run every millisecond: the main loop's longest pass.
class LongestPass {
public:
    explicit LongestPass(platform::MainLoop& loop) : loop(loop) {}

    void start() {
        longest = 0;
        running = true;
        last = Clock::now();
        tick();
    }
    void stop() { running = false; }
    double milliseconds() const { return longest; }

private:
    void tick() {
        if (!running) {
            return;
        }
        const double gap = millisecondsSince(last);
        longest = gap > longest ? gap : longest;
        last = Clock::now();
        loop.addTimer(ONE_MILLISECOND, [this]() { tick(); });
    }

    platform::MainLoop& loop;
    bool running = false;
    double longest = 0;
    Clock::time_point last;
};

// Makes a package of files beside the page and loads the page three times, each in a new view, as three dialogs.
void loadDialogs(platform::MainLoop& loop, int files) {
    using namespace com::tessarine::core;
    const testsupport::WebViewRoots roots;
    roots.usePackage();
    const Clock::time_point making = Clock::now();
    for (int folder = 0; folder * 1000 < files; ++folder) {
        const std::string path = roots.package + "/assets/" + std::to_string(folder);
        boost::filesystem::create_directories(path);
        for (int file = folder * 1000; file < files && file < (folder + 1) * 1000; ++file) {
            std::ofstream(path + "/" + std::to_string(file) + ".png");
        }
    }
    boost::filesystem::create_symlink(roots.outside + "/secret.txt", roots.package + "/assets/out.txt");
    roots.write("dialog.html", "<html><body style='margin:0;background:rgb(0,200,0)'>"
                               "<img src='inside.svg'><script src='inside.js'></script>"
                               "<script>var x = new XMLHttpRequest(); x.open('GET', 'data.json', false); "
                               "x.send();</script></body></html>");
    std::printf("a package of %d files (made in %.1f s):\n", files, millisecondsSince(making) / 1000);

    const auto application = std::make_shared<testsupport::WebViewApplication>();
    framework::Application::setInstance(application);
    application->createPlatformLayer();
    application->systemInfo = std::make_shared<testsupport::FakeSystemInfo>();
    const auto creator = std::make_shared<ios::com::tessarine::core::gui::IOSGUICreator>();
    application->guiCreator = creator;
    const auto loads = std::make_shared<testsupport::LoadRecorder>();
    LongestPass passes(loop);
    for (int dialog = 1; dialog <= 3; ++dialog) {
        const auto view =
            std::dynamic_pointer_cast<ios::com::tessarine::core::gui::IOSWebView>(creator->createWebView());
        view->addWebViewListener(loads);
        view->show();
        loads->events.clear();
        passes.start();
        const Clock::time_point asked = Clock::now();
        view->loadURL("file://" + roots.package + "/dialog.html");
        const double held = millisecondsSince(asked);
        const bool loaded = loop.runUntil([&loads]() { return loads->ended(); }, TWO_MINUTES);
        const double untilLoaded = millisecondsSince(asked);
        passes.stop();
        std::printf("  dialog %d: loadURL held the loop %8.1f ms; longest pass while loading %8.1f ms; "
                    "%s after %8.1f ms\n",
                    dialog, held, passes.milliseconds(), loaded ? loads->events.back().c_str() : "not loaded",
                    untilLoaded);
        std::fflush(stdout);
        view->end();
        loop.runUntilIdle();
    }
    framework::Application::setInstance(nullptr);
    loop.runUntilIdle();
}

} // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 250000;
    std::string error;
    if (std::getenv("DISPLAY") == nullptr || !platform::GtkWebPage::startToolkit(error)) {
        std::fprintf(stderr, "no display to show pages on %s\n", error.c_str());
        return 1;
    }
    platform::MainLoop& loop = platform::MainLoop::getMain();
    platform::GLibMainContextSource glibSource;
    loop.addSource(&glibSource);
    // A small package first: what making a page costs by itself (it starts WebKit's processes, too).
    loadDialogs(loop, 10);
    loadDialogs(loop, files);
    loop.removeSource(&glibSource);
    return 0;
}
