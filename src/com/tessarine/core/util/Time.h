#ifndef COM_TESSARINE_CORE_UTIL_TIME_H
#define COM_TESSARINE_CORE_UTIL_TIME_H

#include <string>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

class Time;
typedef std::shared_ptr<Time> SPTime;

/*!
 @class Time
 A span or an instant as signed 64-bit nanoseconds. The total is the value;
 whole seconds and the nanoseconds beyond them are kept beside it as views.
 Copies are plain value copies.
*/
class Time : public Object {
    QPLX_CLASS_OBJECT
public:
    /*! A zero time. */
    Time();

    /*! A time of the given nanoseconds. */
    explicit Time(int64 nanoseconds);

    ~Time() override;

    /*! Makes the value the given nanoseconds. */
    void setNanoseconds(int64 nanoseconds);

    /*! The whole value in nanoseconds. */
    int64 getNanoseconds() const;

    /*! The whole value in milliseconds, truncated toward zero (-1.5 ms gives -1). */
    int64 getMilliseconds() const;

    /*! The whole value in seconds, with its fraction. */
    float64 getSeconds() const;

    /*! The whole seconds of the value, truncated toward zero. */
    int64 getWholeSeconds() const;

    /*! The nanoseconds beyond the whole seconds; they carry the value's sign. */
    int64 getNanosecondsBeyondSeconds() const;

    using Object::equals;

    /*! True for another Time of the same total nanoseconds; a Time never equals another class. */
    bool equals(const Object& other) const override;

    /*! The decimal text of the total nanoseconds ("1500000000"). */
    std::string toString() const override;

    /*!
     Seconds as nanoseconds, truncated toward zero (1.25 gives 1,250,000,000).
     Values beyond the int64 range give its nearest bound, NaN gives 0.
    */
    static int64 secondsToNanoseconds(float64 seconds);

    /*!
     The display link's frame interval (display refreshes per frame) that comes
     closest to a frame period: framesPerSecond divided, in whole numbers, by the
     frames per second the period asks for, rounded up; at least 1. A period
     that is not a positive number, or one too short to count, gives 1.
    */
    static uint32 frameIntervalForPeriod(float32 periodInSeconds, uint32 framesPerSecond);

private:
    int64 seconds;
    int64 nanoseconds;
    int64 totalNanoseconds;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
