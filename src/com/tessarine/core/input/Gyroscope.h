#ifndef COM_TESSARINE_CORE_INPUT_GYROSCOPE_H
#define COM_TESSARINE_CORE_INPUT_GYROSCOPE_H

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class Gyroscope
 Reports the device's rotation rate at an update interval.
 Only its type is needed so far; its operations come with the motion sensors.
*/
class Gyroscope {
public:
    virtual ~Gyroscope();

    virtual ::com::tessarine::core::SPClass getClass() const = 0;

    static ::com::tessarine::core::SPClass classObject;
};

typedef std::shared_ptr<Gyroscope> SPGyroscope;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com

#endif
