/*
 * Keeps an instant as whole seconds and nanoseconds, together with the calendar fields and text
 * derived from it. Changes go through assign, which asks LocalCalendar whether the instant can be
 * read, stores it and has updateFromNSDate rebuild the fields. The setters work the other way
 * round: they turn the fields into an instant first, then assign it, so that out-of-range values
 * come back normalised. Arithmetic and comparison first pass the other date through checkedOther.
 */
#include "ios_osx/com/tessarine/core/util/IOSAndOSXDateTime.h"

#include <chrono>
#include <limits>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "platform/LocalCalendar.h"

QPLX_REGISTER_CLASS(ios_osx::com::tessarine::core::util::IOSAndOSXDateTime)

namespace ios_osx {
namespace com {
namespace tessarine {
namespace core {
namespace util {

using ::com::tessarine::core::IllegalArgumentException;
using ::com::tessarine::core::NullPointerException;
using ::com::tessarine::core::util::StringUtils;
using ::platform::LocalCalendar;

namespace {

const int64 NANOSECONDS_PER_SECOND = 1000000000LL;

std::string quoted(const std::string& name, int32 value) {
    return name + " = '" + StringUtils::toString(value) + "'";
}

} // namespace

IOSAndOSXDateTime::IOSAndOSXDateTime() : seconds(0), nanoseconds(0) {
    setNow();
}

IOSAndOSXDateTime::IOSAndOSXDateTime(int64 secondsSince1970, uint32 nanoseconds) : seconds(0), nanoseconds(0) {
    // A uint32 holds at most 4,294,967,295, so up to 4 seconds carry over: 2,500,000,000 gives 2
    // seconds and 500,000,000 nanoseconds.
    const int64 carried = static_cast<int64>(nanoseconds / NANOSECONDS_PER_SECOND);
    // The limit is tested before adding, because overflow of a signed sum is undefined behaviour.
    if (secondsSince1970 > std::numeric_limits<int64>::max() - carried ||
        !assign(secondsSince1970 + carried, static_cast<int32>(nanoseconds % NANOSECONDS_PER_SECOND))) {
        QPLX_THROW(IllegalArgumentException,
                   "Could not set the given value '" + StringUtils::toString(secondsSince1970) + "'");
    }
}

IOSAndOSXDateTime::~IOSAndOSXDateTime() = default;

void IOSAndOSXDateTime::setNow() {
    const int64 now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Rounded down, so that the fraction is never negative.
    int64 wholeSeconds = now / NANOSECONDS_PER_SECOND;
    int64 fraction = now % NANOSECONDS_PER_SECOND;
    // Division truncates toward zero: half a second before 1970 gives 0 and -500,000,000, which
    // becomes -1 and 500,000,000 here.
    if (fraction < 0) {
        --wholeSeconds;
        fraction += NANOSECONDS_PER_SECOND;
    }
    assign(wholeSeconds, static_cast<int32>(fraction));
}

void IOSAndOSXDateTime::setYear(int32 year) {
    // The member is passed by reference, so that toNSDate can change it and put it back. As with
    // the other single-field setters, success resets the fraction of a second to zero.
    toNSDate(this->year, year);
}

void IOSAndOSXDateTime::setMonth(int32 month) {
    toNSDate(this->month, month);
}

void IOSAndOSXDateTime::setDay(int32 day) {
    toNSDate(this->day, day);
}

void IOSAndOSXDateTime::setHour(int32 hour) {
    toNSDate(this->hour, hour);
}

void IOSAndOSXDateTime::setMinute(int32 minute) {
    toNSDate(this->minute, minute);
}

void IOSAndOSXDateTime::setSecond(int32 second) {
    toNSDate(this->second, second);
}

void IOSAndOSXDateTime::set(int32 year, int32 month, int32 day, int32 hour, int32 minute, int32 second) {
    int64 instant = 0;
    // Works on the arguments, not on the members, so refused values leave the date as it was. The
    // fraction becomes zero.
    if (!LocalCalendar::instantOf(year, month, day, hour, minute, second, instant) || !assign(instant, 0)) {
        QPLX_THROW(IllegalArgumentException, "Could not set the given values. " + quoted("year", year) + ", " +
                                                 quoted("month", month) + ", " + quoted("day", day) + ", " +
                                                 quoted("hour", hour) + ", " + quoted("minute", minute) + ", " +
                                                 quoted("second", second));
    }
}

IOSAndOSXDateTime::SPDateTime IOSAndOSXDateTime::add(const SPDateTime& other) const {
    const IOSAndOSXDateTime& span = checkedOther(other);
    int64 instant = 0;
    // Sums of two int32 values cannot overflow int64; the calendar refuses what it cannot hold.
    if (!LocalCalendar::instantOf(static_cast<int64>(year) + span.year, static_cast<int64>(month) + span.month,
                                  static_cast<int64>(day) + span.day + span.weekday,
                                  static_cast<int64>(hour) + span.hour, static_cast<int64>(minute) + span.minute,
                                  static_cast<int64>(second) + span.second, instant)) {
        QPLX_THROW(IllegalArgumentException,
                   "Could not add the given date '" + span.toString() + "' to '" + toString() + "'");
    }
    // The calendar works in whole seconds, so this date's own fraction is put back here; the other
    // date's fraction plays no part.
    return std::make_shared<IOSAndOSXDateTime>(instant, static_cast<uint32>(nanoseconds));
}

IOSAndOSXDateTime::Time IOSAndOSXDateTime::getTimeIntervalSince(const SPDateTime& other) const {
    const IOSAndOSXDateTime& start = checkedOther(other);
    // The fractions lie in [0, 1 s), so their difference fits; the seconds may not.
    const int64 fractionDifference = static_cast<int64>(nanoseconds) - start.nanoseconds;
    int64 secondsDifference = 0;
    int64 total = 0;
    // An int64 of nanoseconds spans about 292 years either way, so dates further apart overflow
    // and one of the three checked steps reports it.
    if (__builtin_sub_overflow(seconds, start.seconds, &secondsDifference) ||
        __builtin_mul_overflow(secondsDifference, NANOSECONDS_PER_SECOND, &total) ||
        __builtin_add_overflow(total, fractionDifference, &total)) {
        // Overflow is possible only when the seconds differ, so comparing them is enough to choose
        // the bound.
        total = seconds < start.seconds ? std::numeric_limits<int64>::min() : std::numeric_limits<int64>::max();
    }
    return Time(total);
}

int32 IOSAndOSXDateTime::compare(const SPDateTime& other) const {
    const IOSAndOSXDateTime& date = checkedOther(other);
    // The fraction always counts forward from the whole second, so differing seconds decide the
    // order before 1970 too: -1.5 s is held as -2 and 500,000,000, and sorts before -1 and 0.
    if (seconds != date.seconds) {
        return seconds < date.seconds ? -1 : 1;
    }
    if (nanoseconds != date.nanoseconds) {
        return nanoseconds < date.nanoseconds ? -1 : 1;
    }
    return 0;
}

// An instant of -1.5 s, held as -2 and 500,000,000, reads as -1. One is added only to negative
// seconds, so the sum cannot overflow.
int64 IOSAndOSXDateTime::getSecondsSince1970() const {
    // Toward zero: half a second before 1970 is 0, not -1.
    return seconds < 0 && nanoseconds > 0 ? seconds + 1 : seconds;
}

void IOSAndOSXDateTime::setSecondsSince1970(int64 seconds) {
    if (!assign(seconds, 0)) {
        QPLX_THROW(IllegalArgumentException, "Could not set the given value '" + StringUtils::toString(seconds) + "'");
    }
}

// Constructors reach this through assign; during construction a subclass's override is not called,
// as is usual for virtual calls in C++.
void IOSAndOSXDateTime::updateFromNSDate() {
    LocalCalendar::Fields fields;
    // The instant held was read by the calendar when it was assigned, so it reads again.
    if (LocalCalendar::fieldsOf(seconds, fields)) {
        year = fields.year;
        month = fields.month;
        day = fields.day;
        hour = fields.hour;
        minute = fields.minute;
        second = fields.second;
        weekday = fields.weekday;
    }
    updateDateString();
}

void IOSAndOSXDateTime::toNSDate(int32& field, int32 value) {
    const int32 previous = field;
    // The new value goes into the member first, because instantOf reads all six members. Setting
    // month 13 in 2014 holds 13 for a moment, then assign rewrites the fields as January 2015.
    field = value;
    int64 instant = 0;
    if (!LocalCalendar::instantOf(year, month, day, hour, minute, second, instant) || !assign(instant, 0)) {
        // A failed assign changes nothing, so this one field is all there is to restore.
        field = previous;
        QPLX_THROW(IllegalArgumentException, "Could not set the given value '" + StringUtils::toString(value) + "'");
    }
}

bool IOSAndOSXDateTime::assign(int64 secondsSince1970, int32 nanoseconds) {
    LocalCalendar::Fields fields;
    // This reading only tests the instant before anything is stored; updateFromNSDate reads the
    // fields again for the members.
    if (!LocalCalendar::fieldsOf(secondsSince1970, fields)) {
        return false;
    }
    seconds = secondsSince1970;
    this->nanoseconds = nanoseconds;
    updateFromNSDate();
    return true;
}

const IOSAndOSXDateTime& IOSAndOSXDateTime::checkedOther(const SPDateTime& other) const {
    if (!other) {
        QPLX_THROW(NullPointerException, "The given date cannot be null.");
    }
    // The callers read the private instant of the other date, which only this class has. The
    // returned reference is valid as long as the caller's pointer keeps the date alive.
    const IOSAndOSXDateTime* date = dynamic_cast<const IOSAndOSXDateTime*>(other.get());
    if (date == nullptr) {
        QPLX_THROW(IllegalArgumentException, "The given date is not an IOSAndOSXDateTime.");
    }
    return *date;
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios_osx
