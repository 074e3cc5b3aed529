/*
 * Feeds made-up platform touches and taps into the iOS input object and compares what its
 * listeners hear with expected lines of text. The fixture hands the input to a hosted shell's
 * application and registers one recorder for touches and gestures alike, so both kinds land in a
 * single log in the order they were sent. Ids come from the input and not from the finger values,
 * so each expected line depends on the touches sent earlier in the same test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "com/tessarine/core/input/GestureListener.h"
#include "com/tessarine/core/input/TouchListener.h"
#include "ios/com/tessarine/core/input/IOSInput.h"
#include "support/HostedShell.h"
#include "support/LogAssertions.h"

using namespace com::tessarine::core::input;
using com::tessarine::core::Point2D;
using ios::com::tessarine::core::input::IOSInput;

namespace {

// Writes each notification down as "start 0@1,2 all 0 1": the phase, the phase's touches with their positions,
// and the ids of all active touches; a tap as "tap 1,2" or "double 1,2". Throws on a start when asked.
class Recorder : public TouchListener, public GestureListener {
public:
    void touchesBegan(const SPTouchEvent& event) override {
        record("start", event);
        // The line is logged before the throw, so a test can see that the notification arrived
        // although the listener failed.
        if (throwOnStart) {
            throw std::runtime_error("listener failed");
        }
    }
    void touchesMoved(const SPTouchEvent& event) override { record("move", event); }
    void touchesEnded(const SPTouchEvent& event) override { record("end", event); }
    void touchesCancelled(const SPTouchEvent& event) override { record("cancel", event); }
    void onSingleTap(const SPGestureEvent& event) override { recordTap("tap", event); }
    void onDoubleTap(const SPGestureEvent& event) override { recordTap("double", event); }
    com::tessarine::core::SPClass getClass() const override { return TouchListener::classObject; }

    std::vector<std::string> log;
    bool throwOnStart = false;

private:
    static std::string at(const Point2D& point) {
        // The cast drops the fraction: 5.0 and 5.9 would both be written as 5, so the tests use
        // whole positions.
        return std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y));
    }
    void record(const std::string& phase, const SPTouchEvent& event) {
        std::string line = phase;
        for (const SPTouch& touch : event->getTouches()) {
            line += " " + std::to_string(touch->getId()) + "@" + at(touch->getPosition());
        }
        line += " all";
        // With no active touch left the line simply ends in "all", as in "cancel 1@7,8 all".
        for (const SPTouch& touch : event->getAllTouches()) {
            line += " " + std::to_string(touch->getId());
        }
        log.push_back(line);
    }
    void recordTap(const std::string& kind, const SPGestureEvent& event) {
        log.push_back(kind + " " + at(event->getPosition()));
    }
};

class IOSInputTest : public ::testing::Test {
protected:
    IOSInputTest() : input(std::make_shared<IOSInput>()), recorder(std::make_shared<Recorder>()) {
        shell.application->input = input;
        input->addTouchListener(recorder);
        input->addGestureListener(recorder);
    }

    // Makes one touch per finger number, all at the same position. The number is cast to a pointer
    // only to identify the finger and is not dereferenced here; passing it again stands for the
    // same finger.
    static std::vector<IOSInput::PlatformTouch> touches(std::vector<uintptr_t> fingers, float32 x = 1, float32 y = 2) {
        std::vector<IOSInput::PlatformTouch> result;
        for (uintptr_t finger : fingers) {
            result.push_back(IOSInput::PlatformTouch{reinterpret_cast<void*>(finger), x, y, 1});
        }
        return result;
    }

    // Declared first, so the shell exists before the input is made and outlives the fixture's
    // references to input and recorder.
    testsupport::HostedShell shell;
    const std::shared_ptr<IOSInput> input;
    const std::shared_ptr<Recorder> recorder;
};

TEST_F(IOSInputTest, TouchesBecomeOneNotificationAPhaseWithStableIdsReleasedAtTheirEnd) {
    // Fingers 11 and 12 get ids 0 and 1. The end of 11 already lists only id 1 as active, and when
    // finger 11 comes back it gets the new id 2, not its old 0.
    input->touchesBegan(touches({11, 12}));
    input->touchesMoved(touches({12}, 5, 6));
    input->touchesEnded(touches({11}, 3, 4));
    input->touchesCancelled(touches({12}, 7, 8));
    input->touchesBegan(touches({11}));
    EXPECT_EQ((std::vector<std::string>{"start 0@1,2 1@1,2 all 0 1", "move 1@5,6 all 0 1", "end 0@3,4 all 1",
                                        "cancel 1@7,8 all", "start 2@1,2 all 2"}),
              recorder->log);
}

TEST_F(IOSInputTest, TheGLLayerSwitchesTouchesAndTapsAndTheWebLayerDoesNot) {
    EXPECT_EQ((std::vector<std::string>{"PevrixJSView", "WebView"}), input->getTouchLayerNames());
    input->touchesBegan(touches({1}));

    // Neither the web layer's name nor an unknown one changes the enabled state, and the unknown
    // one is no error.
    input->disableTouchLayer("WebView");
    input->disableTouchLayer("NoSuchView");
    EXPECT_TRUE(input->isEnabled());
    input->disableTouchLayer("PevrixJSView");
    EXPECT_FALSE(input->isEnabled());
    input->touchesBegan(touches({2}));
    input->touchesMoved(touches({1, 2}));
    // Finger 1 began while enabled: its record goes with its end, or it would stay among every later event's
    // active touches.
    input->touchesEnded(touches({1}));
    input->handleSingleTap(Point2D(1, 2));
    input->handleDoubleTap(Point2D(1, 2));
    EXPECT_EQ((std::vector<std::string>{"start 0@1,2 all 0"}), recorder->log);

    input->enableTouchLayer("PevrixJSView");
    EXPECT_TRUE(input->isEnabled());
    // Finger 2 began while disabled: unknown until now, it gets a new record at its end.
    input->touchesEnded(touches({2}));
    input->handleSingleTap(Point2D(3, 4));
    input->touchesBegan(touches({3}));
    // Finger 2 gets id 1 only at its end and finger 3 gets id 2, so the start ignored while
    // disabled used up no id. The empty list after "end 1@1,2 all" shows that finger 1's record
    // did leave while touches were off.
    EXPECT_EQ((std::vector<std::string>{"start 0@1,2 all 0", "end 1@1,2 all", "tap 3,4", "start 2@1,2 all 2"}),
              recorder->log);
}

TEST_F(IOSInputTest, AListenersExceptionIsLoggedAndTheTouchesStayConsistent) {
    recorder->throwOnStart = true;
    ::testing::internal::CaptureStdout();
    // The input must catch what the listener throws, log it with the listener's own text and
    // return normally to the platform.
    EXPECT_NO_THROW(input->touchesBegan(touches({1})));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "Exception notifying touch listeners: listener failed"));
    recorder->throwOnStart = false;
    // The finger ends under id 0, given before the listener threw, and no active touch remains:
    // the failure neither lost nor doubled its record.
    input->touchesEnded(touches({1}));
    EXPECT_EQ((std::vector<std::string>{"start 0@1,2 all 0", "end 0@1,2 all"}), recorder->log);
}

} // namespace
