#ifndef COM_TESSARINE_CORE_UTIL_DEFAULTTIMER_H
#define COM_TESSARINE_CORE_UTIL_DEFAULTTIMER_H

#include <memory>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/util/Time.h"
#include "com/tessarine/core/util/Timer.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

class DefaultTimer;
typedef std::shared_ptr<DefaultTimer> SPDefaultTimer;

/*!
 @class DefaultTimer
 The Timer on the system's monotonic clock, in nanoseconds. It measures from
 its construction: the first update reports the time since then as elapsed
 and accumulated time. It has no stopped state: when its owner stops calling
 update (a paused application), the next update reports the whole pause.
 No locks: a timer is used on one thread.
*/
class DefaultTimer : public Object, public Timer {
    QPLX_CLASS_OBJECT
public:
    /*! Starts measuring now, with zero current, elapsed and accumulated times. */
    DefaultTimer();
    ~DefaultTimer() override;

    void update() override;
    void reset() override;
    Time getCurrentTime() const override;
    Time getElapsedTime() const override;
    Time getAccumulatedTime() const override;
    float64 getSystemTimeInSeconds() const override;

private:
    int64 lastTickNanoseconds;
    Time currentTime;
    Time elapsedTime;
    Time accumulatedTime;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
