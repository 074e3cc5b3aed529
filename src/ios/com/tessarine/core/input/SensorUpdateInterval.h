#ifndef IOS_COM_TESSARINE_CORE_INPUT_SENSORUPDATEINTERVAL_H
#define IOS_COM_TESSARINE_CORE_INPUT_SENSORUPDATEINTERVAL_H

#include "com/tessarine/core/Types.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class SensorUpdateInterval
 The interval the motion sensors run at. Scripts can set any number as a
 sensor's update interval; the sensors keep what was set, but run a zero,
 negative or non-finite one at the application's frame period, never at a
 negative or NaN period.
*/
class SensorUpdateInterval {
public:
    /*! The application's frame period (1/60 s without an application). */
    static float32 getFramePeriod();
    /*! stored when positive and finite, else the frame period; in seconds. */
    static float64 getEffectiveSeconds(float32 stored);
};

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
