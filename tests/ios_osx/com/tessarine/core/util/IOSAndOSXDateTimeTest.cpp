/*
 * Checks the calendar date class in time zones chosen by the tests. The fixture saves the
 * process's TZ variable, switches it for the test and puts it back, since the date's fields are
 * read in whatever zone is current. Dates are built either from seconds and nanoseconds or from
 * local fields, then compared as text, as seconds since 1970 or as intervals. The tests fix how
 * fields carry over, how fractions are rounded, and that refused values leave a date as it was.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/util/DateTime.h"
#include "ios_osx/com/tessarine/core/util/IOSAndOSXDateTime.h"
#include "support/ExceptionAssertions.h"

using com::tessarine::core::Class;
using com::tessarine::core::IllegalArgumentException;
using com::tessarine::core::NullPointerException;
using com::tessarine::core::util::DateTime;
using com::tessarine::core::util::SPDateTime;
using ios_osx::com::tessarine::core::util::IOSAndOSXDateTime;
using ios_osx::com::tessarine::core::util::SPIOSAndOSXDateTime;

namespace {

// Zones written out in POSIX form, so that no time-zone database is needed.
const char* const UTC = "UTC0";
// POSIX offsets count westward, so 5 means five hours behind UTC. Daylight time runs from the
// second Sunday of March to the first Sunday of November.
const char* const NEW_YORK = "EST5EDT,M3.2.0,M11.1.0";
// Minus 1 means one hour ahead of UTC. Week 5 stands for the last one, so daylight time runs from
// the last Sunday of March to the last Sunday of October, ending at 3 o'clock.
const char* const BERLIN = "CET-1CEST,M3.5.0,M10.5.0/3";

// Each test runs in a zone of its own choosing, whatever the machine's zone is.
class IOSAndOSXDateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string because a later setenv may invalidate the pointer. An
        // unset variable is remembered separately, as restoring it to an empty string would not be
        // the same.
        const char* zone = std::getenv("TZ");
        hadZone = zone != nullptr;
        previousZone = hadZone ? zone : "";
        useZone(UTC);
    }

    void TearDown() override {
        if (hadZone) {
            setenv("TZ", previousZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library keeps the zone it last read, so it has to be told to read the restored
        // variable.
        tzset();
    }

    static void useZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

    // Starts from the epoch and then overwrites all six fields, so the result depends on the zone
    // in use at this call. The fraction of a second is zero.
    static SPIOSAndOSXDateTime at(int32 year, int32 month, int32 day, int32 hour, int32 minute, int32 second) {
        const SPIOSAndOSXDateTime date = std::make_shared<IOSAndOSXDateTime>(0, 0);
        date->set(year, month, day, hour, minute, second);
        return date;
    }

    // Numbers are written without leading zeros, and the weekday counts from Sunday as 1 to
    // Saturday as 7: 5 July 2013, a Friday, ends in "w6".
    static std::string fields(const DateTime& date) {
        return std::to_string(date.getYear()) + "/" + std::to_string(date.getMonth()) + "/" +
               std::to_string(date.getDay()) + " " + std::to_string(date.getHour()) + ":" +
               std::to_string(date.getMinute()) + ":" + std::to_string(date.getSecond()) + " w" +
               std::to_string(date.getWeekday());
    }

    bool hadZone = false;
    std::string previousZone;
};

TEST_F(IOSAndOSXDateTimeTest, SetReadsBackItsValuesAndText) {
    const SPIOSAndOSXDateTime date = at(2013, 7, 5, 9, 3, 7);
    EXPECT_EQ("2013/7/5 9:3:7 w6", fields(*date));
    EXPECT_EQ("2013/7/5 9:3:7", date->toString());
    EXPECT_EQ(1373014987, date->getSecondsSince1970());
}

TEST_F(IOSAndOSXDateTimeTest, TheSameValuesAreADifferentInstantInEachZone) {
    // In July both other zones are on daylight time. New York is 4 hours behind UTC and reaches
    // 9:03:07 later, so its count is larger, while Berlin is 2 hours ahead and its count is
    // smaller.
    const struct {
        const char* zone;
        int64 seconds;
    } cases[] = {
        {UTC, 1373014987},
        {NEW_YORK, 1373014987 + 4 * 3600},
        {BERLIN, 1373014987 - 2 * 3600},
    };
    for (const auto& c : cases) {
        useZone(c.zone);
        EXPECT_EQ(c.seconds, at(2013, 7, 5, 9, 3, 7)->getSecondsSince1970()) << c.zone;
    }
}

TEST_F(IOSAndOSXDateTimeTest, SingleFieldSettersNormaliseAsTheCalendarDoes) {
    // Each case starts at noon and sets one field, with anything out of range carried into the
    // larger fields. Month 13 of 2014 is January 2015 and month 0 is December 2013. Day 31 of
    // April is 1 May, day 29 of February stays in 2016 but becomes 1 March in 2015, and minute -1
    // gives 11:59.
    const struct {
        void (DateTime::*setter)(int32);
        int32 value;
        const char* from;
        const char* expected;
    } cases[] = {
        {&DateTime::setMonth, 13, "2014/5/15", "2015/1/15 12:0:0 w5"},
        {&DateTime::setMonth, 0, "2014/5/15", "2013/12/15 12:0:0 w1"},
        {&DateTime::setDay, 31, "2014/4/10", "2014/5/1 12:0:0 w5"},
        {&DateTime::setDay, 29, "2015/2/10", "2015/3/1 12:0:0 w1"},
        {&DateTime::setDay, 29, "2016/2/10", "2016/2/29 12:0:0 w2"},
        {&DateTime::setHour, 24, "2014/12/31", "2015/1/1 0:0:0 w5"},
        {&DateTime::setMinute, -1, "2014/5/15", "2014/5/15 11:59:0 w5"},
        {&DateTime::setSecond, 3600, "2014/5/15", "2014/5/15 13:0:0 w5"},
        {&DateTime::setYear, 1900, "2014/5/15", "1900/5/15 12:0:0 w3"},
    };
    for (const auto& c : cases) {
        int year = 0, month = 0, day = 0;
        ASSERT_EQ(3, std::sscanf(c.from, "%d/%d/%d", &year, &month, &day));
        const SPIOSAndOSXDateTime date = at(year, month, day, 12, 0, 0);
        ((*date).*c.setter)(c.value);
        EXPECT_EQ(c.expected, fields(*date)) << c.from << " with " << c.value;
        // The date's own text is the same as the fields without the weekday, which is cut off at
        // the last space.
        EXPECT_EQ(fields(*date).substr(0, fields(*date).rfind(' ')), date->toString());
    }
}

TEST_F(IOSAndOSXDateTimeTest, ShorterSetsKeepTheOtherFields) {
    const SPIOSAndOSXDateTime date = at(2013, 7, 5, 9, 3, 7);
    // Year and month change while the day and time remain. The call with four values below also
    // replaces day and hour, but leaves minute 3 and second 7.
    date->set(2020, 2);
    EXPECT_EQ("2020/2/5 9:3:7", date->toString());
    date->set(2021, 3, 4, 5);
    EXPECT_EQ("2021/3/4 5:3:7", date->toString());
    date->set(at(1999, 12, 31, 23, 59, 58));
    EXPECT_EQ("1999/12/31 23:59:58", date->toString());
}

TEST_F(IOSAndOSXDateTimeTest, TheEpochReadsInTheLocalZone) {
    const struct {
        const char* zone;
        const char* expected;
    } cases[] = {
        {UTC, "1970/1/1 0:0:0 w5"},
        {NEW_YORK, "1969/12/31 19:0:0 w4"},
        {BERLIN, "1970/1/1 1:0:0 w5"},
    };
    for (const auto& c : cases) {
        useZone(c.zone);
        // Begins at another instant, so the checks fail if setting the seconds to 0 has no effect.
        IOSAndOSXDateTime date(1373014987, 0);
        date.setSecondsSince1970(0);
        EXPECT_EQ(0, date.getSecondsSince1970());
        EXPECT_EQ(c.expected, fields(date)) << c.zone;
    }
}

TEST_F(IOSAndOSXDateTimeTest, SecondsSince1970AreTruncatedTowardZero) {
    // The nanoseconds are added to the seconds before the fraction is dropped: -1 s and 500000000
    // ns make -0.5 s, which gives 0, and -2 s and 1 ns give -1. They may also exceed a second, as
    // 2500000000 ns give 2.
    const struct {
        int64 seconds;
        uint32 nanoseconds;
        int64 expected;
    } cases[] = {
        {0, 900000000, 0}, {1, 500000000, 1}, {-1, 500000000, 0}, {-2, 0, -2}, {-2, 1, -1}, {0, 2500000000u, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, IOSAndOSXDateTime(c.seconds, c.nanoseconds).getSecondsSince1970())
            << c.seconds << " s " << c.nanoseconds << " ns";
    }
    // The same -0.5 s lies within the last second of 1969, so the text and the count of seconds
    // disagree before 1970.
    EXPECT_EQ("1969/12/31 23:59:59", IOSAndOSXDateTime(-1, 500000000).toString()) << "fields round down";
}

TEST_F(IOSAndOSXDateTimeTest, IntervalsAndComparisonsCountFractionsOfASecond) {
    const SPIOSAndOSXDateTime earlier = std::make_shared<IOSAndOSXDateTime>(1000, 0);
    const SPIOSAndOSXDateTime later = std::make_shared<IOSAndOSXDateTime>(1001, 500000000);
    EXPECT_EQ(1500000000, later->getTimeIntervalSince(earlier).getNanoseconds());
    EXPECT_EQ(-1500000000, earlier->getTimeIntervalSince(later).getNanoseconds());
    EXPECT_EQ(1, later->compare(earlier));
    EXPECT_EQ(-1, earlier->compare(later));
    EXPECT_EQ(0, earlier->compare(std::make_shared<IOSAndOSXDateTime>(1000, 0)));

    // Equality looks at whole seconds, whereas comparison and intervals include the fraction.
    // These two dates are therefore equal and yet ordered, which matters to code that uses both.
    const SPIOSAndOSXDateTime sameSecond = std::make_shared<IOSAndOSXDateTime>(1000, 999999999);
    EXPECT_TRUE(earlier->equals(*sameSecond));
    EXPECT_EQ(-1, earlier->compare(sameSecond));
    EXPECT_EQ(-999999999, earlier->getTimeIntervalSince(sameSecond).getNanoseconds());

    // About 9.2e12 seconds would be 9.2e21 nanoseconds, far more than the 9.2e18 an int64 holds.
    // The interval has to stop at the limit in either direction and not wrap around.
    const SPIOSAndOSXDateTime far = std::make_shared<IOSAndOSXDateTime>(LLONG_MAX / 1000000, 0);
    EXPECT_EQ(LLONG_MAX, far->getTimeIntervalSince(earlier).getNanoseconds()) << "saturates";
    EXPECT_EQ(LLONG_MIN, earlier->getTimeIntervalSince(far).getNanoseconds()) << "saturates";
}

TEST_F(IOSAndOSXDateTimeTest, ADayAcrossTheSpringChangeOfTheClocksIsShorter) {
    // New York moved its clocks on 14 March 2021, the second Sunday, so noon to noon is 23 hours
    // there. Berlin's change came on 28 March, outside this span.
    const struct {
        const char* zone;
        int64 hours;
    } cases[] = {{UTC, 24}, {NEW_YORK, 23}, {BERLIN, 24}};
    for (const auto& c : cases) {
        useZone(c.zone);
        const SPDateTime before = at(2021, 3, 13, 12, 0, 0);
        const SPDateTime after = at(2021, 3, 14, 12, 0, 0);
        EXPECT_EQ(c.hours * 3600, after->getTimeIntervalSince(before).getWholeSeconds()) << c.zone;
    }
}

TEST_F(IOSAndOSXDateTimeTest, AddTakesTheOtherDatesValuesAsAmounts) {
    // 2000-01-01 00:00:00.25 UTC.
    const SPIOSAndOSXDateTime date = std::make_shared<IOSAndOSXDateTime>(946684800, 250000000);
    // 1 January of year 1 was a Monday: weekday 2, added as two more days.
    const SPIOSAndOSXDateTime span = at(1, 1, 1, 1, 1, 1);
    ASSERT_EQ("1/1/1 1:1:1 w2", fields(*span));
    const SPDateTime sum = date->add(span);
    // Field by field: 2000 + 1 years, month 1 + 1, day 1 + 1 and 2 more for the weekday, and 1
    // added to hour, minute and second. That makes 2001/2/4 1:1:1, a Sunday.
    EXPECT_EQ("2001/2/4 1:1:1 w1", fields(*sum));
    EXPECT_EQ("2000/1/1 0:0:0", date->toString()) << "the date itself is unchanged";
    // Subtracting the sum's own whole second leaves its fraction, which the text does not show.
    const SPDateTime wholeSecond = std::make_shared<IOSAndOSXDateTime>(sum->getSecondsSince1970(), 0);
    EXPECT_EQ(250000000, sum->getTimeIntervalSince(wholeSecond).getNanoseconds()) << "the fraction is kept";
}

TEST_F(IOSAndOSXDateTimeTest, ValuesThatMakeNoDateThrowAndChangeNothing) {
    // The year is the largest an int32 holds, so any carry out of December leads to a year that
    // cannot be expressed.
    const SPIOSAndOSXDateTime date = at(INT_MAX, 5, 15, 12, 0, 0);
    const std::string before = fields(*date);
    const int64 secondsBefore = date->getSecondsSince1970();
    try {
        // Month 13 would carry into the year 2147483648. The message lists the values as they were
        // passed, before any carrying.
        date->set(INT_MAX, 13, 1, 2, 3, 4);
        FAIL() << "no exception";
    } catch (const IllegalArgumentException& exception) {
        EXPECT_TRUE(testsupport::IsDecorated(exception.getMessage(), "IllegalArgumentException",
                                             "Could not set the given values. year = '2147483647', month = '13', "
                                             "day = '1', hour = '2', minute = '3', second = '4'",
                                             "IOSAndOSXDateTime::set"));
    }
    try {
        // The same overflow through a single setter reports just the value given and names a
        // different method.
        date->setMonth(13);
        FAIL() << "no exception";
    } catch (const IllegalArgumentException& exception) {
        EXPECT_TRUE(testsupport::IsDecorated(exception.getMessage(), "IllegalArgumentException",
                                             "Could not set the given value '13'", "IOSAndOSXDateTime::toNSDate"));
    }
    EXPECT_THROW(date->setYear(INT_MIN), IllegalArgumentException);
    EXPECT_THROW(date->setSecondsSince1970(LLONG_MAX), IllegalArgumentException);
    // Adding the date to itself would double the year, again beyond the range.
    EXPECT_THROW(date->add(date), IllegalArgumentException);
    // Fields, seconds and text are all compared with their earlier state, so a setter must not
    // store anything before its result is known to be a date.
    EXPECT_EQ(before, fields(*date));
    EXPECT_EQ(secondsBefore, date->getSecondsSince1970());
    EXPECT_EQ(before.substr(0, before.rfind(' ')), date->toString());
}

TEST_F(IOSAndOSXDateTimeTest, OtherDatesMustBeDatesOfThisClass) {
    const SPIOSAndOSXDateTime date = at(2013, 7, 5, 9, 3, 7);
    // A null date is refused by all four methods that take another date, before any field is read
    // from it.
    EXPECT_THROW(date->compare(SPDateTime()), NullPointerException);
    EXPECT_THROW(date->getTimeIntervalSince(SPDateTime()), NullPointerException);
    EXPECT_THROW(date->add(SPDateTime()), NullPointerException);
    EXPECT_THROW(date->set(SPDateTime()), NullPointerException);
}

// The whole seconds of the system clock, read as the date reads it: std::time reads a coarser clock, which may
// still be in the last second when the date is already in the next.
int64 secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TEST_F(IOSAndOSXDateTimeTest, IsCreatedByNameOnTheCurrentInstant) {
    // Clock readings before and after enclose the creation, so no tolerance is needed: the date's
    // whole second must lie between them, both ends included.
    const int64 before = secondsNow();
    const SPDateTime date = Class::newTypedInstance<DateTime>("ios_osx::com::tessarine::core::util::IOSAndOSXDateTime");
    const int64 after = secondsNow();
    EXPECT_LE(before, date->getSecondsSince1970());
    EXPECT_GE(after, date->getSecondsSince1970());
    // Moves the date away from the present first. Otherwise the time it was created with would
    // pass the last check even if setNow did nothing.
    date->setSecondsSince1970(0);
    date->setNow();
    EXPECT_LE(before, date->getSecondsSince1970());
}

} // namespace
