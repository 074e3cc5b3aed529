// A dialog the game shows in a window, answered as a user at the keyboard answers it: the keys are the X server's
// own (XTest), sent to whatever window has the keyboard, with the pointer resting on the game's window. Run under
// Xvfb, which has no window manager to hand the keyboard to a new window: the dialog must take it itself. Beside
// them, the same game headless, and in a window where no dialog can be shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "support/BuildPaths.h"
#include "support/RunningProgram.h"
#include "support/StorageRoots.h"

// Last: Xlib defines names such as None and Bool as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

const std::chrono::seconds AWHILE(60);

// A window may go between the list of windows and a look at one of them (a dialog answered, a program ending):
// Xlib's own handler would end the test for it. A window that is gone is simply not found.
int ignoreGoneWindows(Display*, XErrorEvent*) {
    return 0;
}

/*! A user at the X server's keyboard and mouse. */
class XUser {
public:
    XUser() : display(XOpenDisplay(nullptr)) { XSetErrorHandler(ignoreGoneWindows); }
    ~XUser() {
        if (display) {
            XCloseDisplay(display);
        }
    }
    XUser(const XUser&) = delete;
    XUser& operator=(const XUser&) = delete;

    bool canType() const {
        int event = 0, error = 0, major = 0, minor = 0;
        return display != nullptr && XTestQueryExtension(display, &event, &error, &major, &minor);
    }

    /*! The shown top-level window titled title, waiting for it a while; 0 when none came. */
    Window waitForWindowTitled(const std::string& title) {
        const auto deadline = std::chrono::steady_clock::now() + AWHILE;
        while (std::chrono::steady_clock::now() < deadline) {
            if (const Window found = shownWindowTitled(title)) {
                return found;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }

    /*! Whether window (or a window inside it) has had the keyboard within a while. */
    bool waitForKeyboardIn(Window window) {
        const auto deadline = std::chrono::steady_clock::now() + AWHILE;
        while (std::chrono::steady_clock::now() < deadline) {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(display, &focus, &revert);
            if (focus != None && focus != PointerRoot && isWithin(focus, window)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    /*! The shown top-level window of width × height; 0 without one. */
    Window shownWindowOfSize(int width, int height) {
        Window found = 0;
        forEachShownTopLevel([&](Window window, const XWindowAttributes& attributes) {
            if (found == 0 && attributes.width == width && attributes.height == height) {
                found = window;
            }
        });
        return found;
    }

    /*! How far window reaches to the right of the screen's left edge, in pixels. */
    int rightEdgeOf(Window window) {
        XWindowAttributes attributes;
        Window child = 0;
        int x = 0, y = 0;
        if (!XGetWindowAttributes(display, window, &attributes) ||
            !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
            return 0;
        }
        return x + attributes.width;
    }

    int screenWidth() const { return DisplayWidth(display, DefaultScreen(display)); }

    /*! The pixel the X server shows at x, y in window, as 0xRRGGBB; all bits set when it cannot be read. */
    unsigned long pixelOf(Window window, int x, int y) {
        XImage* const image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return ~0UL;
        }
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    /*! Rests the pointer on window, x and y pixels from its top-left corner. */
    void movePointerInto(Window window, int x, int y) {
        Window child = 0;
        int screenX = 0, screenY = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &screenX, &screenY, &child);
        XTestFakeMotionEvent(display, DefaultScreen(display), screenX, screenY, CurrentTime);
        XSync(display, False);
    }

    /*! Presses and releases the key of each keysym in turn. */
    void type(const std::vector<KeySym>& keys) {
        for (const KeySym key : keys) {
            const KeyCode code = XKeysymToKeycode(display, key);
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            XTestFakeKeyEvent(display, code, False, CurrentTime);
            XSync(display, False);
        }
    }

private:
    template <typename Visit> void forEachShownTopLevel(const Visit& visit) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
            return;
        }
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
                visit(children[i], attributes);
            }
        }
        if (children) {
            XFree(children);
        }
    }

