#ifndef COM_TESSARINE_CORE_INPUT_ACCELEROMETERLISTENER_H
#define COM_TESSARINE_CORE_INPUT_ACCELEROMETERLISTENER_H

#include <memory>

#include "com/tessarine/core/input/AccelerometerEvent.h"

namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class AccelerometerListener
 Hears the readings of a accelerometer, on the main thread.
*/
class AccelerometerListener {
public:
    virtual ~AccelerometerListener();

    virtual void accelerometerChanged(const SPAccelerometerEvent& event) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<AccelerometerListener> SPAccelerometerListener;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com

#endif
