#ifndef COM_TESSARINE_CORE_INPUT_ABSTRACTACCELEROMETER_H
#define COM_TESSARINE_CORE_INPUT_ABSTRACTACCELEROMETER_H

#include <memory>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/input/Accelerometer.h"
#include "com/tessarine/core/util/ListenerList.h"

namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class AbstractAccelerometer
 Keeps a accelerometer's listeners (each once, in the order they came) and its
 update interval (1/30 s until set). The platform subclass supplies start,
 stop and isRunning and reports readings with notifyAccelerometerListeners. Main
 thread only.
*/
class AbstractAccelerometer : public Object, public Accelerometer {
    QPLX_CLASS_OBJECT
public:
    ~AbstractAccelerometer() override;

    void addAccelerometerListener(const SPAccelerometerListener& listener) override;
    void removeAccelerometerListener(const SPAccelerometerListener& listener) override;
    void removeAllAccelerometerListeners() override;
    /*! Stores the interval. */
    void setUpdateInterval(float32 seconds) override;
    float32 getUpdateInterval() override;

    /*!
     Tells every listener, in order, over a copy of the list: a listener may
     add or remove listeners while it is told, and one removed meanwhile is
     still told this time.
    */
    void notifyAccelerometerListeners(const SPAccelerometerEvent& event);

protected:
    AbstractAccelerometer();

    float32 updateInterval;

private:
    util::ListenerList<AccelerometerListener> listeners;
};

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com

#endif
