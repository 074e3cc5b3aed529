#ifndef COM_TESSARINE_CORE_INPUT_TOUCHLISTENER_H
#define COM_TESSARINE_CORE_INPUT_TOUCHLISTENER_H

#include <memory>

#include "com/tessarine/core/input/TouchEvent.h"

namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class TouchListener
 Hears the four touch phases from the Input, on the main thread. An
 exception it throws reaches the platform that fed the touches, and the
 listeners after it are not told.
*/
class TouchListener {
public:
    virtual ~TouchListener();

    virtual void touchesBegan(const SPTouchEvent& event) = 0;
    virtual void touchesMoved(const SPTouchEvent& event) = 0;
    virtual void touchesEnded(const SPTouchEvent& event) = 0;
    virtual void touchesCancelled(const SPTouchEvent& event) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<TouchListener> SPTouchListener;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com

#endif
