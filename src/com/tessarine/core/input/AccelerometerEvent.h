#ifndef COM_TESSARINE_CORE_INPUT_ACCELEROMETEREVENT_H
#define COM_TESSARINE_CORE_INPUT_ACCELEROMETEREVENT_H

#include <memory>

#include "com/tessarine/core/Event.h"

namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class AccelerometerEvent
 One reading of an accelerometer: three values (acceleration along x, y and z, in g). The source is the sensor.
*/
class AccelerometerEvent : public Event {
    QPLX_CLASS_OBJECT
public:
    /*! Throws NullPointerException when source is empty. */
    AccelerometerEvent(const SPObject& source, float64 x, float64 y, float64 z);
    ~AccelerometerEvent() override;

    float64 getX() const;
    float64 getY() const;
    float64 getZ() const;

private:
    float64 x;
    float64 y;
    float64 z;
};

typedef std::shared_ptr<AccelerometerEvent> SPAccelerometerEvent;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com

#endif
