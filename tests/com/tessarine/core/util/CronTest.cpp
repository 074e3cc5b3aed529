/*
 * Pins down how cron text in braces is parsed and matched against a local time. The tests run
 * tables of texts through Cron::parseExpressions and either hand the resulting list to
 * Cron::matches with an instant built by the fixture, or compare the type and message of the
 * exception. A text may hold several brace groups, and one matching group is enough. Inside a
 * group the fields are minute, hour, day of month, month, day of week and year, and those left out
 * at the end accept any value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/Exception.h"
#include "com/tessarine/core/NumberFormatException.h"
#include "com/tessarine/core/util/Cron.h"
#include "com/tessarine/core/util/CronException.h"
#include "platform/LocalCalendar.h"
#include "support/StorageRoots.h"

using com::tessarine::core::Class;
using com::tessarine::core::Exception;
using com::tessarine::core::NumberFormatException;
using com::tessarine::core::util::Cron;
using com::tessarine::core::util::CronException;

namespace {

// Every time below is a local time in a zone nine hours east of UTC without
// daylight saving, so that matching in UTC instead would show.
class CronTest : public ::testing::Test {
protected:
    // Builds the instant at second 30 of the given local minute, so a matcher that insisted on
    // second 0 would fail.
    static int64 at(int32 year, int32 month, int32 day, int32 hour, int32 minute) {
        int64 seconds = 0;
        // This has to be an EXPECT: a fatal ASSERT returns without a value, which does not compile
        // in a function returning int64. After a failure the test goes on with whatever seconds
        // holds.
        EXPECT_TRUE(platform::LocalCalendar::instantOf(year, month, day, hour, minute, 30, seconds));
        return seconds;
    }

    // POSIX writes the offset with the opposite sign, so JST-9 means UTC+9. 03:00 on 15 June here
    // is 18:00 on 14 June in UTC, which is how {0 3 * * * *} tells the two apart. Being a member,
    // the variable is set before a test body runs, and so before the tables call at().
    testsupport::ScopedEnvironmentVariable zone{"TZ", "JST-9"};
};

TEST_F(CronTest, ExpressionsMatchTheLocalTime) {
    // 15 June 2013 is a Saturday.
    const struct {
        // Words outside the braces are ignored. A text without a closed pair of braces, or with
        // nothing between them, parses without an exception but matches at no time.
        const char* text;
        int64 time;
        bool matches;
    } cases[] = {
        {"{* * * * * *}", at(2013, 6, 15, 3, 0), true},
        {"{* * * * * *}", at(1999, 12, 31, 23, 59), true},
        {"", at(2013, 6, 15, 3, 0), false},
        {"* * * * * *", at(2013, 6, 15, 3, 0), false},
        {"{}", at(2013, 6, 15, 3, 0), false},
        {"{}", at(2000, 1, 1, 0, 0), false},
        {"{30}", at(2013, 6, 15, 10, 30), true},
        {"{30}", at(2013, 6, 15, 10, 31), false},
        {"{ 30 \t}", at(2013, 6, 15, 10, 30), true},
        {"at half past {30} every hour", at(2013, 6, 15, 7, 30), true},
        {"{30", at(2013, 6, 15, 10, 30), false},
        {"{0 3 * * * *}{0 15 * * * *}", at(2013, 6, 15, 3, 0), true},
        {"{0 3 * * * *}{0 15 * * * *}", at(2013, 6, 15, 15, 0), true},
        {"{0 3 * * * *}{0 15 * * * *}", at(2013, 6, 15, 3, 1), false},
        {"{0 3 * * * *}{0 15 * * * *}", at(2013, 6, 15, 12, 0), false},
        {"{* * * * 0,6 *}", at(2013, 6, 15, 12, 0), true},
        {"{* * * * 0,6 *}", at(2013, 6, 16, 12, 0), true},
        {"{* * * * 0,6 *}", at(2013, 6, 17, 12, 0), false},
        {"{* * * 6 * *}", at(2013, 6, 17, 12, 0), true},
        {"{* * * 5 * *}", at(2013, 6, 17, 12, 0), false},
        {"{* * 1-31/2 * * *}", at(2013, 6, 15, 12, 0), true},
        {"{* * 1-31/2 * * *}", at(2013, 6, 16, 12, 0), false},
        {"{* * */2 * * *}", at(2013, 6, 16, 12, 0), true},
        {"{* * */2 * * *}", at(2013, 6, 15, 12, 0), false},
        {"{* * * * * 2013}", at(2013, 12, 31, 23, 59), true},
        {"{* * * * * 2013}", at(2014, 1, 1, 0, 0), false},
        {"{*/0 * * * * *}", at(2013, 6, 15, 12, 7), true},
        {"{*/15 * * * * *}", at(2013, 6, 15, 12, 45), true},
        {"{*/15 * * * * *}", at(2013, 6, 15, 12, 46), false},
        {"{10-20/5 * * * * *}", at(2013, 6, 15, 12, 15), true},
        {"{10-20/5 * * * * *}", at(2013, 6, 15, 12, 16), false},
        {"{10-20/5 * * * * *}", at(2013, 6, 15, 12, 25), false},
        {"{10-20 * * * * *}", at(2013, 6, 15, 12, 20), true},
        {"{10-20/ * * * * *}", at(2013, 6, 15, 12, 11), true},
        {"{5x * * * * *}", at(2013, 6, 15, 12, 5), true},
        {"{5,40-50 8 15 6 6 2013}", at(2013, 6, 15, 8, 45), true},
        {"{5,40-50 8 15 6 6 2013}", at(2013, 6, 15, 20, 45), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.matches, Cron::matches(Cron::parseExpressions(c.text), c.time)) << c.text << " at " << c.time;
    }
}

