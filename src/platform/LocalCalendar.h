#ifndef PLATFORM_LOCALCALENDAR_H
#define PLATFORM_LOCALCALENDAR_H

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class LocalCalendar
 The Gregorian calendar in the process's current time zone (the TZ
 environment variable, else the system's zone), as the C library reckons it:
 instants as whole seconds since 1970-01-01 00:00:00 UTC both ways.
*/
class LocalCalendar {
public:
    /*! The calendar fields of an instant; weekday 1 is Sunday, 7 Saturday. */
    struct Fields {
        int32 year;
        int32 month;
        int32 day;
        int32 hour;
        int32 minute;
        int32 second;
        int32 weekday;
    };

    /*!
     The local fields of the instant secondsSince1970. Answers false, leaving
     fields unchanged, when the instant's year lies beyond what the calendar holds.
    */
    static bool fieldsOf(int64 secondsSince1970, Fields& fields);

    /*!
     The instant of the given local calendar values. Values out of range are
     carried as the C library does (month 13 is January of the next year, day 31
     of April is 1 May); a local time that a change of the clocks skips or
     repeats gets one of the neighbouring instants. Answers false, leaving
     secondsSince1970 unchanged, when the values make no instant the calendar holds.
    */
    static bool instantOf(int64 year, int64 month, int64 day, int64 hour, int64 minute, int64 second,
                          int64& secondsSince1970);
};

} // namespace platform

#endif
