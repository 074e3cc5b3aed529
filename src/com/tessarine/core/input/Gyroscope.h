#ifndef COM_TESSARINE_CORE_INPUT_GYROSCOPE_H
#define COM_TESSARINE_CORE_INPUT_GYROSCOPE_H

#include <memory>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/input/GyroscopeListener.h"

namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class Gyroscope
 Reports the device's attitude at an update interval to its listeners.
 The platform makes the application's one gyroscope
 (Application::getGyroscope); AbstractGyroscope keeps the listeners and the
 interval. Main thread only.
*/
class Gyroscope {
public:
    virtual ~Gyroscope();

    /*!
     Adds listener unless it is there already. Throws NullPointerException
     "The given listener cannot be null." for an empty one.
    */
    virtual void addGyroscopeListener(const SPGyroscopeListener& listener) = 0;
    /*! Removes listener if it is there; an absent or empty one is ignored. */
    virtual void removeGyroscopeListener(const SPGyroscopeListener& listener) = 0;
    virtual void removeAllGyroscopeListeners() = 0;
    /*! Starts the readings. Throws IllegalStateException when already started. */
    virtual void start() = 0;
    /*! Stops the readings. Throws IllegalStateException when not started. */
    virtual void stop() = 0;
    virtual bool isRunning() = 0;
    /*! How often the platform is asked to report, in seconds. */
    virtual void setUpdateInterval(float32 seconds) = 0;
    virtual float32 getUpdateInterval() = 0;

    virtual ::com::tessarine::core::SPClass getClass() const = 0;

    static ::com::tessarine::core::SPClass classObject;
};

typedef std::shared_ptr<Gyroscope> SPGyroscope;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com

#endif
