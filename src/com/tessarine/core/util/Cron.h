#ifndef COM_TESSARINE_CORE_UTIL_CRON_H
#define COM_TESSARINE_CORE_UTIL_CRON_H

#include <array>
#include <string>
#include <vector>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class Cron
 One cron-style time filter: six fields (minute, hour, day of month, month,
 day of week with Sunday as 0, and the full year), each a comma-separated list
 of terms: a number ("5"), a range with an optional step ("1-31/2": the odd
 days), or "*" with an optional step (a "/" and 15 after the "*": every 15th
 minute). A time matches when every field has a term that accepts it. Texts
 hold expressions in braces, several in a row: "{0 3 * * * *}{0 15 * * * *}".

 Nothing is scheduled: a list of expressions only answers whether a moment,
 in the process's local time, falls into one of them. Parsing is the only
 thing that throws; a parsed expression is immutable and may be read from
 any thread.
*/
class Cron {
public:
    /*!
     @class CronItem
     One term of a field. Which words a term uses depends on its type.
    */
    struct CronItem {
        enum Type : int32 {
            /*! "*", with value as the step (0: none). */
            ANY = 0,
            /*! A single number, in value. */
            EXACT = 1,
            /*! value to end, both included, with an optional step (0: none) counted from value. */
            RANGE = 2
        };

        int32 type;
        uint32 value;
        uint32 end;
        uint32 step;

        /*! Whether the term accepts the field value; false for an unknown type. */
        bool matches(uint32 fieldValue) const;
    };

    /*! Minute, hour, day of month, month, day of week, year. */
    static const uint32 FIELD_COUNT = 6;

    /*!
     Parses the text between one pair of braces. Fields not given are "*";
     the empty text stands for "* * * * * 0", which never matches (no year is
     0). Fields are parsed from the year down, so a failure names the highest
     faulty field. Throws CronException for a number outside its field, a
     backward range or more than six fields, and NumberFormatException for a
     term that is no number (an empty term included).
    */
    explicit Cron(const std::string& expression);

    /*!
     Every expression in braces of text, in order; text outside braces is
     ignored, and a "{" without a "}" after it ends the search. The first
     failing expression's exception ends the whole parse.
    */
    static std::vector<Cron> parseExpressions(const std::string& text);

    /*! Whether all six fields accept the local time of the instant. */
    bool matchesTime(int64 secondsSince1970) const;

    /*! Whether any of the expressions matches the instant; false for none. */
    static bool matches(const std::vector<Cron>& expressions, int64 secondsSince1970);

    /*! matches at the current time. */
    static bool matchesNow(const std::vector<Cron>& expressions);

private:
    /*! Throws CronException when value lies outside the numbers the field allows. */
    static void validate(uint32 field, uint32 value);

    static CronItem parseItem(uint32 field, const std::string& term);

    std::array<std::vector<CronItem>, FIELD_COUNT> fields;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