    // Whether inner is outer or lies inside it.
    bool isWithin(Window inner, Window outer) {
        for (Window at = inner; at != 0;) {
            if (at == outer) {
                return true;
            }
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display, at, &root, &parent, &children, &count)) {
                return false;
            }
            if (children) {
                XFree(children);
            }
            at = parent == root ? 0 : parent;
        }
        return false;
    }

    Window shownWindowTitled(const std::string& title) {
        Window found = 0;
        forEachShownTopLevel([&](Window window, const XWindowAttributes&) {
            char* name = nullptr;
            if (found == 0 && XFetchName(display, window, &name) && name != nullptr) {
                if (title == name) {
                    found = window;
                }
            }
            if (name != nullptr) {
                XFree(name);
            }
        });
        return found;
    }

    Display* display;
};

class DialogsInAWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
    }

    /*! A copy of the sample in folder name whose script goes on with script, which uses app. */
    std::string sampleGoingOnWith(const std::string& name, const std::string& script) const {
        const std::string package = folder.path + "/" + name;
        boost::filesystem::copy(PEVRIXJS_SAMPLE_PACKAGE, package, boost::filesystem::copy_options::recursive);
        std::ofstream(package + "/game/main.js", std::ios::app) << "\nvar app = ext.QPLX_APP;\n" << script;
        return package;
    }

    /*! A copy of the sample that also shows a text dialog once started, and logs its answer. */
    std::string sampleAskingForAName() const {
        return sampleGoingOnWith(
            "sample",
            "app.addEventListener('ontextdialogfinish', function (text) { console.log('answered ' + text); });\n"
            "app.addEventListener('ontextdialogcancel', function () { console.log('answered nothing'); });\n"
            "setTimeout(function () { app.makeCall('showTextDialog', 'Your name', 'Who plays?', ''); }, 100);\n");
    }

    /*!
     A copy of the sample that asks "Quit?" once started and "Really?" once that is answered, and logs each
     answer it hears, numbered: "heard 1 onmessageboxdenied".
    */
    std::string sampleAskingToQuit() const {
        return sampleGoingOnWith(
            "quitting", "var boxes = ['Really?'];\n"
                        "var answers = 0;\n"
                        "['onmessageboxconfirmed', 'onmessageboxdenied'].forEach(function (name) {\n"
                        "  app.addEventListener(name, function () {\n"
                        "    console.log('heard ' + ++answers + ' ' + name);\n"
                        "    if (boxes.length > 0) { app.makeCall('showMessageBox', boxes.shift(), 'Leave?'); }\n"
                        "  });\n"
                        "});\n"
                        "setTimeout(function () { app.makeCall('showMessageBox', 'Quit?', 'Leave?'); }, 100);\n");
    }

    std::string command(const std::string& package, const std::string& environment = "",
                        const std::string& options = "") const {
        return "env -u WAYLAND_DISPLAY XDG_DATA_HOME='" + folder.path + "/data' TMPDIR='" + folder.path + "' " +
               environment + " " + PEVRIXJS_PROGRAM + " " + options + " '" + package + "'";
    }

    testsupport::TemporaryFolder folder;
};

// Typing goes to the window with the keyboard, or, while none has it, to the one under the pointer: here the game's.
// A dialog that waited to be clicked would never hear the keys.
TEST_F(DialogsInAWindowTest, ATextDialogTakesTheKeyboardFromTheGameWhenItShows) {
    XUser user;
    ASSERT_TRUE(user.canType()) << "the X server has no XTest extension";
    testsupport::RunningProgram program(command(sampleAskingForAName()));
    ASSERT_TRUE(program.waitForOutput("Who plays?", AWHILE)) << program.getOutput();
    const Window dialog = user.waitForWindowTitled("Your name");
    ASSERT_NE(0u, dialog) << "the dialog never showed\n" << program.getOutput();
    const Window game = user.shownWindowOfSize(1024, 768);
    ASSERT_NE(0u, game) << program.getOutput();
    // A corner of the game that the dialog, in the middle of the screen, leaves free.
    user.movePointerInto(game, 8, 8);
    // What the user sees: the dialog ready for typing, which a window manager would also show by its frame.
    ASSERT_TRUE(user.waitForKeyboardIn(dialog)) << "the dialog never took the keyboard\n" << program.getOutput();

    user.type({XK_a, XK_d, XK_a, XK_Return});

    EXPECT_TRUE(program.waitForOutput("answered ada", AWHILE)) << program.getOutput();
    program.signal(SIGTERM);
    EXPECT_TRUE(program.waitForEnd(AWHILE)) << program.getOutput();
}

