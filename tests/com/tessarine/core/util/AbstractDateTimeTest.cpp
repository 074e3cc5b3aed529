/*
 * Checks what the abstract date class does by itself, through a subclass that has no calendar
 * rules. The shorter set forms and the one taking another date all end in the six-value set, which
 * the subclass overrides to record its arguments. The tests compare these records, the text and
 * the results of equals with the fields they passed in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/util/AbstractDateTime.h"

using com::tessarine::core::NullPointerException;
using com::tessarine::core::Object;
using com::tessarine::core::util::AbstractDateTime;
using com::tessarine::core::util::SPDateTime;
using com::tessarine::core::util::Time;

namespace {

// A date without a calendar: the six-value set stores its values as they are
// and records them, so that the shorter forms show what they pass on.
class RecordingDateTime : public AbstractDateTime {
public:
    // The weekday is not an argument of set, so it is stored separately. The record of the
    // constructor's own set is cleared, so that calls holds only what a test does afterwards.
    RecordingDateTime(int32 year, int32 month, int32 day, int32 hour, int32 minute, int32 second, int32 weekday = 1) {
        set(year, month, day, hour, minute, second);
        this->weekday = weekday;
        calls.clear();
    }

    using AbstractDateTime::set;
    // The using declaration above is needed because this override would otherwise hide the base's
    // shorter set forms.
    void set(int32 year, int32 month, int32 day, int32 hour, int32 minute, int32 second) override {
        calls.push_back({year, month, day, hour, minute, second});
        this->year = year;
        this->month = month;
        this->day = day;
        this->hour = hour;
        this->minute = minute;
        this->second = second;
        // The text is refreshed last, once all six fields hold their new values.
        updateDateString();
    }

    void setNow() override {}
    void setYear(int32) override {}
    void setMonth(int32) override {}
    void setDay(int32) override {}
    void setHour(int32) override {}
    void setMinute(int32) override {}
    void setSecond(int32) override {}
    SPDateTime add(const SPDateTime&) const override { return SPDateTime(); }
    Time getTimeIntervalSince(const SPDateTime&) const override { return Time(); }
    int32 compare(const SPDateTime&) const override { return 0; }
    int64 getSecondsSince1970() const override { return 0; }
    void setSecondsSince1970(int64) override {}

    std::vector<std::vector<int32>> calls;
};

TEST(AbstractDateTimeTest, TextIsTheSixFieldsWithoutLeadingZeros) {
    const struct {
        std::vector<int32> fields;
        const char* text;
    } cases[] = {
        {{2013, 7, 5, 9, 3, 7}, "2013/7/5 9:3:7"},
        {{1999, 12, 31, 23, 59, 59}, "1999/12/31 23:59:59"},
        {{2000, 1, 1, 0, 0, 0}, "2000/1/1 0:0:0"},
        {{-44, 3, 15, 12, 0, 0}, "-44/3/15 12:0:0"},
    };
    for (const auto& c : cases) {
        const RecordingDateTime date(c.fields[0], c.fields[1], c.fields[2], c.fields[3], c.fields[4], c.fields[5]);
        EXPECT_EQ(c.text, date.toString());
    }
}

TEST(AbstractDateTimeTest, ShorterSetsKeepTheFieldsTheyLeaveOut) {
    RecordingDateTime date(2013, 7, 5, 9, 3, 7);
    // Each call starts from the fields the one before it left. For example, set(2022, 4, 5, 6)
    // changes the hour to 6 and still passes on minute 3 and second 7 from the constructor.
    date.set(2020, 2);
    date.set(2021, 3, 4);
    date.set(2022, 4, 5, 6);
    date.set(2023, 5, 6, 7, 8);
    const std::vector<std::vector<int32>> expected = {
        {2020, 2, 5, 9, 3, 7},
        {2021, 3, 4, 9, 3, 7},
        {2022, 4, 5, 6, 3, 7},
        {2023, 5, 6, 7, 8, 7},
    };
    EXPECT_EQ(expected, date.calls);
    EXPECT_EQ("2023/5/6 7:8:7", date.toString());
}

TEST(AbstractDateTimeTest, SetWithAnotherDateTakesItsSixFields) {
    RecordingDateTime date(2013, 7, 5, 9, 3, 7);
    date.set(std::make_shared<RecordingDateTime>(1980, 6, 15, 22, 45, 30, 7));
    ASSERT_EQ(1u, date.calls.size());
    EXPECT_EQ((std::vector<int32>{1980, 6, 15, 22, 45, 30}), date.calls[0]);
    // An empty date throws before the six-value set is reached, so the record stays at one call.
    EXPECT_THROW(date.set(SPDateTime()), NullPointerException);
    EXPECT_EQ(1u, date.calls.size());
}

TEST(AbstractDateTimeTest, EqualsComparesTheSixFieldsOnly) {
    const RecordingDateTime date(2013, 7, 5, 9, 3, 7, 6);
    EXPECT_TRUE(date.equals(RecordingDateTime(2013, 7, 5, 9, 3, 7, 6)));
    EXPECT_TRUE(date.equals(RecordingDateTime(2013, 7, 5, 9, 3, 7, 2))) << "the weekday is not compared";
    // One field at a time is raised by 1, so a comparison that left out any of the six would fail
    // at that field's number.
    for (int field = 0; field < 6; ++field) {
        std::vector<int32> values = {2013, 7, 5, 9, 3, 7};
        values[field] += 1;
        EXPECT_FALSE(date.equals(RecordingDateTime(values[0], values[1], values[2], values[3], values[4], values[5])))
            << "field " << field;
    }
    // An object of another class is unequal even when its characters match the date's text.
    EXPECT_FALSE(date.equals(com::tessarine::core::String("2013/7/5 9:3:7")));
}

} // namespace
