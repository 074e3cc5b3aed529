/*
 * Sends native touches and taps through the context and checks which page nodes hear them, and in
 * which coordinates. The page's listeners write what they receive into a script array, the
 * transcript, which the tests compare with a golden or a literal string. The fixture keeps one
 * native object per finger, so the phases of a gesture act on the same object. Two tests bypass
 * the context and call the dispatch methods of nodes directly.
 */
#include "com/tessarine/service/js/WebKitNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/input/Touch.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/JSEvent.h"
#include "support/FakeSystemInfo.h"
#include "support/GoldenTranscripts.h"
#include "support/LogAssertions.h"
#include "support/PageTestHost.h"

// This JavaScriptCore function is not in the public headers, so it is declared by hand, with C
// linkage so that the name links.
extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef ctx);

using com::tessarine::core::Point2D;
using com::tessarine::core::input::SPTouch;
using com::tessarine::core::input::Touch;
using com::tessarine::service::js::SPWebKitNode;
using com::tessarine::service::js::WebKitContext;

namespace {

// A device of the screen scale the test chooses.
class ScaledSystemInfo : public testsupport::FakeSystemInfo {
public:
    explicit ScaledSystemInfo(float32 scale) : scale(scale) {}
    float32 getScreenScale() override { return scale; }
    const float32 scale;
};

class WebKitNodeTouchRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!page.ready()) {
            GTEST_SKIP() << "no OpenGL ES 2.0 renderer";
        }
        page.script().evaluateFixture("touches.js");
    }

    enum Phase { START, MOVE, END, CANCEL };

    // One native touch event: the touches of ids at the given view points.
    struct At {
        int32 id;
        float32 x, y;
    };

    // Sends one phase of a gesture and returns the very objects that were dispatched. The view
    // points are written afresh before each dispatch, because the dispatch overwrites them with
    // page units: a start at 100,50 can leave 200,100 in the object, and the end that follows has
    // to begin from 100,50 again.
    std::vector<SPTouch> touch(Phase phase, const std::vector<At>& points) {
        std::vector<SPTouch> touches;
        for (const At& at : points) {
            SPTouch& kept = live[at.id];
            // A start replaces the object of an earlier gesture with the same id; the other phases
            // go on with the one the start made. An id without an object gets one in any phase.
            if (!kept || phase == START) {
                kept = std::make_shared<Touch>(at.id);
            }
            kept->update(at.x, at.y, 1);
            touches.push_back(kept);
        }
        WebKitContext* context = WebKitContext::getInstance();
        switch (phase) {
        case START:
            context->dispatchTouchStart(touches);
            break;
        case MOVE:
            context->dispatchTouchMove(touches);
            break;
        case END:
            context->dispatchTouchEnd(touches);
            break;
        case CANCEL:
            context->dispatchTouchCancel(touches);
            break;
        }
        return touches;
    }

    // Puts a heading into the transcript, to show which gesture the lines after it belong to. The
    // name is pasted into a single-quoted script string, so it must not contain a single quote.
    void step(const std::string& name) { page.script().evaluate("line('-- " + name + "')"); }

    testsupport::PageTestHost page;
    // The latest touch object of each id; it stays here after an end or a cancel, until the next
    // start of that id.
    std::map<int32, SPTouch> live;
};

