/*
 * Feeds scripted touches to the tap recognizer and compares what each one's end was judged to be.
 * A table covers the limits of time and distance for single and double taps, playing each row's
 * presses in order on a recognizer of its own and collecting one character per press. A second
 * test covers a touch that never began and one that ends twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ios/com/tessarine/core/framework/QPLXTapGestureRecognizer.h"

using com::tessarine::core::Point2D;
using ios::com::tessarine::core::framework::QPLXTapGestureRecognizer;

namespace {

// The recognizer is given times in nanoseconds; the tables are written in milliseconds and
// multiplied by this.
const int64 ms = 1000000LL;

// One touch, from down to its end: when (ms) and where it began and ended; cancelled ends it without an up.
struct Press {
    int64 downAt;
    Point2D down;
    int64 upAt;
    Point2D up;
    bool cancelled;
};

struct Case {
    const char* name;
    std::vector<Press> presses;
    // What each press's end was: "-" no tap, "1" single tap, "2" double tap.
    std::string expected;
};

// A press that ends where it began. With the default length, tap(200, 10, 10) goes down at 200 ms
// and up at 250 ms.
Press tap(int64 at, float32 x, float32 y, int64 lasting = 50) {
    return Press{at * ms, Point2D(x, y), (at + lasting) * ms, Point2D(x, y), false};
}

TEST(QPLXTapGestureRecognizerTest, TellsTapsAndDoubleTapsByTimeAndDistance) {
    // The limits themselves still count: a hold of 300 ms, a move of 10 points (6 and 8 along the
    // axes), a second tap 300 ms later or 20 points away (12 and 16). In the last two rows the
    // outer taps are 110 ms apart on one spot and would give "12" alone; the failed press between
    // them makes the second a single tap again.
    const Case cases[] = {
        {"quick press", {tap(0, 10, 10)}, "1"},
        {"held exactly 300 ms", {tap(0, 10, 10, 300)}, "1"},
        {"held 301 ms", {tap(0, 10, 10, 301)}, "-"},
        {"moved 10 points", {Press{0, Point2D(0, 0), 50 * ms, Point2D(6, 8), false}}, "1"},
        {"moved just over 10 points", {Press{0, Point2D(0, 0), 50 * ms, Point2D(6, 8.1f), false}}, "-"},
        {"double tap", {tap(0, 10, 10), tap(200, 10, 10)}, "12"},
        {"second tap 300 ms after the first", {tap(0, 10, 10), tap(300, 10, 10)}, "12"},
        {"second tap too late", {tap(0, 10, 10), tap(301, 10, 10)}, "11"},
        {"second tap 20 points away", {tap(0, 10, 10), tap(100, 22, 26)}, "12"},
        {"second tap too far", {tap(0, 10, 10), tap(100, 40, 10)}, "11"},
        {"third tap starts anew", {tap(0, 10, 10), tap(100, 10, 10), tap(200, 10, 10)}, "121"},
        {"a swipe between breaks the double",
         {tap(0, 10, 10), Press{60 * ms, Point2D(10, 10), 100 * ms, Point2D(40, 10), false}, tap(110, 10, 10)},
         "1-1"},
        {"a cancelled touch between breaks the double",
         {tap(0, 10, 10), Press{60 * ms, Point2D(10, 10), 0, Point2D(), true}, tap(110, 10, 10)}, "1-1"},
    };
    for (const Case& test : cases) {
        QPLXTapGestureRecognizer recognizer;
        std::string seen;
        int finger = 0;
        for (const Press& press : test.presses) {
            // The address of the press serves as the touch's identity, so each press in a row is a
            // different touch.
            const void* touch = &test.presses[finger++];
            recognizer.touchBegan(touch, press.down, press.downAt);
            if (press.cancelled) {
                recognizer.touchCancelled(touch);
                // A cancel returns no result, so the dash is added here to keep one character per
                // press.
                seen += "-";
                continue;
            }
            const QPLXTapGestureRecognizer::Tap result = recognizer.touchEnded(touch, press.up, press.upAt);
            seen += result == QPLXTapGestureRecognizer::NO_TAP ? "-"
                    : result == QPLXTapGestureRecognizer::SINGLE_TAP ? "1"
                                                                     : "2";
        }
        EXPECT_EQ(test.expected, seen) << test.name;
    }
}

TEST(QPLXTapGestureRecognizerTest, AnUnknownTouchIsNoTapAndATouchEndsOnce) {
    QPLXTapGestureRecognizer recognizer;
    int touch = 0;
    EXPECT_EQ(QPLXTapGestureRecognizer::NO_TAP, recognizer.touchEnded(&touch, Point2D(), 0));
    recognizer.touchBegan(&touch, Point2D(), 0);
    EXPECT_EQ(QPLXTapGestureRecognizer::SINGLE_TAP, recognizer.touchEnded(&touch, Point2D(), 10 * ms));
    // Only 10 ms after the tap and on the same spot, so time and distance would allow a double
    // tap; the answer is no tap because the first end already used up the touch.
    EXPECT_EQ(QPLXTapGestureRecognizer::NO_TAP, recognizer.touchEnded(&touch, Point2D(), 20 * ms));
}

} // namespace