// A message box of a long message, one word of 2,000 bytes, wraps it: the box and its buttons stay on the screen.
TEST_F(DialogsInAWindowTest, AMessageBoxOfALongMessageStaysOnTheScreen) {
    XUser user;
    ASSERT_TRUE(user.canType()) << "the X server has no XTest extension";
    const std::string package = sampleGoingOnWith(
        "long", "app.addEventListener('onmessageboxconfirmed', function () { console.log('confirmed'); });\n"
                "setTimeout(function () { app.makeCall('showMessageBox', 'Long', 'w'.repeat(2000)); }, 100);\n");
    testsupport::RunningProgram program(command(package));
    const Window box = user.waitForWindowTitled("Long");
    ASSERT_NE(0u, box) << "the box never showed\n" << program.getOutput();
    EXPECT_LE(user.rightEdgeOf(box), user.screenWidth());
    EXPECT_GT(user.rightEdgeOf(box), 0);
    ASSERT_TRUE(user.waitForKeyboardIn(box)) << program.getOutput();
    user.type({XK_Return});
    EXPECT_TRUE(program.waitForOutput("confirmed", AWHILE)) << program.getOutput();
    program.signal(SIGTERM);
    EXPECT_TRUE(program.waitForEnd(AWHILE)) << program.getOutput();
}

// The game always hears an answer to its box: the simulation file's headless, the user's in a window (the first
// button, or, for a box closed without one, the deny button), and where no box can be shown, the deny button's.
TEST_F(DialogsInAWindowTest, TheGameHearsTheAnswerToEachMessageBox) {
    struct Case {
        const char* name;
        const char* environment;
        bool headless;
        std::vector<KeySym> keys; // for each box, the key that answers it; none: the user does nothing
        const char* firstHeard;
        const char* secondHeard;
        const char* logged; // a line the run must log; empty: none
    };
    const std::vector<Case> cases = {
        {"headless, the simulation file presses the buttons",
         "",
         true,
         {},
         "heard 1 onmessageboxconfirmed",
         "heard 2 onmessageboxdenied",
         ""},
        {"in a window, return presses the first button and escape closes the box",
         "",
         false,
         {XK_Return, XK_Escape},
         "heard 1 onmessageboxconfirmed",
         "heard 2 onmessageboxdenied",
         ""},
        // GTK finds no display of its own kind, while the game's window opens on X.
        {"in a window where no box can be shown",
         "GDK_BACKEND=wayland",
         false,
         {},
         "heard 1 onmessageboxdenied",
         "heard 2 onmessageboxdenied",
         "The message box 'Quit?' cannot be shown: no display"},
    };
    const std::string package = sampleAskingToQuit();
    const std::string simulation = folder.path + "/answers.simulate";
    std::ofstream(simulation) << "100 dialog button 0\n130 dialog button 1\n";
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        XUser user;
        ASSERT_TRUE(user.canType()) << "the X server has no XTest extension";
        testsupport::RunningProgram program(command(
            package, test.environment, test.headless ? "--headless --frames 160 --simulate '" + simulation + "'" : ""));
        const char* const boxes[] = {"Quit?", "Really?"};
        const char* const heard[] = {test.firstHeard, test.secondHeard};
        for (std::size_t box = 0; box < 2; ++box) {
            if (box < test.keys.size()) {
                const Window dialog = user.waitForWindowTitled(boxes[box]);
                ASSERT_NE(0u, dialog) << boxes[box] << " never showed\n" << program.getOutput();
                ASSERT_TRUE(user.waitForKeyboardIn(dialog)) << "the box never took the keyboard\n"
                                                            << program.getOutput();
                user.type({test.keys[box]});
            }
            ASSERT_TRUE(program.waitForOutput(heard[box], AWHILE)) << program.getOutput();
        }
        if (*test.logged != '\0') {
            EXPECT_NE(std::string::npos, program.getOutput().find(test.logged)) << program.getOutput();
        }
        if (!test.headless) {
            program.signal(SIGTERM);
        }
        EXPECT_TRUE(program.waitForEnd(AWHILE)) << program.getOutput();
        // Each box answered once; and on a machine without a sound card, neither the sound card library nor the
        // sound library printed anything.
        const std::string& output = program.getOutput();
        EXPECT_EQ(std::string::npos, output.find("heard 3")) << output;
        EXPECT_EQ(std::string::npos, output.find("ALSA lib")) << output;
        EXPECT_EQ(std::string::npos, output.find("AL lib:")) << output;
    }
}