TEST_F(WebKitNodeTouchRoutingTest, TouchesAndTapsFindTheirNodes) {
    WebKitContext* context = WebKitContext::getInstance();
    page.script().beginLogCapture();

    step("overlapping siblings: the later one");
    touch(START, {{1, 75, 75}});
    touch(END, {{1, 75, 75}});

    step("a hidden node: its nearest visible ancestor");
    touch(START, {{2, 210, 210}});
    touch(END, {{2, 210, 210}});

    step("outside every rect: nobody");
    touch(START, {{3, 400, 500}});
    touch(END, {{3, 400, 500}});

    step("a move out of the node stays with it, in its coordinates");
    touch(START, {{4, 10, 10}});
    touch(MOVE, {{4, 200, 5}});
    touch(MOVE, {{4, -10, 20}});
    touch(CANCEL, {{4, -10, 20}});

    step("two fingers, one moving");
    // The ids come as 6, 5 here and as 5, 6 in the end, so the golden also covers the order of
    // touches within an event.
    touch(START, {{6, 30, 30}, {5, 20, 20}});
    touch(MOVE, {{6, 35, 35}});
    touch(END, {{5, 20, 20}, {6, 35, 35}});

    step("a start stopped at its target; its end bubbles");
    touch(START, {{7, 10, 310}});
    touch(END, {{7, 10, 310}});

    step("taps");
    context->dispatchClick(Point2D(120, 130));
    context->dispatchDoubleClick(Point2D(400, 500));
    context->dispatchClick(Point2D(205, 205)); // the visible child of a hidden node

    step("after a reset later events reach nobody");
    touch(START, {{8, 10, 10}});
    context->forgetActiveTouches();
    touch(MOVE, {{8, 20, 20}});
    touch(END, {{8, 20, 20}});

    const std::string log = page.script().endLogCapture();
    std::string::size_type at = 0;
    int unmatchedEnds = 0;
    // Moving one character past a match lets the next search go on behind it; otherwise find would
    // return the same match for ever.
    while ((at = log.find("Touch end event had no related touch begin event", at)) != std::string::npos) {
        ++unmatchedEnds;
        ++at;
    }
    EXPECT_EQ(3, unmatchedEnds) << "the body, the document and the window each log the stopped start's end\n" << log;
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR", "Touch end event had no related touch begin event"));
    testsupport::ExpectGoldenTranscript("touches", page.context(), page.script().globalAsObject("transcript"));
}

// The factor is the screen scale over the viewport scale. On a screen of scale 2, x = 100 becomes
// 100 * 2 / 2 = 100 with a device-width viewport and 100 * 2 / 1 = 200 without one.
TEST_F(WebKitNodeTouchRoutingTest, PositionsAreConvertedInPlaceFromViewPointsToPageUnits) {
    WebKitContext* context = WebKitContext::getInstance();
    page.application().systemInfo = std::make_shared<ScaledSystemInfo>(2.0f);
    context->updateScreenScale();
    const struct {
        bool deviceWidth; // viewport scale 2, else 1
        Point2D page;
    } cases[] = {{true, Point2D(100, 50)}, {false, Point2D(200, 100)}};
    for (const auto& test : cases) {
        // Both branches name the map type, because a bare braced list cannot be an operand of the
        // conditional operator.
        context->applyViewportMeta(test.deviceWidth ? std::unordered_map<std::string, std::string>{{"width",
                                                                                                   "device-width"}}
                                                    : std::unordered_map<std::string, std::string>{});
        const std::vector<SPTouch> touches = touch(START, {{9, 100, 50}});
        EXPECT_EQ(test.page.x, touches[0]->getPosition().x);
        EXPECT_EQ(test.page.y, touches[0]->getPosition().y);
        EXPECT_EQ(100.0f, touches[0]->getPreviousPosition().x) << "the previous position keeps the view's points";
        EXPECT_EQ(1, touches[0]->getTapCount());
        touch(END, {{9, 100, 50}});
        context->dispatchClick(Point2D(100, 50));
    }
    page.application().systemInfo = std::make_shared<testsupport::FakeSystemInfo>();
    context->updateScreenScale();
    context->applyViewportMeta({});
    // The top left corner of b is at 50,50 in page units, so the page point 100,50 reads as 50,0,
    // also in the lines written at the body. In the second case 200,100 lies outside b and goes to
    // the body unchanged.
    EXPECT_EQ("touchstart at b (target b, this b) changed [9@50,0] targetTouches [9@50,0] touches [9@50,0];"
              "touchstart at body (target b, this b) changed [9@50,0] targetTouches [9@50,0] touches [9@50,0];"
              "touchend at b (target b, this b) changed [9@50,0] targetTouches [] touches [];"
              "touchend at body (target b, this b) changed [9@50,0] targetTouches [] touches [];"
              "click at b (target b, this b) at 50,0;"
              "click at body (target b, this b) at 50,0;"
              "touchstart at body (target body, this body) changed [9@200,100] targetTouches [9@200,100] touches "
              "[9@200,100];"
              "touchend at body (target body, this body) changed [9@200,100] targetTouches [] touches [];"
              "click at body (target body, this body) at 200,100",
              page.script().text(page.script().evaluate("transcript.join(';')")));
}

