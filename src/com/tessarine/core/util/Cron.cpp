/*
 * Answers whether a moment in local time is accepted by cron-style expressions. Text enters
 * through parseExpressions, which cuts out what stands between braces and has the constructor
 * split it at spaces into fields and at commas into terms; parseItem turns each term into a
 * CronItem. Questions take the other path: matchesNow reads the clock, matches tries the
 * expressions in turn, and matchesTime compares the six calendar fields with the stored terms. All
 * range checks happen while parsing, so matching works on numbers already checked and does not
 * throw for them.
 */
#include "com/tessarine/core/util/Cron.h"

#include <chrono>

#include "com/tessarine/core/util/CronException.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "platform/LocalCalendar.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

namespace {

/*! The white space that StringUtils::rtrim removes, so that both ends are trimmed alike. */
bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A text of white space alone ends with start equal to right.size(), for which substr gives an
// empty text rather than throwing.
std::string trim(const std::string& text) {
    const std::string right = StringUtils::rtrim(text);
    std::string::size_type start = 0;
    while (start < right.size() && isWhiteSpace(right[start])) {
        ++start;
    }
    return right.substr(start);
}

/*! The texts between the separators; n separators always give n + 1 texts, empty ones included. */
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> chunks;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type found = text.find(separator, start);
        if (found == std::string::npos) {
            chunks.push_back(text.substr(start));
            return chunks;
        }
        chunks.push_back(text.substr(start, found - start));
        // With a separator at the very end, start becomes text.size(): the next find fails and an
        // empty last text is added, so "5," gives "5" and "".
        start = found + 1;
    }
}

uint32 toNumber(const std::string& text) {
    uint32 number = 0;
    StringUtils::convert(text, number);
    return number;
}

/*! The number after the first "/" of text, or 0 when there is no "/" or nothing after it. */
uint32 stepAfterSlash(const std::string& text) {
    const std::string::size_type slash = text.find('/');
    if (slash == std::string::npos || slash + 1 == text.size()) {
        return 0;
    }
    return toNumber(text.substr(slash + 1));
}

} // namespace

// The lower bound of a range is tested before the subtraction, which is unsigned and would wrap
// below it. Range steps count from value: "5-59/15" accepts 5, 20, 35 and 50. Steps after a star
// count from 0 instead, so in the day of month a step of 2 accepts the even days. A step of 0 is
// tested first, as a remainder by 0 is undefined.
bool Cron::CronItem::matches(uint32 fieldValue) const {
    switch (type) {
    case EXACT:
        return fieldValue == value;
    case RANGE:
        if (fieldValue < value || fieldValue > end) {
            return false;
        }
        return step == 0 || (fieldValue - value) % step == 0;
    case ANY:
        return value == 0 || fieldValue % value == 0;
    default:
        return false;
    }
}

Cron::Cron(const std::string& expression) {
    // An empty pair of braces is a year-0 expression: it is kept in a list but never matches.
    const std::string text = trim(expression.empty() ? std::string("* * * * * 0") : expression);
    // Each single space separates, so two in a row leave an empty chunk, which replaces the "*" of
    // its field and is then parsed as an empty term.
    const std::vector<std::string> chunks = split(text, ' ');
    // Must come before the copy below, which indexes an array of six texts by chunk number.
    if (chunks.size() > FIELD_COUNT) {
        throw CronException(StringUtils::format("Invalid expression '%s': more than %u fields", text.c_str(),
                                                static_cast<uint32>(FIELD_COUNT)));
    }
    std::array<std::string, FIELD_COUNT> fieldTexts;
    // Fields left out accept everything: "0 3" is read as "0 3 * * * *".
    fieldTexts.fill("*");
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        fieldTexts[i] = chunks[i];
    }
    // From the year down, so that the error reported is the one of the highest field.
    for (uint32 field = FIELD_COUNT; field-- > 0;) {
        for (const std::string& term : split(fieldTexts[field], ',')) {
            fields[field].push_back(parseItem(field, term));
        }
    }
}