// The outcome must not depend on when the test runs, hence six stars, a year already past and an
// empty list, which matches nothing.
TEST_F(CronTest, MatchesNowAsksTheCurrentTime) {
    EXPECT_TRUE(Cron::matchesNow(Cron::parseExpressions("{* * * * * *}")));
    EXPECT_FALSE(Cron::matchesNow(Cron::parseExpressions("{* * * * * 1999}")));
    EXPECT_FALSE(Cron::matchesNow(std::vector<Cron>()));
}

// In {60 25 * * * *} both the minute and the hour are out of range, and the hour is the one
// reported. Two spaces in a row enclose an empty field, so {1  2 3 4 5 6} counts seven fields and
// {1  2} fails to convert ''.
TEST_F(CronTest, ParseErrorsNameTheHighestFaultyField) {
    const struct {
        const char* text;
        // True expects a CronException, for a value or shape that is not allowed, and false a
        // NumberFormatException, for digits that cannot be read. 4294967295 still fits in 32
        // unsigned bits and fails as a minute, whereas 4294967296 already fails as a number.
        bool cronException;
        const char* message;
    } cases[] = {
        {"{5-1 * * * * *}", true, "Invalid Range definition 5-1"},
        {"{60 25 * * * *}", true, "Invalid value for Hour = 25"},
        {"{60 * * * * *}", true, "Invalid value for Minutes = 60"},
        {"{0 0 0 * * *}", true, "Invalid value for DayOfMonth = 0"},
        {"{* * 32 * * *}", true, "Invalid value for DayOfMonth = 32"},
        {"{* * * 0 * *}", true, "Invalid value for MonthOfYear = 0"},
        {"{* * * 13 * *}", true, "Invalid value for MonthOfYear = 13"},
        {"{* * * * 7 *}", true, "Invalid value for DayOfWeek = 7"},
        {"{* * * * 1-9 *}", true, "Invalid value for DayOfWeek = 9"},
        // Unsigned numbers are printed as written, never as negative ones.
        {"{3000000000 * * * * *}", true, "Invalid value for Minutes = 3000000000"},
        {"{1-4294967295 * * * * *}", true, "Invalid value for Minutes = 4294967295"},
        // The parser has room for six fields only.
        {"{* * * * * * *}", true, "Invalid expression '* * * * * * *': more than 6 fields"},
        {"{1  2 3 4 5 6}", true, "Invalid expression '1  2 3 4 5 6': more than 6 fields"},
        {"{1,,2 * * * * *}", false, "Cannot convert ''."},
        {"{1  2}", false, "Cannot convert ''."},
        {"{ }", false, "Cannot convert ''."},
        {"{*/x * * * * *}", false, "Cannot convert 'x'."},
        {"{-5 * * * * *}", false, "Cannot convert ''."},
        {"{4294967296}", false, "Cannot convert '4294967296'."},
        // The first failure ends the whole text: no partial list.
        {"{* * * * * *}{61}", true, "Invalid value for Minutes = 61"},
    };
    for (const auto& c : cases) {
        try {
            Cron::parseExpressions(c.text);
            // ADD_FAILURE lets the loop go on to the remaining rows, where FAIL would leave the
            // test.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const CronException& exception) {
            EXPECT_TRUE(c.cronException) << c.text;
            EXPECT_EQ(c.message, exception.getMessage()) << c.text;
        } catch (const NumberFormatException& exception) {
            EXPECT_FALSE(c.cronException) << c.text;
            EXPECT_EQ(c.message, exception.getMessage()) << c.text;
        }
    }
}

// Tests single terms without the parser, including a type the other rows do not use: 7 matches
// nothing, even though its value equals the one asked.
TEST_F(CronTest, TermsAcceptTheirValues) {
    typedef Cron::CronItem Item;
    const struct {
        // The initializers give type, value, end and step. A range includes both ends and counts
        // its step from the start, so 3 to 9 by 3 takes 6 but not 7, as (7 - 3) % 3 is 1. For ANY
        // the step sits in value instead: 10 accepts 20 and refuses 21, and 0 accepts everything.
        Item item;
        uint32 value;
        bool matches;
    } cases[] = {
        {{Item::EXACT, 7, 0, 0}, 7, true}, {{Item::EXACT, 7, 0, 0}, 8, false},  {{Item::RANGE, 3, 9, 0}, 3, true},
        {{Item::RANGE, 3, 9, 0}, 9, true}, {{Item::RANGE, 3, 9, 0}, 10, false}, {{Item::RANGE, 3, 9, 0}, 2, false},
        {{Item::RANGE, 3, 9, 3}, 6, true}, {{Item::RANGE, 3, 9, 3}, 7, false},  {{Item::ANY, 0, 0, 0}, 12345, true},
        {{Item::ANY, 10, 0, 0}, 20, true}, {{Item::ANY, 10, 0, 0}, 21, false},  {{7, 0, 0, 0}, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.matches, c.item.matches(c.value))
            << c.item.type << " " << c.item.value << " " << c.item.end << " " << c.item.step << " with " << c.value;
    }
}

// A plain TEST is enough, since no time zone is involved. The ASSERT also guards the getMessage
// call below, because casting a null pointer gives null again.
TEST(CronExceptionTest, IsCreatedByNameWithAnEmptyMessage) {
    const auto exception = Class::forName("com::tessarine::core::util::CronException")->newTypedInstance<Exception>();
    ASSERT_TRUE(std::dynamic_pointer_cast<CronException>(exception));
    EXPECT_EQ("", exception->getMessage());
}

} // namespace
