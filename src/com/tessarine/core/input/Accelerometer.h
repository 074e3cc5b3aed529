#ifndef COM_TESSARINE_CORE_INPUT_ACCELEROMETER_H
#define COM_TESSARINE_CORE_INPUT_ACCELEROMETER_H

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class Accelerometer
 Reports the device's acceleration at an update interval.
 Only its type is needed so far; its operations come with the motion sensors.
*/
class Accelerometer {
public:
    virtual ~Accelerometer();

    virtual ::com::tessarine::core::SPClass getClass() const = 0;

    static ::com::tessarine::core::SPClass classObject;
};

typedef std::shared_ptr<Accelerometer> SPAccelerometer;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com

#endif
