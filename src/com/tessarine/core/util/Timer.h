#ifndef COM_TESSARINE_CORE_UTIL_TIMER_H
#define COM_TESSARINE_CORE_UTIL_TIMER_H

#include <memory>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/util/Time.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

class Timer;
typedef std::shared_ptr<Timer> SPTimer;

/*!
 @class Timer
 A stopwatch driven from outside. Each update takes one reading of a monotonic
 clock and derives the current, elapsed and accumulated times from it; the
 getters never read the clock, so they answer what the last update stored.
 The owner calls update at the start of each measured step (the frame tick,
 or just before a reading) and reads the getters after it.

 An implementation derives from Object first and from Timer second.
*/
class Timer {
public:
    virtual ~Timer();

    /*! Takes a reading: the time since the previous reading becomes the elapsed time and is accumulated. */
    virtual void update() = 0;

    /*! Restarts the accumulation now; the current and elapsed times keep their values until the next update. */
    virtual void reset() = 0;

    /*! The monotonic reading of the last update. */
    virtual Time getCurrentTime() const = 0;

    /*! The time between the last two readings (construction and reset count as readings). */
    virtual Time getElapsedTime() const = 0;

    /*! The sum of the elapsed times since construction or the last reset. */
    virtual Time getAccumulatedTime() const = 0;

    /*! Wall-clock seconds since the epoch, to the microsecond; independent of update. */
    virtual float64 getSystemTimeInSeconds() const = 0;

    /*! The class object of the implementation: the same answer as its Object::getClass. */
    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
