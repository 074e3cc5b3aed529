// The program in a window (under Xvfb in the test runs; skipped without a display): it draws what the same frames
// draw headless, in its screenshot and on the screen, and a machine without a sound device runs it silent, with
// one warning and no error.

#include <gtest/gtest.h>
#include <signal.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/BuildPaths.h"
#include "support/PngFiles.h"
#include "support/ProgramRun.h"
#include "support/RunningProgram.h"
#include "support/StorageRoots.h"

// Last: Xlib defines names such as None and Bool as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using testsupport::PngImage;

const int WIDTH = 1024;
const int HEIGHT = 768;

/*! How many pixels differ by more than 2 in a colour channel; every one when the sizes differ. */
std::size_t differingPixels(const PngImage& a, const PngImage& b) {
    if (a.width != b.width || a.height != b.height) {
        return std::max<std::size_t>(std::size_t(a.width) * a.height, std::size_t(b.width) * b.height) + 1;
    }
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            if (std::abs(int(a.rgba[i + channel]) - int(b.rgba[i + channel])) > 2) {
                ++count;
                break;
            }
        }
    }
    return count;
}

/*! The lines of output that start with prefix and contain text. */
int countLines(const std::string& output, const std::string& prefix, const std::string& text = "") {
    std::istringstream lines(output);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) == 0 && line.find(text) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

/*! The X server's own picture of the screen: what a person in front of it sees. */
class XScreen {
public:
    XScreen() : display(XOpenDisplay(nullptr)) {}
    ~XScreen() {
        if (display) {
            XCloseDisplay(display);
        }
    }
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool isOpen() const { return display != nullptr; }

    /*! What the shown top-level window of width × height holds on the screen, opaque; width 0 without one. */
    PngImage windowOfSize(int width, int height) {
        PngImage picture;
        const Window window = shownWindowOfSize(width, height);
        if (window == 0) {
            return picture;
        }
        XImage* const image =
            XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (image == nullptr) {
            return picture;
        }
        picture.width = uint32(width);
        picture.height = uint32(height);
        picture.rgba.resize(std::size_t(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                uint8* const rgba = &picture.rgba[(std::size_t(y) * width + x) * 4];
                rgba[0] = uint8((pixel & image->red_mask) >> 16);
                rgba[1] = uint8((pixel & image->green_mask) >> 8);
                rgba[2] = uint8(pixel & image->blue_mask);
                rgba[3] = 255;
            }
        }
        XDestroyImage(image);
        return picture;
    }

private:
    Window shownWindowOfSize(int width, int height) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
            return 0;
        }
        Window found = 0;
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
                attributes.width == width && attributes.height == height) {
                found = children[i];
            }
        }
        if (children) {
            XFree(children);
        }
        return found;
    }

    Display* display;
};

class MainInAWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
    }

    /*!
     The program's command line on the package, its storage in the test's folder under data: runs that must draw
     the same keep their own storage, as the game draws the best score it stored.
    */
    std::string command(const std::string& package, const std::string& options,
                        const std::string& data = "data") const {
        return "env -u WAYLAND_DISPLAY XDG_DATA_HOME='" + folder.path + "/" + data + "' TMPDIR='" + folder.path + "' " +
               PEVRIXJS_PROGRAM + " " + options + " '" + package + "'";
    }

    /*! The package's screenshot after frames frames headless: what the window must show. */
    PngImage headlessPicture(const std::string& package, int frames) const {
        const std::string file = folder.path + "/headless.png";
        const testsupport::ProgramRun run = testsupport::runProgram(
            "timeout 300 " + command(package,
                                     "--headless --frames " + std::to_string(frames) + " --screenshot '" + file + "'",
                                     "headless-data"));
        EXPECT_EQ(0, run.status) << run.output;
        return testsupport::readPng(file);
    }

    /*!
     A copy of the sample whose page also shows a div and a picture over its canvas, so that every kind of thing
     a page draws is compared; with a line of script added at the end of the game's script when given.
    */
    std::string decoratedSample(const std::string& scriptLine = "") const {
        const std::string package = folder.path + "/sample";
        boost::filesystem::copy(PEVRIXJS_SAMPLE_PACKAGE, package, boost::filesystem::copy_options::recursive);
        const std::string page = package + "/game/index.html";
        std::string text;
        {
            std::ifstream in(page);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const std::size_t end = text.find("</body>");
        EXPECT_NE(std::string::npos, end) << "the sample's page has no body end";
        if (end != std::string::npos) {
            text.insert(end, "<div style='position: absolute; left: 880px; top: 600px; width: 96px; height: 40px; "
                             "background-color: #e63946'></div>\n"
                             "<img src='atlas.png' style='position: absolute; left: 880px; top: 660px'>\n");
        }
        std::ofstream(page) << text;
        if (!scriptLine.empty()) {
            std::ofstream(package + "/game/main.js", std::ios::app) << "\n" << scriptLine << "\n";
        }
        return package;
    }

    testsupport::TemporaryFolder folder;
};

// The same frames draw the same picture in a window as headless, and the sound (the sample's hits) runs on
// whatever output the machine has without an error: one warning when it has no sound device.
TEST_F(MainInAWindowTest, TheSampleDrawsInAWindowWhatItDrawsHeadless) {
    const std::string package = decoratedSample();
    const PngImage headless = headlessPicture(package, 60);
    ASSERT_EQ(uint32(WIDTH), headless.width);

    const std::string file = folder.path + "/window.png";
    const testsupport::ProgramRun run =
        testsupport::runProgram("timeout 300 " + command(package, "--frames 60 --screenshot '" + file + "'"));
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ(0u, differingPixels(headless, testsupport::readPng(file))) << run.output;
    EXPECT_EQ(0, countLines(run.output, "QPLX_LOG_ERROR")) << run.output;
    EXPECT_GE(1, countLines(run.output, "QPLX_LOG_WARNING", "SOUND")) << run.output;
}

