/*
 * Checks how the window shares touches between the game and the web views lying over its GL view.
 * A scene builds a hosted shell with an input, a GL view and web views, and sends pointers through
 * the window as the platform would. Each page writes down the pointers it gets, in its own
 * coordinates, and the game recorder writes down the touches it hears, in the window's. The tests
 * compare these logs, so one stroke can be followed to both receivers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/input/GestureListener.h"
#include "com/tessarine/core/input/TouchListener.h"
#include "ios/com/tessarine/core/framework/QPLXGLUIView.h"
#include "ios/com/tessarine/core/framework/QPLXTouchEventHandlingUIWindow.h"
#include "ios/com/tessarine/core/gui/IOSWebView.h"
#include "ios/com/tessarine/core/input/IOSInput.h"
#include "platform/MainLoop.h"
#include "platform/WebPage.h"
#include "support/HostedShell.h"

using namespace com::tessarine::core::input;
using com::tessarine::core::Point2D;
using com::tessarine::core::Rectangle;
using ios::com::tessarine::core::framework::QPLXGLRenderer;
using ios::com::tessarine::core::framework::QPLXGLUIView;
using ios::com::tessarine::core::framework::QPLXTouchEventHandlingUIWindow;
using ios::com::tessarine::core::gui::IOSWebView;
using ios::com::tessarine::core::input::IOSInput;

namespace {

typedef QPLXTouchEventHandlingUIWindow Window;

// The cast drops any fraction, so the logs compare as whole numbers; the tests use whole
// coordinates.
std::string at(float32 x, float32 y) {
    return std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
}

// A page that draws nothing and writes down the pointers it is handed: "down 50,30".
class PointerPage : public platform::WebPage {
public:
    // Keeps a reference, so the vector must outlive the page. The tests declare their vectors
    // before the scene for this reason.
    explicit PointerPage(std::vector<std::string>& log) : log(log) {}

    void load(const std::string&) override {}
    void setStartScripts(const std::vector<std::string>&) override {}
    std::string getURL() const override { return std::string(); }
    std::string evaluate(const std::string&) override { return std::string(); }
    void setFrame(float32, float32, float32, float32) override {}
    void setVisible(bool) override {}
    void close() override {}
    void pointer(PointerPhase phase, float32 x, float32 y) override {
        // Indexed by the phase's value, so the order here must match that of PointerPhase.
        static const char* const names[] = {"down", "move", "up"};
        log.push_back(std::string(names[phase]) + " " + at(x, y));
    }

private:
    std::vector<std::string>& log;
};

// The game's touches as "start 0@150,80" (phase, then each touch's id and position), and a count of its taps.
class GameRecorder : public TouchListener, public GestureListener {
public:
    void touchesBegan(const SPTouchEvent& event) override { record("start", event); }
    void touchesMoved(const SPTouchEvent& event) override { record("move", event); }
    void touchesEnded(const SPTouchEvent& event) override { record("end", event); }
    void touchesCancelled(const SPTouchEvent& event) override { record("cancel", event); }
    // Both kinds of tap raise the same counter, since the tests only ask whether there was a tap
    // at all.
    void onSingleTap(const SPGestureEvent&) override { ++taps; }
    void onDoubleTap(const SPGestureEvent&) override { ++taps; }
    com::tessarine::core::SPClass getClass() const override { return TouchListener::classObject; }

    std::vector<std::string> log;
    int taps = 0;

private:
    // Writes one line per event, however many touches it carries: the phase, then each touch in
    // the event's order.
    void record(const std::string& phase, const SPTouchEvent& event) {
        std::string line = phase;
        for (const SPTouch& touch : event->getTouches()) {
            line += " " + std::to_string(touch->getId()) + "@" + at(touch->getPosition().x, touch->getPosition().y);
        }
        log.push_back(line);
    }
};

// The game's GL view filling the window, and web views over it whose pages write their pointers down.
class Scene {
public:
    // The recorder listens on the same input object that the application is given, which is how
    // touches sent to the window get to its log. The GL view is announced to the window by hand,
    // and the destructor takes it back.
    Scene() : input(std::make_shared<IOSInput>()), game(std::make_shared<GameRecorder>()) {
        shell.application->input = input;
        input->addTouchListener(game);
        input->addGestureListener(game);
        QPLXGLRenderer::SurfaceRequest request;
        request.width = 640;
        request.height = 480;
        glView = QPLXGLUIView::create(request, false, shell.application);
        window()->didAddSubview(glView);
    }

    // Runs while the members are still alive, so the window can let go of the view before the view
    // and the shell are destroyed.
    ~Scene() { window()->willRemoveSubview(glView); }

    std::shared_ptr<Window> window() const { return shell.delegate->getWindow(); }

    // A shown web view at frame (in pixels, a pixel being a point here).
    std::shared_ptr<IOSWebView> showWebView(const Rectangle& frame, std::vector<std::string>& pointers) {
        // The factory hands out a new page on every call, and all pages of one view write to the
        // same vector. A log therefore goes on when the view replaces its page.
        const auto view = std::make_shared<IOSWebView>(
            [&pointers](platform::WebPage::Delegate&) { return std::make_shared<PointerPage>(pointers); });
        view->init();
        view->setFrame(frame);
        view->show();
        // The scene holds on to the view, so a test may ignore the returned pointer without ending
        // the view's life.
        views.push_back(view);
        return view;
    }

    // One pointer's phase at the window's point.
    void send(Window::Phase phase, int64 finger, float32 x, float32 y) {
        window()->sendEvent(phase, {Window::Pointer{0, finger, x, y}});
    }

    // Declared first because the constructor and destructor reach the window and the application
    // through it; as the first member it is also destroyed last.
    testsupport::HostedShell shell;
    const std::shared_ptr<IOSInput> input;
    const std::shared_ptr<GameRecorder> game;
    std::shared_ptr<QPLXGLUIView> glView;
    std::vector<std::shared_ptr<IOSWebView>> views;
};

struct Stroke {
    Window::Phase phase;
    int64 finger;
    float32 x;
    float32 y;
};

TEST(QPLXTouchEventHandlingUIWindowTest, ATouchGoesWhereItWentDownAndTheGameHearsEveryTouchOnce) {
    const Window::Phase DOWN = Window::BEGAN;
    const Window::Phase MOVE = Window::MOVED;
    const Window::Phase UP = Window::ENDED;
    const Window::Phase CANCEL = Window::CANCELLED;
    // What is changed after the web view is shown and before the strokes are sent; SHOWN changes
    // nothing.
    enum Setting { SHOWN, HIDDEN, WEB_LAYER_OFF, GAME_LAYER_OFF };
    // The page's frame is (100, 50) to (300, 150): (150, 80) is on it, at (50, 30) in the page.
    const struct {
        // A touch belongs to the view it went down on until it ends. One that starts on the page
        // and moves to (10, 10) is still sent there, as (10 - 100, 10 - 50) = (-90, -40), while
        // one that starts beside the page never reaches it. A cancel reaches the page as an up at
        // (-1, -1), outside its area. A second finger is kept from a page already held by the
        // first, but the game hears both. The game's ids count from 0 and are not the finger
        // numbers.
        const char* name;
        Setting setting;
        std::vector<Stroke> strokes;
        std::vector<std::string> page;
        std::vector<std::string> game;
    } cases[] = {
        {"a touch on the page",
         SHOWN,
         {{DOWN, 1, 150, 80}, {UP, 1, 150, 80}},
         {"down 50,30", "up 50,30"},
         {"start 0@150,80", "end 0@150,80"}},
        {"a touch beside the page", SHOWN, {{DOWN, 1, 10, 10}, {UP, 1, 10, 10}}, {}, {"start 0@10,10", "end 0@10,10"}},
        {"the frame's first point is on the page",
         SHOWN,
         {{DOWN, 1, 100, 50}, {UP, 1, 100, 50}},
         {"down 0,0", "up 0,0"},
         {"start 0@100,50", "end 0@100,50"}},
        {"the frame's far corner is beside the page",
         SHOWN,
         {{DOWN, 1, 300, 150}, {UP, 1, 300, 150}},
         {},
         {"start 0@300,150", "end 0@300,150"}},
        {"a touch on a hidden page",
         HIDDEN,
         {{DOWN, 1, 150, 80}, {UP, 1, 150, 80}},
         {},
         {"start 0@150,80", "end 0@150,80"}},
        {"a touch on a page while the web layer is off",
         WEB_LAYER_OFF,
         {{DOWN, 1, 150, 80}, {UP, 1, 150, 80}},
         {},
         {"start 0@150,80", "end 0@150,80"}},
        {"a touch on a page while the game's layer is off",
         GAME_LAYER_OFF,
         {{DOWN, 1, 150, 80}, {UP, 1, 150, 80}},
         {"down 50,30", "up 50,30"},
         {}},
        {"a touch that leaves the page",
         SHOWN,
         {{DOWN, 1, 150, 80}, {MOVE, 1, 10, 10}, {UP, 1, 10, 10}},
         {"down 50,30", "move -90,-40", "up -90,-40"},
         {"start 0@150,80", "move 0@10,10", "end 0@10,10"}},
        {"a touch that comes onto the page",
         SHOWN,
         {{DOWN, 1, 10, 10}, {MOVE, 1, 150, 80}, {UP, 1, 150, 80}},
         {},
         {"start 0@10,10", "move 0@150,80", "end 0@150,80"}},
        {"a cancelled touch lets go away from the page",
         SHOWN,
         {{DOWN, 1, 150, 80}, {CANCEL, 1, 150, 80}},
         {"down 50,30", "up -1,-1"},
         {"start 0@150,80", "cancel 0@150,80"}},
        {"a second finger on a page that one holds",
         SHOWN,
         {{DOWN, 1, 150, 80}, {DOWN, 2, 160, 90}, {MOVE, 2, 170, 90}, {UP, 2, 170, 90}, {UP, 1, 150, 80}},
         {"down 50,30", "up 50,30"},
         {"start 0@150,80", "start 1@160,90", "move 1@170,90", "end 1@170,90", "end 0@150,80"}},
    };
    for (const auto& test : cases) {
        // Each case gets a new scene, so touch ids start from 0 again and no layer setting carries
        // over.
        std::vector<std::string> page;
        Scene scene;
        // The rectangle is given as x, y, width and height. The right and bottom edges do not
        // belong to the page, which is why (300, 150) misses it and (100, 50) hits it.
        const auto view = scene.showWebView(Rectangle(100, 50, 200, 100), page);
        if (test.setting == HIDDEN) {
            view->hide();
        } else if (test.setting == WEB_LAYER_OFF) {
            // With the web layer off the page gets nothing, though it is still shown, and the
            // touch goes to the game alone.
            scene.window()->setPassTouchEventsToView("WebView", false);
        } else if (test.setting == GAME_LAYER_OFF) {
            // Here the touch lands on the page, so turning the game's layer off silences the game
            // and leaves the page's log as it was.
            scene.window()->setPassTouchEventsToView("PevrixJSView", false);
        }
        for (const Stroke& stroke : test.strokes) {
            scene.send(stroke.phase, stroke.finger, stroke.x, stroke.y);
        }
        // Lets work queued on the main loop finish first, so that late events are in the logs when
        // they are compared.
        platform::MainLoop::getMain().runUntilIdle();
        EXPECT_EQ(test.page, page) << test.name;
        EXPECT_EQ(test.game, scene.game->log) << test.name;
        // The game's tap recognizer sees only the touches of its own view.
        if (!test.page.empty()) {
            EXPECT_EQ(0, scene.game->taps) << test.name;
        }
    }
}

TEST(QPLXTouchEventHandlingUIWindowTest, TheWebViewShownLastIsOnTopAndHidingItUncoversTheOthers) {
    std::vector<std::string> below;
    std::vector<std::string> above;
    Scene scene;
    const auto lower = scene.showWebView(Rectangle(0, 0, 200, 200), below);
    const auto upper = scene.showWebView(Rectangle(100, 100, 200, 200), above);
    // The up follows at once, so finger 1 is free again and the next tap is routed afresh by the
    // order of the views at that moment.
    const auto tap = [&scene](float32 x, float32 y) {
        scene.send(Window::BEGAN, 1, x, y);
        scene.send(Window::ENDED, 1, x, y);
    };

    // The point (150, 150) lies in both frames. It is (50, 50) in the upper page and (150, 150) in
    // the lower one, so the logged position also tells which view was hit.
    tap(150, 150);
    upper->hide();
    tap(150, 150);
    upper->show();
    lower->show(); // shown again, it keeps its place
    tap(150, 150);
    // A new page starts where the view's last one was, on top.
    lower->loadURL("about:blank");
    tap(150, 150);
    // With both views ended neither page may log the last tap; only the game hears it.
    lower->end();
    upper->end();
    tap(150, 150);

    EXPECT_EQ((std::vector<std::string>{"down 50,50", "up 50,50", "down 50,50", "up 50,50"}), above);
    EXPECT_EQ((std::vector<std::string>{"down 150,150", "up 150,150", "down 150,150", "up 150,150"}), below);
    // Five taps of two events each: the game hears them all, whichever page was on top.
    EXPECT_EQ(10u, scene.game->log.size());
}

} // namespace