TEST_F(WebKitNodeTouchRoutingTest, ScriptsNeverReceiveACollectedTouchObject) {
#if defined(__SANITIZE_THREAD__) // GCC's ThreadSanitizer only: Clang's runs this test
    GTEST_SKIP() << "the engine's synchronous collection does not run under GCC's ThreadSanitizer";
#endif
    // A script keeps the reused event of b; a touch that started on a stays listed by the body after a ended.
    page.script().evaluate("var kept; b.addEventListener('touchend', function (e) { kept = e; });");
    // Finger 1 lifts from b and leaves its event in kept. Finger 2 goes down on a and is not
    // lifted, so a ends while it still has an active touch.
    touch(START, {{1, 120, 120}});
    touch(END, {{1, 120, 120}});
    touch(START, {{2, 10, 10}});
    const SPWebKitNode a = page.nodeOf(page.script().global("a"));
    a->end();
    // With the script's own reference gone, the collection may take what nothing else holds. The
    // emptied transcript leaves just the later start to compare.
    page.script().evaluate("a = null; transcript = [];");
    JSSynchronousGarbageCollectForDebugging(page.context());

    // The touch is read after the collection and must still have its values: 120,120 less b's
    // corner at 50,50 gives 70,70.
    EXPECT_EQ("1 touchend 70,70", page.script().text(page.script().evaluate(
                                      "var t = kept.changedTouches[0]; [t.identifier, t.type, t.pageX + ',' + t.pageY].join(' ')")));
    // This finger lands on the body itself; if the body still held finger 2, touches would list it
    // too.
    touch(START, {{3, 300, 20}});
    EXPECT_EQ("touchstart at body (target body, this body) changed [3@300,20] targetTouches [3@300,20] touches "
              "[3@300,20]",
              page.script().text(page.script().evaluate("transcript.join(';')")))
        << "the body no longer lists the touch of the ended node";
}

TEST_F(WebKitNodeTouchRoutingTest, ANodeGoingAwayLeavesItsChildrensTouchesAlone) {
    auto parent = std::make_shared<com::tessarine::service::js::WebKitNode>("div");
    parent->setLayoutEnabled(true);
    parent->end();
    auto child = std::make_shared<com::tessarine::service::js::WebKitNode>("div");
    child->setLayoutEnabled(true);
    parent->appendChild(child); // after the end: the parent's own end no longer detaches it
    const auto finger = std::make_shared<Touch>(1);
    finger->update(5, 5, 1);
    // A named list, because the dispatch takes out of it the touches that a node accepts.
    com::tessarine::service::js::WebKitNode::TouchList touches{finger};
    parent->dispatchTouchesRecursively(touches, "touchstart");
    EXPECT_TRUE(touches.empty()) << "the child took the touch";
    // The weak pointer watches without owning. After child.reset() the parent holds the last
    // reference, so releasing the parent destroys the child while its touch is still active.
    const std::weak_ptr<com::tessarine::service::js::WebKitNode> watched = child;
    child.reset();
    parent.reset(); // the child goes with it, forgetting its touch without reaching back
    EXPECT_TRUE(watched.expired());
}

TEST_F(WebKitNodeTouchRoutingTest, EndsWithoutAStartAreLoggedAndIgnored) {
    using com::tessarine::service::js::core::EventData;
    using com::tessarine::service::js::core::JSEvent;
    const JSContextRef ctx = page.context();
    const SPWebKitNode b = page.nodeOf(page.script().global("b"));
    page.script().beginLogCapture();
    // An end handed straight to a node that never saw the touch start.
    const auto stray = std::make_shared<Touch>(42);
    stray->update(1, 1, 1);
    b->dispatchTouches({stray}, "touchend", nullptr);
    // A bubbling end whose changed touches hold something that is no touch object.
    const JSObjectRef event = JSEvent::JSClass()->makeObject(ctx);
    EventData* data = JSEvent::JSClass()->getEventData(ctx, event);
    // A null class gives a plain object without private data, so no native touch can be found
    // behind it.
    data->changedTouches.push_back(JSObjectMake(ctx, nullptr, nullptr));
    JSEvent::JSClass()->holdReferences(ctx, event);
    // No native touches are passed, so the event's own changed touches are all there is to go by.
    // A cancel is logged in the same words as an end.
    page.body()->dispatchTouches({}, "touchcancel", event);
    const std::string log = page.script().endLogCapture();
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR",
                                    "Non-propagated captured touch-end event was received before touch began"));
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR", "Touch end event had no innerEvent object"));
    // The stray end reaches b's listeners with no touch, and bubbles; the body has no cancel listener.
    EXPECT_EQ("-- none;touchend at b (target b, this b) at 0,0;touchend at body (target b, this b) at 0,0",
              page.script().text(page.script().evaluate("transcript.unshift('-- none'); transcript.join(';')")));
}

} // namespace
