#ifndef COM_TESSARINE_CORE_INPUT_INPUT_H
#define COM_TESSARINE_CORE_INPUT_INPUT_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/Point2D.h"
#include "com/tessarine/core/input/GestureListener.h"
#include "com/tessarine/core/input/Touch.h"
#include "com/tessarine/core/input/TouchListener.h"
#include "com/tessarine/core/util/ListenerList.h"

namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class Input
 The application's touch and gesture hub. The platform owns the one Input
 (Application::getInput) and feeds it: for each platform touch of a phase it
 takes the touch's Touch (getTouchForOriginalTouch), updates it, releases it
 at once for the end and cancel phases (releaseTouchForOriginalTouch), then
 calls the phase's notifier once with the touches it collected. Identifiers
 count up from 0 over the life of the Input and are not reused.

 Listeners are told in the order they were added, over a copy of the list:
 a listener may add or remove listeners, itself too, while it is told, and
 one removed meanwhile is still told this time. An exception from a listener
 leaves the notifier, and the listeners after it are not told. Main thread
 only.
*/
class Input : public Object {
    QPLX_CLASS_OBJECT
public:
    ~Input() override;

    /*! The names of the platform views that can receive touches. */
    virtual std::vector<std::string> getTouchLayerNames() = 0;
    /*! The named view receives touches. */
    virtual void enableTouchLayer(const std::string& name) = 0;
    /*! The named view no longer receives touches. */
    virtual void disableTouchLayer(const std::string& name) = 0;

    /*!
     Adds listener, unless it is there already. Throws NullPointerException
     "The given touch listener cannot be null" for an empty one.
    */
    void addTouchListener(const SPTouchListener& listener);
    /*! Removes listener if it is there. Throws NullPointerException for an empty one, as addTouchListener. */
    void removeTouchListener(const SPTouchListener& listener);
    /*!
     Adds listener, unless it is there already. Throws NullPointerException
     "The given gesture listener cannot be null" for an empty one.
    */
    void addGestureListener(const SPGestureListener& listener);
    /*! Removes listener if it is there. Throws NullPointerException for an empty one, as addGestureListener. */
    void removeGestureListener(const SPGestureListener& listener);

    /*! The Touch of a platform touch, made with the next identifier the first time the platform touch is seen. */
    SPTouch getTouchForOriginalTouch(void* platformTouch);
    /*!
     Forgets a platform touch and its Touch. Throws IllegalArgumentException
     when the platform touch is unknown, or when its Touch is no longer among
     the active touches; the Input is then unchanged.
    */
    void releaseTouchForOriginalTouch(void* platformTouch);

    /*! Tells every touch listener of a phase, with one event for all of them. */
    void notifyTouchListenersTouchStart(const std::vector<SPTouch>& touches);
    void notifyTouchListenersTouchMove(const std::vector<SPTouch>& touches);
    void notifyTouchListenersTouchEnd(const std::vector<SPTouch>& touches);
    void notifyTouchListenersTouchCancel(const std::vector<SPTouch>& touches);

    /*! Tells every gesture listener of a tap at position, with one event for all of them. */
    void notifyGestureListenersSingleTap(const Point2D& position);
    void notifyGestureListenersDoubleTap(const Point2D& position);

protected:
    Input();

private:
    void notifyTouchListeners(TouchEvent::Type type, const std::vector<SPTouch>& touches,
                              void (TouchListener::*phase)(const SPTouchEvent&));
    void notifyGestureListeners(GestureEvent::Type type, const Point2D& position,
                                void (GestureListener::*gesture)(const SPGestureEvent&));

    util::ListenerList<TouchListener> touchListeners;
    util::ListenerList<GestureListener> gestureListeners;
    std::map<void*, SPTouch> platformTouches;
    std::vector<SPTouch> touches; // the active touches, in the order they were made
    uint64 nextTouchId;
};

typedef std::shared_ptr<Input> SPInput;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com

#endif
