#ifndef COM_TESSARINE_CORE_INPUT_GYROSCOPELISTENER_H
#define COM_TESSARINE_CORE_INPUT_GYROSCOPELISTENER_H

#include <memory>

#include "com/tessarine/core/input/GyroscopeEvent.h"

namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class GyroscopeListener
 Hears the readings of a gyroscope, on the main thread.
*/
class GyroscopeListener {
public:
    virtual ~GyroscopeListener();

    virtual void gyroscopeChanged(const SPGyroscopeEvent& event) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<GyroscopeListener> SPGyroscopeListener;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com

#endif