// What the window shows on the screen is the picture drawn: the sample stopped still, read back from the X server
// while the program runs, then the program ends when asked. So it is through GLX, which the window takes where the X
// server has it, and through EGL when that is chosen.
TEST_F(MainInAWindowTest, TheScreenShowsWhatTheHeadlessRunDraws) {
    XScreen screen;
    ASSERT_TRUE(screen.isOpen());
    // The game stops after 40 frames, so that the screen can be read at any time after.
    const std::string package = decoratedSample("sample.stopAfter(40);");
    const PngImage headless = headlessPicture(package, 90);
    ASSERT_EQ(uint32(WIDTH), headless.width);

    struct Case {
        const char* environment;
        const char* interface;
    };
    for (const Case& kind : {Case{"", "GLX"}, Case{"PEVRIXJS_WINDOW_GL=egl", "EGL"}}) {
        SCOPED_TRACE(kind.interface);
        testsupport::RunningProgram program(
            "env " + std::string(kind.environment) + " " +
            command(package, "--log-level info", std::string("data-") + kind.interface));
        ASSERT_TRUE(program.waitForOutput("the game stops", std::chrono::seconds(120))) << program.getOutput();
        // Frames already shown before the line was read may be older: the screen is read until a newer one is there.
        std::size_t differing = 0;
        for (int attempt = 0; attempt < 600; ++attempt) {
            differing = differingPixels(headless, screen.windowOfSize(WIDTH, HEIGHT));
            if (differing == 0) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_EQ(0u, differing);
        program.signal(SIGTERM);
        ASSERT_TRUE(program.waitForEnd(testsupport::endsWithin)) << program.getOutput();
        EXPECT_EQ(0, program.exitStatus()) << program.getOutput();
        EXPECT_EQ(1, countLines(program.getOutput(), "QPLX_LOG_INFO",
                                std::string("The window shows its frames through ") + kind.interface))
            << program.getOutput();
        EXPECT_EQ(0, countLines(program.getOutput(), "QPLX_LOG_ERROR")) << program.getOutput();
        // The sample shows no page: its start waits for no page of WebKit's. (Whether the main thread came back
        // within the watchdog's seconds of the wall clock tells more of the machine's load than of the start.)
        EXPECT_EQ(0, countLines(program.getOutput(), "QPLX_LOG_INFO", "Web views show real pages"))
            << program.getOutput();
    }
}

// A window that cannot take the GL interface it was to says why in an error and shows its frames through the other:
// an X server without GLX, or a choice that names no interface. The game runs to its end either way.
TEST_F(MainInAWindowTest, AWindowThatCannotTakeItsGLInterfaceSaysWhyAndTakesAnother) {
    struct Case {
        const char* name;
        std::string before; // what the program's command line starts with
        const char* error;
        const char* interface;
    };
    const std::vector<Case> cases = {
        {"an X server of its own without GLX", "xvfb-run -a -s '-screen 0 1024x768x24 -extension GLX' ",
         "The window cannot take GLX (GLX cannot be loaded: GLX is not supported)", "EGL"},
        {"a choice of no interface", "env PEVRIXJS_WINDOW_GL=vulkan ",
         "PEVRIXJS_WINDOW_GL is \"vulkan\", neither \"glx\" nor \"egl\": windows take GLX", "GLX"},
    };
    for (const Case& kind : cases) {
        SCOPED_TRACE(kind.name);
        const testsupport::ProgramRun run = testsupport::runProgram(
            "timeout 300 " + kind.before + command(PEVRIXJS_SAMPLE_PACKAGE, "--log-level info --frames 30"));
        EXPECT_EQ(0, run.status) << run.output;
        EXPECT_EQ(1, countLines(run.output, "QPLX_LOG_ERROR", kind.error)) << run.output;
        EXPECT_EQ(1, countLines(run.output, "QPLX_LOG_INFO",
                                std::string("The window shows its frames through ") + kind.interface))
            << run.output;
        EXPECT_EQ(1, countLines(run.output, "QPLX_LOG_INFO", "best score")) << run.output;
    }
}

// WebKit's threads, and the window's and the GL driver's, read the environment: how WebKit draws pages is in it
// before the first of them starts, not set beside them once the window is up. Not in the sanitizer builds: a
// sanitized program preloaded with the recorder breaks the sanitizer's own type checks.
#ifndef TESTSUPPORT_SANITIZED
TEST_F(MainInAWindowTest, HowWebKitDrawsIsSetBeforeTheFirstThreadStarts) {
    const std::string record = folder.path + "/first-thread";
    const testsupport::ProgramRun run = testsupport::runProgram(
        "timeout 300 env -u WEBKIT_DISABLE_COMPOSITING_MODE PEVRIXJS_WATCHED_VARIABLE=WEBKIT_DISABLE_COMPOSITING_MODE "
        "PEVRIXJS_FIRST_THREAD_RECORD='" +
        record + "' LD_PRELOAD='" + PEVRIXJS_FIRST_THREAD_RECORDER + "' " +
        command(PEVRIXJS_SAMPLE_PACKAGE, "--frames 2"));
    ASSERT_EQ(0, run.status) << run.output;
    std::ifstream in(record);
    ASSERT_TRUE(in.good()) << "the program started no thread";
    std::string seen;
    std::getline(in, seen);
    EXPECT_EQ("1", seen);
}
#endif

} // namespace
