#ifndef IOS_OSX_COM_TESSARINE_CORE_UTIL_IOSANDOSXDATETIME_H
#define IOS_OSX_COM_TESSARINE_CORE_UTIL_IOSANDOSXDATETIME_H

#include "com/tessarine/core/util/AbstractDateTime.h"

namespace ios_osx {
namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class IOSAndOSXDateTime
 The platform's date: an instant, to the nanosecond, read in the Gregorian
 calendar of the current time zone. Values out of range are normalised as the
 platform's calendar does (month 13 of 2014 is January 2015, day 31 of April is
 1 May). Operations that take another date accept only dates of this class,
 and throw NullPointerException for an empty one and IllegalArgumentException
 for another class.
*/
class IOSAndOSXDateTime : public ::com::tessarine::core::util::AbstractDateTime {
    QPLX_CLASS_OBJECT
public:
    typedef ::com::tessarine::core::util::SPDateTime SPDateTime;
    typedef ::com::tessarine::core::util::Time Time;

    /*! The current instant. */
    IOSAndOSXDateTime();

    /*!
     The instant secondsSince1970 and nanoseconds after 1970-01-01 00:00:00 UTC
     (nanoseconds beyond a second carry into the seconds). Throws
     IllegalArgumentException for an instant whose year the calendar cannot hold.
    */
    IOSAndOSXDateTime(int64 secondsSince1970, uint32 nanoseconds);

    ~IOSAndOSXDateTime() override;

    void setNow() override;

    void setYear(int32 year) override;
    void setMonth(int32 month) override;
    void setDay(int32 day) override;
    void setHour(int32 hour) override;
    void setMinute(int32 minute) override;
    void setSecond(int32 second) override;

    using AbstractDateTime::set;
    void set(int32 year, int32 month, int32 day, int32 hour, int32 minute, int32 second) override;

    /*!
     Adds other's year, month, day, hour, minute and second to this date's
     values as amounts, and its weekday as further days, then normalises as the
     calendar does; the fraction of a second is kept. Throws
     IllegalArgumentException when the sum makes no date.
    */
    SPDateTime add(const SPDateTime& other) const override;

    /*! Exact to the nanosecond; a difference beyond the range of Time gives its nearest bound. */
    Time getTimeIntervalSince(const SPDateTime& other) const override;

    /*! Fractions of a second count. */
    int32 compare(const SPDateTime& other) const override;

    int64 getSecondsSince1970() const override;

    /*! Throws IllegalArgumentException, and keeps the date, for an instant whose year the calendar cannot hold. */
    void setSecondsSince1970(int64 seconds) override;

protected:
    /*! Refreshes the seven fields and the text from the instant. */
    virtual void updateFromNSDate();

    /*!
     Sets field to value and makes the date that the six fields give; when
     they give none, restores the field and throws IllegalArgumentException.
    */
    virtual void toNSDate(int32& field, int32 value);

private:
    // Makes the instant the date when the calendar can read it; false, with
    // nothing changed, when it cannot.
    bool assign(int64 secondsSince1970, int32 nanoseconds);

    const IOSAndOSXDateTime& checkedOther(const SPDateTime& other) const;

    // The instant: whole seconds since 1970 rounded down, and the nanoseconds
    // beyond them (0 to 999,999,999), so that instants before 1970 read right.
    int64 seconds;
    int32 nanoseconds;
};

typedef std::shared_ptr<IOSAndOSXDateTime> SPIOSAndOSXDateTime;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios_osx

#endif