// A dash anywhere makes the term a range, so it is looked for first. "1-31/2" gives value 1, rest
// "31/2", end 31 and step 2; without a slash, find gives npos and the whole rest is the end. Steps
// are not checked against the field.
Cron::CronItem Cron::parseItem(uint32 field, const std::string& term) {
    CronItem item = {CronItem::EXACT, 0, 0, 0};
    const std::string::size_type dash = term.find('-');
    if (dash != std::string::npos) {
        item.type = CronItem::RANGE;
        item.value = toNumber(term.substr(0, dash));
        const std::string rest = term.substr(dash + 1);
        item.end = toNumber(rest.substr(0, rest.find('/')));
        item.step = stepAfterSlash(rest);
        validate(field, item.value);
        validate(field, item.end);
        // Equal ends are allowed and accept one number. A range cannot wrap round: hours from 22
        // to 2 have to be written "22-23,0-2".
        if (item.end < item.value) {
            throw CronException(StringUtils::format("Invalid Range definition %u-%u", item.value, item.end));
        }
    } else if (!term.empty() && term[0] == '*') {
        // For this type value carries the step, not a field number, so validate is not called on
        // it.
        item.type = CronItem::ANY;
        item.value = stepAfterSlash(term);
    } else {
        item.value = toNumber(term);
        validate(field, item.value);
    }
    return item;
}

void Cron::validate(uint32 field, uint32 value) {
    // The numbers are unsigned: a value above 2^31 is printed as the number that was written.
    switch (field) {
    case 0:
        if (value >= 60) {
            throw CronException(StringUtils::format("Invalid value for Minutes = %u", value));
        }
        break;
    case 1:
        if (value >= 24) {
            throw CronException(StringUtils::format("Invalid value for Hour = %u", value));
        }
        break;
    case 2:
        // The limit is 31 whatever the month: day 31 of month 2 parses, but matches no date.
        if (value == 0 || value > 31) {
            throw CronException(StringUtils::format("Invalid value for DayOfMonth = %u", value));
        }
        break;
    case 3:
        if (value == 0 || value > 12) {
            throw CronException(StringUtils::format("Invalid value for MonthOfYear = %u", value));
        }
        break;
    case 4:
        if (value >= 7) {
            throw CronException(StringUtils::format("Invalid value for DayOfWeek = %u", value));
        }
        break;
    // The year takes any number, which lets the year 0 of an empty expression through.
    default:
        break;
    }
}

std::vector<Cron> Cron::parseExpressions(const std::string& text) {
    std::vector<Cron> expressions;
    std::string::size_type position = 0;
    for (;;) {
        const std::string::size_type open = text.find('{', position);
        if (open == std::string::npos) {
            break;
        }
        const std::string::size_type close = text.find('}', open);
        if (close == std::string::npos) {
            break;
        }
        expressions.emplace_back(text.substr(open + 1, close - open - 1));
        // Going on from the closing brace itself is enough, since the next search is for an
        // opening one.
        position = close;
    }
    return expressions;
}

// All six fields must accept, day of month and day of week included: "0 0 13 * 5 *" matches only
// on a Friday the 13th. Seconds are not compared, so a match lasts the whole minute. An instant
// the calendar cannot convert matches nothing.
bool Cron::matchesTime(int64 secondsSince1970) const {
    platform::LocalCalendar::Fields local;
    if (!platform::LocalCalendar::fieldsOf(secondsSince1970, local)) {
        return false;
    }
    // The order has to be that of the fields in the expression, since both arrays are read with
    // the same index.
    const std::array<uint32, FIELD_COUNT> values = {static_cast<uint32>(local.minute), static_cast<uint32>(local.hour),
                                                    static_cast<uint32>(local.day), static_cast<uint32>(local.month),
                                                    // The calendar counts Sunday as 1; cron counts it as 0.
                                                    static_cast<uint32>(local.weekday - 1),
                                                    static_cast<uint32>(local.year)};
    for (uint32 field = 0; field < FIELD_COUNT; ++field) {
        bool fieldMatches = false;
        for (const CronItem& item : fields[field]) {
            if (item.matches(values[field])) {
                fieldMatches = true;
                break;
            }
        }
        if (!fieldMatches) {
            return false;
        }
    }
    return true;
}

bool Cron::matches(const std::vector<Cron>& expressions, int64 secondsSince1970) {
    for (const Cron& expression : expressions) {
        if (expression.matchesTime(secondsSince1970)) {
            return true;
        }
    }
    return false;
}

bool Cron::matchesNow(const std::vector<Cron>& expressions) {
    // Read once, so that every expression is judged by the same instant.
    const int64 now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return matches(expressions, now);
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
