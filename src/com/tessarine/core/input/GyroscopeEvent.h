#ifndef COM_TESSARINE_CORE_INPUT_GYROSCOPEEVENT_H
#define COM_TESSARINE_CORE_INPUT_GYROSCOPEEVENT_H

#include <memory>

#include "com/tessarine/core/Event.h"

namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class GyroscopeEvent
 One reading of a gyroscope: three values (pitch, roll and yaw, in degrees). The source is the sensor.
*/
class GyroscopeEvent : public Event {
    QPLX_CLASS_OBJECT
public:
    /*! Throws NullPointerException when source is empty. */
    GyroscopeEvent(const SPObject& source, float64 x, float64 y, float64 z);
    ~GyroscopeEvent() override;

    float64 getX() const;
    float64 getY() const;
    float64 getZ() const;

private:
    float64 x;
    float64 y;
    float64 z;
};

typedef std::shared_ptr<GyroscopeEvent> SPGyroscopeEvent;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com

#endif
