#include "platform/LocalCalendar.h"

#include <climits>
#include <ctime>

namespace platform {

namespace {

bool toInt(int64 value, int& result) {
    if (value < INT_MIN || value > INT_MAX) {
        return false;
    }
    result = static_cast<int>(value);
    return true;
}

} // namespace

bool LocalCalendar::fieldsOf(int64 secondsSince1970, Fields& fields) {
    // localtime_r need not look at TZ again; tzset makes a changed zone count.
    tzset();
    const time_t instant = static_cast<time_t>(secondsSince1970);
    struct tm local = {};
    if (localtime_r(&instant, &local) == nullptr || local.tm_year > INT_MAX - 1900) {
        return false;
    }
    fields.year = local.tm_year + 1900;
    fields.month = local.tm_mon + 1;
    fields.day = local.tm_mday;
    fields.hour = local.tm_hour;
    fields.minute = local.tm_min;
    fields.second = local.tm_sec;
    fields.weekday = local.tm_wday + 1;
    return true;
}

bool LocalCalendar::instantOf(int64 year, int64 month, int64 day, int64 hour, int64 minute, int64 second,
                              int64& secondsSince1970) {
    struct tm local = {};
    if (!toInt(year - 1900, local.tm_year) || !toInt(month - 1, local.tm_mon) || !toInt(day, local.tm_mday) ||
        !toInt(hour, local.tm_hour) || !toInt(minute, local.tm_min) || !toInt(second, local.tm_sec)) {
        return false;
    }
    // Whether daylight saving time applies is for the calendar to find out.
    local.tm_isdst = -1;
    // mktime answers -1 both for failure and for the instant one second
    // before 1970; it fills in the weekday only on success.
    local.tm_wday = -1;
    const time_t instant = mktime(&local);
    if (instant == static_cast<time_t>(-1) && local.tm_wday == -1) {
        return false;
    }
    secondsSince1970 = static_cast<int64>(instant);
    return true;
}

} // namespace platform
