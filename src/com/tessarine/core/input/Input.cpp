/*
 * Maps platform touch pointers to Touch objects and passes touch phases and taps on to two
 * separate listener lists. A new touch is entered both in platformTouches, for lookup by pointer,
 * and in touches, which keeps the order; a release takes it out of both, so the two must change
 * together. Each public notifier pairs an event type with the matching listener method and hands
 * both to one of two private loops, which make a single event for the whole round.
 */
#include "com/tessarine/core/input/Input.h"

#include <algorithm>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::input::Input)

namespace com {
namespace tessarine {
namespace core {
namespace input {

namespace {

const char* const NULL_TOUCH_LISTENER = "The given touch listener cannot be null";
const char* const NULL_GESTURE_LISTENER = "The given gesture listener cannot be null";

} // namespace

Input::Input() : nextTouchId(0) {
}

Input::~Input() = default;

void Input::addTouchListener(const SPTouchListener& listener) {
    if (!listener) {
        QPLX_THROW(NullPointerException, NULL_TOUCH_LISTENER);
    }
    touchListeners.add(listener);
}

void Input::removeTouchListener(const SPTouchListener& listener) {
    if (!listener) {
        QPLX_THROW(NullPointerException, NULL_TOUCH_LISTENER);
    }
    touchListeners.remove(listener);
}

void Input::addGestureListener(const SPGestureListener& listener) {
    if (!listener) {
        QPLX_THROW(NullPointerException, NULL_GESTURE_LISTENER);
    }
    gestureListeners.add(listener);
}

void Input::removeGestureListener(const SPGestureListener& listener) {
    if (!listener) {
        QPLX_THROW(NullPointerException, NULL_GESTURE_LISTENER);
    }
    gestureListeners.remove(listener);
}

SPTouch Input::getTouchForOriginalTouch(void* platformTouch) {
    // A pointer still in the map gives back the same Touch, so its identifier and positions carry
    // over from phase to phase. After a release the same pointer value counts as a new touch: the
    // first touch gets 0, and if it is released and its pointer comes back next, it gets 1.
    const std::map<void*, SPTouch>::const_iterator found = platformTouches.find(platformTouch);
    if (found != platformTouches.end()) {
        return found->second;
    }
    // The low 32 bits: identifiers wrap, as signed values, only after 2^32 touches.
    const SPTouch touch = std::make_shared<Touch>(static_cast<int32>(static_cast<uint32>(nextTouchId)));
    ++nextTouchId;
    platformTouches[platformTouch] = touch;
    touches.push_back(touch);
    return touch;
}

void Input::releaseTouchForOriginalTouch(void* platformTouch) {
    const std::map<void*, SPTouch>::iterator found = platformTouches.find(platformTouch);
    if (found == platformTouches.end()) {
        QPLX_THROW(IllegalArgumentException, "The given original touch could not be found inside the created touches");
    }
    // Both lookups come before either erase, so a throw leaves the map and the vector in step.
    const std::vector<SPTouch>::iterator active = std::find(touches.begin(), touches.end(), found->second);
    if (active == touches.end()) {
        QPLX_THROW(IllegalArgumentException, "The given original touch could be found but the touch could not be "
                                             "found inside all the touches container.");
    }
    // The erases drop only the Input's own references; a caller that kept the shared pointer can
    // still pass the Touch to the end or cancel notifier.
    touches.erase(active);
    platformTouches.erase(found);
}

void Input::notifyTouchListenersTouchStart(const std::vector<SPTouch>& phaseTouches) {
    notifyTouchListeners(TouchEvent::START, phaseTouches, &TouchListener::touchesBegan);
}

void Input::notifyTouchListenersTouchMove(const std::vector<SPTouch>& phaseTouches) {
    notifyTouchListeners(TouchEvent::MOVE, phaseTouches, &TouchListener::touchesMoved);
}

void Input::notifyTouchListenersTouchEnd(const std::vector<SPTouch>& phaseTouches) {
    notifyTouchListeners(TouchEvent::END, phaseTouches, &TouchListener::touchesEnded);
}

void Input::notifyTouchListenersTouchCancel(const std::vector<SPTouch>& phaseTouches) {
    notifyTouchListeners(TouchEvent::CANCEL, phaseTouches, &TouchListener::touchesCancelled);
}

void Input::notifyGestureListenersSingleTap(const Point2D& position) {
    notifyGestureListeners(GestureEvent::SINGLE_TAP, position, &GestureListener::onSingleTap);
}

void Input::notifyGestureListenersDoubleTap(const Point2D& position) {
    notifyGestureListeners(GestureEvent::DOUBLE_TAP, position, &GestureListener::onDoubleTap);
}

// The method pointer lets one loop serve all four phases; the call through it is still virtual and
// reaches the listener's own override.
void Input::notifyTouchListeners(TouchEvent::Type type, const std::vector<SPTouch>& phaseTouches,
                                 void (TouchListener::*phase)(const SPTouchEvent&)) {
    const std::vector<SPTouchListener> listeners = touchListeners.getCopy();
    // The event takes the active list as it stands now. With touches 0 and 1 down and 1 just
    // released, an END event has only 0 among all the touches and 1 in phaseTouches.
    const SPTouchEvent event = std::make_shared<TouchEvent>(getSPThis<Object>(), type, touches, phaseTouches);
    for (const SPTouchListener& listener : listeners) {
        ((*listener).*phase)(event);
    }
}

void Input::notifyGestureListeners(GestureEvent::Type type, const Point2D& position,
                                   void (GestureListener::*gesture)(const SPGestureEvent&)) {
    const std::vector<SPGestureListener> listeners = gestureListeners.getCopy();
    const SPGestureEvent event = std::make_shared<GestureEvent>(getSPThis<Object>(), type, position);
    for (const SPGestureListener& listener : listeners) {
        ((*listener).*gesture)(event);
    }
}

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
