#ifndef COM_TESSARINE_CORE_UTIL_DATETIME_H
#define COM_TESSARINE_CORE_UTIL_DATETIME_H

#include <memory>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/util/Time.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

class DateTime;
typedef std::shared_ptr<DateTime> SPDateTime;

/*!
 @class DateTime
 An instant seen as a calendar date and time: year, month, day, hour, minute,
 second and weekday in the device's current calendar and time zone. Every
 operation that changes the date keeps all fields describing the same instant.

 An implementation derives from AbstractDateTime, or from Object first and
 DateTime second. Operations that take another date expect a date of the same
 implementation.
*/
class DateTime {
public:
    virtual ~DateTime();

    virtual int32 getYear() const = 0;
    /*! 1 to 12. */
    virtual int32 getMonth() const = 0;
    /*! The day of the month, from 1. */
    virtual int32 getDay() const = 0;
    /*! 0 to 23. */
    virtual int32 getHour() const = 0;
    virtual int32 getMinute() const = 0;
    virtual int32 getSecond() const = 0;
    /*! The calendar's weekday number: 1 is Sunday, 7 is Saturday. */
    virtual int32 getWeekday() const = 0;

    /*! The date becomes the current instant. */
    virtual void setNow() = 0;

    // Each changes one field; the calendar normalises a value out of range
    // (month 13 is January of the next year). A value the calendar cannot
    // turn into a date throws IllegalArgumentException and keeps the date.
    virtual void setYear(int32 year) = 0;
    virtual void setMonth(int32 month) = 0;
    virtual void setDay(int32 day) = 0;
    virtual void setHour(int32 hour) = 0;
    virtual void setMinute(int32 minute) = 0;
    virtual void setSecond(int32 second) = 0;

    // The shorter forms keep the current values of the fields they leave out.
    virtual void set(int32 year, int32 month) = 0;
    virtual void set(int32 year, int32 month, int32 day) = 0;
    virtual void set(int32 year, int32 month, int32 day, int32 hour) = 0;
    virtual void set(int32 year, int32 month, int32 day, int32 hour, int32 minute) = 0;

    /*!
     The date becomes the given calendar values, whole seconds; values out of
     range are normalised by the calendar. Throws IllegalArgumentException, and
     keeps the date, when the values make no date.
    */
    virtual void set(int32 year, int32 month, int32 day, int32 hour, int32 minute, int32 second) = 0;

    /*! The date takes the six calendar values of other. */
    virtual void set(const SPDateTime& other) = 0;

    /*! A new date: this one advanced by other's calendar values, taken as amounts. This date is unchanged. */
    virtual SPDateTime add(const SPDateTime& other) const = 0;

    /*! This date minus other; negative when this date is earlier. */
    virtual Time getTimeIntervalSince(const SPDateTime& other) const = 0;

    /*! -1 when this date is earlier than other, 0 when they are the same instant, 1 when later. */
    virtual int32 compare(const SPDateTime& other) const = 0;

    /*! Whole seconds since 1970-01-01 00:00:00 UTC, truncated toward zero. */
    virtual int64 getSecondsSince1970() const = 0;

    /*! The date becomes the instant that many seconds after 1970-01-01 00:00:00 UTC. */
    virtual void setSecondsSince1970(int64 seconds) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
