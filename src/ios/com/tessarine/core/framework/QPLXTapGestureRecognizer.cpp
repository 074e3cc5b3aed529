/*
 * Measures taps by time and distance: a touch's start waits in a map until the touch ends or is
 * cancelled, and a single tap is remembered so that the next can be measured against it.
 */
#include "ios/com/tessarine/core/framework/QPLXTapGestureRecognizer.h"

#include <cmath>

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

using ::com::tessarine::core::Point2D;

namespace {

const int64 TAP_NANOSECONDS = 300000000LL;
const float32 TAP_MOVEMENT = 10.0f;
const int64 DOUBLE_TAP_NANOSECONDS = 300000000LL;
const float32 DOUBLE_TAP_DISTANCE = 20.0f;

bool near(const Point2D& a, const Point2D& b, float32 distance) {
    return std::hypot(a.x - b.x, a.y - b.y) <= distance;
}

} // namespace

QPLXTapGestureRecognizer::QPLXTapGestureRecognizer() : hasLastTap(false), lastTap{Point2D(), 0} {
}

void QPLXTapGestureRecognizer::touchBegan(const void* touch, const Point2D& position, int64 time) {
    started[touch] = Start{position, time};
}

QPLXTapGestureRecognizer::Tap QPLXTapGestureRecognizer::touchEnded(const void* touch, const Point2D& position,
                                                                   int64 time) {
    const std::map<const void*, Start>::iterator found = started.find(touch);
    if (found == started.end()) {
        return NO_TAP;
    }
    const Start start = found->second;
    started.erase(found);
    // Both limits are inclusive: a touch of exactly 300 ms that ended 10 points away is a tap, one
    // of 301 ms is not.
    if (time - start.time > TAP_NANOSECONDS || !near(position, start.position, TAP_MOVEMENT)) {
        hasLastTap = false;
        return NO_TAP;
    }
    if (hasLastTap && time - lastTap.time <= DOUBLE_TAP_NANOSECONDS &&
        near(position, lastTap.position, DOUBLE_TAP_DISTANCE)) {
        // Forgetting the tap keeps a third from pairing with the second: taps ending at 0, 200 and
        // 400 ms in one place give single, double, single.
        hasLastTap = false;
        return DOUBLE_TAP;
    }
    hasLastTap = true;
    lastTap = Start{position, time};
    return SINGLE_TAP;
}

void QPLXTapGestureRecognizer::touchCancelled(const void* touch) {
    // Cancelling an unknown touch leaves the remembered tap alone.
    if (started.erase(touch) > 0) {
        hasLastTap = false;
    }
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
