/*
 * Keeps the calendar fields and their text, and funnels the shorter setters into the six-value
 * set, which takes year to second. Getters and toString only read what was last stored, so whoever
 * changes a field must call updateDateString afterwards.
 */
#include "com/tessarine/core/util/AbstractDateTime.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/util/StringUtils.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::util::AbstractDateTime)

namespace com {
namespace tessarine {
namespace core {
namespace util {

// Until the fields are first filled, the text reads "0/0/0 0:0:0".
AbstractDateTime::AbstractDateTime() : year(0), month(0), day(0), hour(0), minute(0), second(0), weekday(0) {
    updateDateString();
}

AbstractDateTime::~AbstractDateTime() = default;

int32 AbstractDateTime::getYear() const {
    return year;
}

int32 AbstractDateTime::getMonth() const {
    return month;
}

int32 AbstractDateTime::getDay() const {
    return day;
}

int32 AbstractDateTime::getHour() const {
    return hour;
}

int32 AbstractDateTime::getMinute() const {
    return minute;
}

int32 AbstractDateTime::getSecond() const {
    return second;
}

int32 AbstractDateTime::getWeekday() const {
    return weekday;
}

// The parameters hide the fields of the same name, so day to second here are the current fields:
// set(2013, 7) on 2012/2/5 9:3:7 passes 2013, 7, 5, 9, 3, 7.
void AbstractDateTime::set(int32 year, int32 month) {
    set(year, month, day, hour, minute, second);
}

void AbstractDateTime::set(int32 year, int32 month, int32 day) {
    set(year, month, day, hour, minute, second);
}

void AbstractDateTime::set(int32 year, int32 month, int32 day, int32 hour) {
    set(year, month, day, hour, minute, second);
}

void AbstractDateTime::set(int32 year, int32 month, int32 day, int32 hour, int32 minute) {
    set(year, month, day, hour, minute, second);
}

// Goes through the other date's getters, so any implementation will do; its weekday is not passed
// on.
void AbstractDateTime::set(const SPDateTime& other) {
    if (!other) {
        QPLX_THROW(NullPointerException, "The given date cannot be null.");
    }
    set(other->getYear(), other->getMonth(), other->getDay(), other->getHour(), other->getMinute(), other->getSecond());
}

bool AbstractDateTime::equals(const Object& other) const {
    // The pointer form of the cast yields null for an object of another type, which compares as
    // unequal instead of throwing.
    const AbstractDateTime* date = dynamic_cast<const AbstractDateTime*>(&other);
    return date != nullptr && date->year == year && date->month == month && date->day == day && date->hour == hour &&
           date->minute == minute && date->second == second;
}

std::string AbstractDateTime::toString() const {
    return dateString;
}

// Without leading zeros the text does not sort by time: "2013/10/1 0:0:0" comes before "2013/7/5
// 9:3:7".
void AbstractDateTime::updateDateString() {
    dateString = StringUtils::toString(year) + "/" + StringUtils::toString(month) + "/" + StringUtils::toString(day) +
                 " " + StringUtils::toString(hour) + ":" + StringUtils::toString(minute) + ":" +
                 StringUtils::toString(second);
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
