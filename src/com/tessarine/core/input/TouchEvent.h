#ifndef COM_TESSARINE_CORE_INPUT_TOUCHEVENT_H
#define COM_TESSARINE_CORE_INPUT_TOUCHEVENT_H

#include <memory>
#include <vector>

#include "com/tessarine/core/Event.h"
#include "com/tessarine/core/input/Touch.h"

namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class TouchEvent
 One touch phase: the touches of the phase, and every touch that was active
 in the Input when the event was made. A touch that ends or is cancelled is
 released before its event is made, so it is in the phase's touches but not
 among all the touches. The source is the Input.
*/
class TouchEvent : public Event {
    QPLX_CLASS_OBJECT
public:
    /*! The phases, with their fixed numbers. */
    enum Type : int32 { START = 0, MOVE = 1, END = 2, CANCEL = 3 };

    /*! Throws NullPointerException when source is empty. */
    TouchEvent(const SPObject& source, Type type, const std::vector<SPTouch>& allTouches,
               const std::vector<SPTouch>& touches);
    ~TouchEvent() override;

    Type getType() const;
    /*! Every touch active when the event was made. */
    const std::vector<SPTouch>& getAllTouches() const;
    /*! The touches of this phase. */
    const std::vector<SPTouch>& getTouches() const;

private:
    Type type;
    std::vector<SPTouch> allTouches;
    std::vector<SPTouch> touches;
};

typedef std::shared_ptr<TouchEvent> SPTouchEvent;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com

#endif
