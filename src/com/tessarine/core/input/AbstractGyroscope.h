#ifndef COM_TESSARINE_CORE_INPUT_ABSTRACTGYROSCOPE_H
#define COM_TESSARINE_CORE_INPUT_ABSTRACTGYROSCOPE_H

#include <memory>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/input/Gyroscope.h"
#include "com/tessarine/core/util/ListenerList.h"

namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class AbstractGyroscope
 Keeps a gyroscope's listeners (each once, in the order they came) and its
 update interval (1/30 s until set). The platform subclass supplies start,
 stop and isRunning and reports readings with notifyGyroscopeListeners. Main
 thread only.
*/
class AbstractGyroscope : public Object, public Gyroscope {
    QPLX_CLASS_OBJECT
public:
    ~AbstractGyroscope() override;

    void addGyroscopeListener(const SPGyroscopeListener& listener) override;
    void removeGyroscopeListener(const SPGyroscopeListener& listener) override;
    void removeAllGyroscopeListeners() override;
    /*! Stores the interval. */
    void setUpdateInterval(float32 seconds) override;
    float32 getUpdateInterval() override;

    /*!
     Tells every listener, in order, over a copy of the list: a listener may
     add or remove listeners while it is told, and one removed meanwhile is
     still told this time.
    */
    void notifyGyroscopeListeners(const SPGyroscopeEvent& event);

protected:
    AbstractGyroscope();

    float32 updateInterval;

private:
    util::ListenerList<GyroscopeListener> listeners;
};

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com

#endif
