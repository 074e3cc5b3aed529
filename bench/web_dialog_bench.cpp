// A web dialog's load in a big package: prints, for a page loaded in a web view on a real page (WebKitGTK) from a
// package of 250,000 files (250 folders of 1,000, and one link that leads out), the milliseconds that the load
// holds the main loop when asked for (loadURL), the longest pass of the main loop while the page loads (what a
// frame of the game would wait), and the milliseconds until the page has loaded. Each load makes a new page, which
// takes its time whatever the package: loads of the same page from a package of 4 files alternate with them, and
// the medians and least times of both are printed last.
//
// It needs a display: run it under Xvfb, as the page tests do.
//
//   xvfb-run -a -s "-screen 0 640x480x24" build/bench/pevrixjs-bench-web-dialog [files]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/framework/Application.h"
#include "ios/com/tessarine/core/gui/IOSGUICreator.h"
#include "ios/com/tessarine/core/gui/IOSWebView.h"
#include "platform/GLibMainContextSource.h"
#include "platform/GtkWebPage.h"
#include "platform/MainLoop.h"
#include "platform/StorageFolders.h"
#include "support/FakeSystemInfo.h"
#include "support/WebViewFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

const int64 TWO_MINUTES = 120000000000LL;
const int64 ONE_MILLISECOND = 1000000LL;
const int ROUNDS = 5;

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

// The page of a dialog, with the files it reads, in folder.
void writeDialog(const std::string& folder) {
    boost::filesystem::create_directories(folder);
    testsupport::writeFileBytes(folder + "/dialog.html",
                                "<html><body style='margin:0;background:rgb(0,200,0)'>"
                                "<img src='inside.svg'><script src='inside.js'></script>"
                                "<script>var x = new XMLHttpRequest(); x.open('GET', 'data.json', false); "
                                "x.send();</script></body></html>");
    testsupport::writeFileBytes(folder + "/inside.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='8' "
                                                        "height='8'><rect width='8' height='8' fill='green'/></svg>");
    testsupport::writeFileBytes(folder + "/inside.js", "var ran = true;");
    testsupport::writeFileBytes(folder + "/data.json", "{\"inside\": true}");
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Loads the dialog's page in a new view, shown as a dialog is, and answers how long loadURL held the main loop.
double loadDialog(platform::MainLoop& loop, ios::com::tessarine::core::gui::IOSGUICreator& creator,
                  const std::string& package, const char* label) {
    platform::StorageFolders::setApplicationPackageFolder(package);
    const auto loads = std::make_shared<testsupport::LoadRecorder>();
    const auto view = std::dynamic_pointer_cast<ios::com::tessarine::core::gui::IOSWebView>(creator.createWebView());
    view->addWebViewListener(loads);
    view->show();
    LongestPass passes(loop);
    passes.start();
    const Clock::time_point asked = Clock::now();
    view->loadURL("file://" + package + "/dialog.html");
    const double held = millisecondsSince(asked);
    const bool loaded = loop.runUntil([&loads]() { return loads->ended(); }, TWO_MINUTES);
    const double untilLoaded = millisecondsSince(asked);
    passes.stop();
    std::printf("  %-22s loadURL held the loop %7.1f ms; longest pass while loading %7.1f ms; %s after %7.1f ms\n",
                label, held, passes.milliseconds(), loaded ? loads->events.back().c_str() : "not loaded", untilLoaded);
    std::fflush(stdout);
    view->end();
    loop.runUntilIdle();
    return held;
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
    {
        using namespace com::tessarine::core;
        const testsupport::WebViewRoots roots;
        const std::string small = roots.roots.folder.path + "/small/game";
        const std::string big = roots.package;
        writeDialog(small);
        writeDialog(big);
        const Clock::time_point making = Clock::now();
        for (int folder = 0; folder * 1000 < files; ++folder) {
            const std::string path = big + "/assets/" + std::to_string(folder);
            boost::filesystem::create_directories(path);
            for (int file = folder * 1000; file < files && file < (folder + 1) * 1000; ++file) {
                std::ofstream(path + "/" + std::to_string(file) + ".png");
            }
        }
        boost::filesystem::create_symlink(roots.outside + "/secret.txt", big + "/assets/out.txt");
        std::printf("a package of %d files made in %.1f s\n", files, millisecondsSince(making) / 1000);

        const auto application = std::make_shared<testsupport::WebViewApplication>();
        framework::Application::setInstance(application);
        application->createPlatformLayer();
        application->systemInfo = std::make_shared<testsupport::FakeSystemInfo>();
        const auto creator = std::make_shared<ios::com::tessarine::core::gui::IOSGUICreator>();
        application->guiCreator = creator;
        // WebKit's processes start with the first page: not counted.
        loadDialog(loop, *creator, small, "first page (WebKit starts):");
        // Loads in both packages in turn, so that a busy machine weighs on both alike.
        std::vector<double> smallHeld;
        std::vector<double> bigHeld;
        const std::string bigLabel = std::to_string(files) + " files:";
        for (int round = 0; round < ROUNDS; ++round) {
            smallHeld.push_back(loadDialog(loop, *creator, small, "4 files:"));
            bigHeld.push_back(loadDialog(loop, *creator, big, bigLabel.c_str()));
        }
        std::printf("loadURL held the loop, %d loads each: 4 files: median %.1f ms, least %.1f ms; "
                    "%d files: median %.1f ms, least %.1f ms\n",
                    ROUNDS, median(smallHeld), *std::min_element(smallHeld.begin(), smallHeld.end()), files,
                    median(bigHeld), *std::min_element(bigHeld.begin(), bigHeld.end()));
        framework::Application::setInstance(nullptr);
        loop.runUntilIdle();
    }
    loop.removeSource(&glibSource);
    return 0;
}