// A message box and a web dialog shown over the game take GL contexts of their own (GTK's, WebKit's) on the game's
// thread: once both are gone, what the game draws is still what its window shows, whichever GL interface shows it.
TEST_F(DialogsInAWindowTest, AMessageBoxAndAWebDialogLeaveTheGamesDrawingWholeAfterThem) {
    // The sample's page, with a game of its own that paints the whole canvas one colour every frame, another once
    // the page closed.
    const std::string package = sampleGoingOnWith("over", "");
    std::ofstream(package + "/game/main.js")
        << "var app = ext.QPLX_APP;\n"
           "var court = document.getElementById('court').getContext('2d');\n"
           "var gone = false, after = 0, dialog = null;\n"
           "function paint() {\n"
           "  court.fillStyle = gone ? '#c08040' : '#4080c0';\n"
           "  court.fillRect(0, 0, 1024, 768);\n"
           "  if (gone && ++after == 10) { console.log('painted after the dialogs'); }\n"
           "  requestAnimationFrame(paint);\n"
           "}\n"
           "requestAnimationFrame(paint);\n"
           "app.addEventListener('onmessageboxconfirmed', function () {\n"
           "  app.makeCallAsync('evalWebDialog', dialog, 'PevrixJS.WebDialog.close()');\n"
           "});\n"
           "setTimeout(function () {\n"
           "  dialog = app.makeCall('createWebDialog');\n"
           "  app.makeCallAsync('showWebDialog', dialog, 'page.html', function (error) {\n"
           "    console.log('the page closed' + (error ? ': ' + error.message : ''));\n"
           "    gone = true;\n"
           "  });\n"
           "  app.makeCall('showMessageBox', 'Over', 'Over the game');\n"
           "}, 100);\n";
    std::ofstream(package + "/game/page.html")
        << "<!DOCTYPE html><html><body style='background-color: #ffffff'>A page over the game</body></html>\n";
    struct Case {
        const char* environment;
        const char* interface;
    };
    for (const Case& kind : {Case{"", "GLX"}, Case{"PEVRIXJS_WINDOW_GL=egl", "EGL"}}) {
        SCOPED_TRACE(kind.interface);
        XUser user;
        ASSERT_TRUE(user.canType()) << "the X server has no XTest extension";
        testsupport::RunningProgram program(command(package, kind.environment, "--log-level info"));
        const Window box = user.waitForWindowTitled("Over");
        ASSERT_NE(0u, box) << "the box never showed\n" << program.getOutput();
        ASSERT_TRUE(user.waitForKeyboardIn(box)) << program.getOutput();
        user.type({XK_Return});
        ASSERT_TRUE(program.waitForOutput("painted after the dialogs", AWHILE)) << program.getOutput();
        EXPECT_EQ(std::string::npos, program.getOutput().find("the page closed:")) << program.getOutput();
        const Window game = user.shownWindowOfSize(1024, 768);
        ASSERT_NE(0u, game) << program.getOutput();
        // A grid over the whole window, its last row and column at the edges, the middle where the box and the
        // page lay among it: all the game's last colour.
        std::string wrong;
        for (int attempt = 0; attempt < 100; ++attempt) {
            wrong.clear();
            for (int y = 0; y < 768; y = y == 767 ? 768 : std::min(y + 96, 767)) {
                for (int x = 0; x < 1024; x = x == 1023 ? 1024 : std::min(x + 128, 1023)) {
                    const unsigned long pixel = user.pixelOf(game, x, y);
                    if (pixel != 0xC08040) {
                        wrong += " " + std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(pixel);
                    }
                }
            }
            if (wrong.empty()) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_EQ("", wrong) << program.getOutput();
        EXPECT_NE(std::string::npos,
                  program.getOutput().find(std::string("The window shows its frames through ") + kind.interface))
            << program.getOutput();
        EXPECT_EQ(std::string::npos, program.getOutput().find("QPLX_LOG_ERROR")) << program.getOutput();
        program.signal(SIGTERM);
        EXPECT_TRUE(program.waitForEnd(AWHILE)) << program.getOutput();
    }
}

} // namespace
