/*
 * Tests how input turns platform touches and taps into events for listeners. The fixture plays the
 * platform: it looks up a Touch by the address of a platform touch, updates it, releases it when
 * it ends, and then sends the notice for that phase. Recorders write each notice as a line of text
 * to one shared log, so a test can compare both content and order. The remaining tests cover touch
 * ids, changes to the listener list during a notice, exceptions from listeners, and refused
 * arguments.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/input/Input.h"
#include "support/ExceptionAssertions.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::input;

namespace {

// Fills in the touch layer functions with nothing, so that an Input can be created; the tests use
// only what it inherits.
class TestInput : public Input {
public:
    std::vector<std::string> getTouchLayerNames() override { return {}; }
    void enableTouchLayer(const std::string&) override {}
    void disableTouchLayer(const std::string&) override {}
};

// Joins the ids with commas, as in "0,1". No touches give an empty text, which a log line shows as
// "[]".
std::string idsOf(const std::vector<SPTouch>& touches) {
    std::string ids;
    for (const SPTouch& touch : touches) {
        ids += (ids.empty() ? "" : ",") + std::to_string(touch->getId());
    }
    return ids;
}

// Writes down every notice as "<what> [<phase touches>] all [<all touches>]" or "<what> at <x>,<y>".
class Recorder : public TouchListener, public GestureListener {
public:
    explicit Recorder(std::vector<std::string>& log, const std::string& name = "") : log(log), name(name) {}

    void touchesBegan(const SPTouchEvent& event) override { record("began", event); }
    void touchesMoved(const SPTouchEvent& event) override { record("moved", event); }
    void touchesEnded(const SPTouchEvent& event) override { record("ended", event); }
    void touchesCancelled(const SPTouchEvent& event) override { record("cancelled", event); }
    void onSingleTap(const SPGestureEvent& event) override { record("single", event); }
    void onDoubleTap(const SPGestureEvent& event) override { record("double", event); }
    // One override serves both listener bases, so a recorder reports the touch listener class even
    // when it is added for gestures.
    SPClass getClass() const override { return TouchListener::classObject; }

    // Runs inside the notice, after the line is written, so a test can remove listeners or throw
    // while the notification is still going on.
    std::function<void()> whenTold;
    // Holds on to the events so that their source can be checked after the notification.
    std::vector<SPEvent> events;

private:
    void record(const std::string& what, const SPTouchEvent& event) {
        events.push_back(event);
        log.push_back(name + what + " type " + std::to_string(event->getType()) + " [" + idsOf(event->getTouches()) +
                      "] all [" + idsOf(event->getAllTouches()) + "]");
        tell();
    }
    void record(const std::string& what, const SPGestureEvent& event) {
        events.push_back(event);
        // std::to_string writes a float with six decimals, so 1.5 appears as 1.500000 in the
        // expected texts.
        log.push_back(name + what + " type " + std::to_string(event->getType()) + " at " +
                      std::to_string(event->getPosition().x) + "," + std::to_string(event->getPosition().y));
        tell();
    }
    void tell() {
        if (whenTold) {
            whenTold();
        }
    }

    // A reference, so several recorders can write to one list and the order between them can be
    // seen. The list must outlive them.
    std::vector<std::string>& log;
    std::string name;
};

class InputTest : public ::testing::Test {
protected:
    // What the platform does for one phase: each touch is looked up and updated; ending ones are released at once.
    void feed(TouchEvent::Type phase, const std::vector<int>& fingers, float x = 0, float y = 0) {
        std::vector<SPTouch> collected;
        for (int finger : fingers) {
            // The address is the key, so the same finger index finds the same Touch until it is
            // released.
            const SPTouch touch = input->getTouchForOriginalTouch(&platformTouches[finger]);
            touch->update(x, y, 1);
            // Keeps the Touch alive after its release below, so the event can still carry it.
            collected.push_back(touch);
            if (phase == TouchEvent::END || phase == TouchEvent::CANCEL) {
                // Released before the notice is sent: an ended finger is among the event's own
                // touches but no longer among all active ones.
                input->releaseTouchForOriginalTouch(&platformTouches[finger]);
            }
        }
        switch (phase) {
        case TouchEvent::START: input->notifyTouchListenersTouchStart(collected); break;
        case TouchEvent::MOVE: input->notifyTouchListenersTouchMove(collected); break;
        case TouchEvent::END: input->notifyTouchListenersTouchEnd(collected); break;
        case TouchEvent::CANCEL: input->notifyTouchListenersTouchCancel(collected); break;
        }
    }

    const std::shared_ptr<TestInput> input = std::make_shared<TestInput>();
    // Only the addresses of these elements are used, never their values. Finger numbers passed to
    // feed must be 0 to 3.
    int platformTouches[4] = {};
    std::vector<std::string> log;
    // Declared after the log because it is constructed with a reference to it.
    const std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>(log);
};

TEST_F(InputTest, TouchesGetIdsCountingUpThatAreNeverReused) {
    const SPTouch first = input->getTouchForOriginalTouch(&platformTouches[0]);
    const SPTouch second = input->getTouchForOriginalTouch(&platformTouches[1]);
    EXPECT_EQ(0, first->getId());
    EXPECT_EQ(1, second->getId());
    // A second lookup returns the same object and uses up no id.
    EXPECT_EQ(first, input->getTouchForOriginalTouch(&platformTouches[0]));
    input->releaseTouchForOriginalTouch(&platformTouches[0]);
    // With both released no touch is active, yet the next id is 2. An id taken from the number of
    // active touches would start again at 0.
    input->releaseTouchForOriginalTouch(&platformTouches[1]);
    // The same platform touch, seen again after its release, is a new touch.
    EXPECT_EQ(2, input->getTouchForOriginalTouch(&platformTouches[0])->getId());
}

TEST_F(InputTest, AnUpdateKeepsThePreviousPosition) {
    Touch touch(7);
    EXPECT_EQ(0.0f, touch.getPosition().x);
    touch.update(10, 20, 1);
    // The second update moves 10,20 to the previous position and makes 30,40 the current one. The
    // tap count is simply the latest value given.
    touch.update(30, 40, 2);
    EXPECT_EQ(30.0f, touch.getPosition().x);
    EXPECT_EQ(40.0f, touch.getPosition().y);
    EXPECT_EQ(10.0f, touch.getPreviousPosition().x);
    EXPECT_EQ(20.0f, touch.getPreviousPosition().y);
    EXPECT_EQ(2, touch.getTapCount());
}

TEST_F(InputTest, EachPhaseTellsItsTouchesAndTheActiveOnes) {
    input->addTouchListener(recorder);
    // Ids start at 0 and are given in order of first lookup, so here finger 0 has id 0 and finger
    // 1 has id 1.
    feed(TouchEvent::START, {0, 1});
    // Only finger 1 moves, but finger 0 is still down and so stays in the list of all touches.
    feed(TouchEvent::MOVE, {1});
    feed(TouchEvent::END, {0});
    feed(TouchEvent::CANCEL, {1});
    const std::vector<std::string> expected = {
        "began type 0 [0,1] all [0,1]",
        "moved type 1 [1] all [0,1]",
        // An ending finger is released before its event: it is no longer among the active touches.
        "ended type 2 [0] all [1]",
        "cancelled type 3 [1] all []",
    };
    EXPECT_EQ(expected, log);
    for (const SPEvent& event : recorder->events) {
        // The source is the very input object that sent the notice, compared by pointer.
        EXPECT_EQ(input, event->getSource());
    }
}

TEST_F(InputTest, TapsTellTheirPosition) {
    input->addGestureListener(recorder);
    input->notifyGestureListenersSingleTap(Point2D(1.5f, 2.0f));
    input->notifyGestureListenersDoubleTap(Point2D(3.0f, 4.0f));
    // Gesture events count their types from 0 on their own: a single tap is 0 and a double tap is
    // 1.
    const std::vector<std::string> expected = {"single type 0 at 1.500000,2.000000",
                                               "double type 1 at 3.000000,4.000000"};
    EXPECT_EQ(expected, log);
    EXPECT_EQ(input, recorder->events[0]->getSource());
}

TEST_F(InputTest, ListenersAreKeptOnceAndToldOverACopyOfTheList) {
    const auto other = std::make_shared<Recorder>(log, "other ");
    input->addTouchListener(recorder);
    // The repeated add is ignored; otherwise the first notice would appear twice in the log.
    input->addTouchListener(recorder);
    input->addTouchListener(other);
    input->addGestureListener(recorder);
    input->addGestureListener(recorder);
    // The first one removes itself and the other while it is told: both are still told this time.
    recorder->whenTold = [this, &other] {
        // Both listeners are gone from the list once this has run, but the notice under way goes
        // over a copy, so the other one still hears it.
        input->removeTouchListener(recorder);
        input->removeTouchListener(other);
    };
    feed(TouchEvent::START, {0});
    // Nobody is left to hear this move, so it adds no line to the log.
    feed(TouchEvent::MOVE, {0});
    // The recorder is also a gesture listener, so the tap below would otherwise run the hook again
    // and try to remove touch listeners that are already gone.
    recorder->whenTold = nullptr;
    input->notifyGestureListenersSingleTap(Point2D());
    const std::vector<std::string> expected = {"began type 0 [0] all [0]", "other began type 0 [0] all [0]",
                                               "single type 0 at 0.000000,0.000000"};
    EXPECT_EQ(expected, log);

    input->removeGestureListener(recorder);
    input->removeGestureListener(recorder); // absent: ignored
    input->notifyGestureListenersSingleTap(Point2D());
    // The three lines are those from before the removal; the last tap added none.
    EXPECT_EQ(3u, log.size());
}

TEST_F(InputTest, AListenerThatThrowsStopsTheNotificationAndReachesThePlatform) {
    const auto thrower = std::make_shared<Recorder>(log, "thrower ");
    // The recorder writes its line before the hook throws, so the log shows that this listener was
    // reached.
    thrower->whenTold = [] { throw std::runtime_error("listener failed"); };
    const auto after = std::make_shared<Recorder>(log, "after ");
    input->addTouchListener(thrower);
    input->addTouchListener(after);
    // The exception passes through the notification to its caller, and the second listener is
    // never told.
    EXPECT_THROW(feed(TouchEvent::START, {0}), std::runtime_error);
    EXPECT_EQ(std::vector<std::string>{"thrower began type 0 [0] all [0]"}, log);
}

TEST_F(InputTest, MisuseIsRefusedWithTheTexts) {
    // Adding and removing refuse null alike, with a text that names the kind of listener. Only
    // NullPointerException is caught below, so another type would end the test as a failure.
    const struct {
        std::function<void()> call;
        std::string text;
    } nulls[] = {
        {[this] { input->addTouchListener(nullptr); }, "The given touch listener cannot be null"},
        {[this] { input->removeTouchListener(nullptr); }, "The given touch listener cannot be null"},
        {[this] { input->addGestureListener(nullptr); }, "The given gesture listener cannot be null"},
        {[this] { input->removeGestureListener(nullptr); }, "The given gesture listener cannot be null"},
    };
    for (const auto& c : nulls) {
        try {
            c.call();
            ADD_FAILURE() << "accepted a null listener: " << c.text;
        } catch (const NullPointerException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.what(), "NullPointerException", c.text, "Input")) << e.what();
        }
    }

    input->getTouchForOriginalTouch(&platformTouches[0]);
    // The first release is valid and drops the entry. The second finds none for that address and
    // is refused, so the platform side must release each touch exactly once.
    input->releaseTouchForOriginalTouch(&platformTouches[0]);
    try {
        input->releaseTouchForOriginalTouch(&platformTouches[0]);
        ADD_FAILURE() << "released a touch twice";
    } catch (const IllegalArgumentException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.what(), "IllegalArgumentException",
                                             "The given original touch could not be found inside the created touches",
                                             "Input::releaseTouchForOriginalTouch"))
            << e.what();
    }
}

} // namespace
