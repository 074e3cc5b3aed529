/*
 * Checks the trace log, a ring of records held in static state, and the two scope profilers that
 * write to it. A profiler adds a 'B' record when its scope opens and an 'E' record when it closes,
 * provided tracing is enabled.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "com/tessarine/core/util/ScopeProfiler.h"
#include "com/tessarine/core/util/ScopeProfilerString.h"
#include "com/tessarine/core/util/TraceLog.h"

using com::tessarine::core::util::ScopeProfiler;
using com::tessarine::core::util::ScopeProfilerString;
using com::tessarine::core::util::TraceLog;

namespace {

// The log outlives each test, so TearDown returns it to disabled with no capacity; the
// zero-capacity test sets no capacity itself and relies on that state.
class TraceLogTest : public ::testing::Test {
protected:
    void TearDown() override {
        TraceLog::enabled = false;
        TraceLog::setCapacity(0);
    }
};

TEST_F(TraceLogTest, ZeroCapacityRecordsNothing) {
    TraceLog::enabled = true;
    TraceLog::addEvent('B', "scope");
    TraceLog::addEventWithString('E', "scope");
    EXPECT_TRUE(TraceLog::getRecords().empty());
}

TEST_F(TraceLogTest, FullRingOverwritesTheOldestRecord) {
    // Tracing is not turned on here, yet the records are expected: the flag holds back the scope
    // profilers, not direct calls to addEvent.
    TraceLog::setCapacity(2);
    TraceLog::addEvent('B', "first");
    TraceLog::addEvent('E', "second");
    TraceLog::addEventWithString('B', "third");

    // Records come back in slot order, not by age: "third" took slot 0 from "first", so the older
    // "second" follows it.
    const std::vector<TraceLog::Record> records = TraceLog::getRecords();
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ('B', records[0].phase);
    EXPECT_EQ(nullptr, records[0].name);
    EXPECT_EQ("third", records[0].nameText);
    EXPECT_STREQ("second", records[1].name);
    EXPECT_EQ('E', records[1].phase);
    EXPECT_LE(records[1].time, records[0].time);
}

TEST_F(TraceLogTest, ScopesAreMarkedOnlyWhileTracingIsOn) {
    TraceLog::setCapacity(8);
    { ScopeProfiler quiet("quiet"); }
    EXPECT_TRUE(TraceLog::getRecords().empty());

    TraceLog::enabled = true;
    // Unwinding destroys the scopes in reverse order, so "dynamic" must close before "static" even
    // when an exception leaves them.
    try {
        ScopeProfiler scope("static");
        ScopeProfilerString named("dynamic");
        throw std::runtime_error("leaves both scopes");
    } catch (const std::runtime_error&) {
    }
    const std::vector<TraceLog::Record> records = TraceLog::getRecords();
    ASSERT_EQ(4u, records.size());
    EXPECT_EQ('B', records[0].phase);
    EXPECT_STREQ("static", records[0].name);
    EXPECT_EQ('B', records[1].phase);
    EXPECT_EQ("dynamic", records[1].nameText);
    EXPECT_EQ('E', records[2].phase);
    EXPECT_EQ("dynamic", records[2].nameText);
    EXPECT_EQ('E', records[3].phase);
    EXPECT_STREQ("static", records[3].name);
    EXPECT_EQ(records[0].thread, records[3].thread);
}

} // namespace
