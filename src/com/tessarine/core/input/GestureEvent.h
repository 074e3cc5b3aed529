#ifndef COM_TESSARINE_CORE_INPUT_GESTUREEVENT_H
#define COM_TESSARINE_CORE_INPUT_GESTUREEVENT_H

#include <memory>

#include "com/tessarine/core/Event.h"
#include "com/tessarine/core/Point2D.h"

namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class GestureEvent
 A single or double tap at a position in the platform view's coordinates.
 The source is the Input.
*/
class GestureEvent : public Event {
    QPLX_CLASS_OBJECT
public:
    /*! The gestures, with their fixed numbers. */
    enum Type : int32 { SINGLE_TAP = 0, DOUBLE_TAP = 1 };

    /*! Throws NullPointerException when source is empty. */
    GestureEvent(const SPObject& source, Type type, const Point2D& position);
    ~GestureEvent() override;

    Type getType() const;
    Point2D getPosition() const;

private:
    Type type;
    Point2D position;
};

typedef std::shared_ptr<GestureEvent> SPGestureEvent;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com

#endif
