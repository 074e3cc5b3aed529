#ifndef COM_TESSARINE_CORE_INPUT_GESTURELISTENER_H
#define COM_TESSARINE_CORE_INPUT_GESTURELISTENER_H

#include <memory>

#include "com/tessarine/core/input/GestureEvent.h"

namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class GestureListener
 Hears single and double taps from the Input, on the main thread. An
 exception it throws reaches the platform, and the listeners after it are
 not told.
*/
class GestureListener {
public:
    virtual ~GestureListener();

    virtual void onSingleTap(const SPGestureEvent& event) = 0;
    virtual void onDoubleTap(const SPGestureEvent& event) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<GestureListener> SPGestureListener;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com

#endif
