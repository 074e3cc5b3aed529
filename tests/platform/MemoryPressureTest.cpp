/*
 * Checks how memory pressure is told from the kernel's files: first the counting of shortages in a
 * text, then the watching. A MemoryPressure is driven by hand here, without running the loop:
 * prepare lists the descriptors to poll, the test fills in revents as poll would, and dispatch
 * acts on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MainLoop.h"
#include "platform/MemoryPressure.h"
#include "support/FileBytes.h"
#include "support/StorageRoots.h"

using platform::MemoryPressure;

namespace {

// In the long text high 2, max 1 and oom_kill 3 make 6, while low 5 and oom_group_kill 4 stay out.
// A count that is no number, as in "high x", adds nothing and does not stop the lines after it.
TEST(MemoryPressureTest, OnlyTheCountsOfShortagesAddUp) {
    const struct {
        const char* text;
        uint64 count;
    } cases[] = {
        {"", 0},       {"low 9\n", 0},         {"low 5\nhigh 2\nmax 1\noom 0\noom_kill 3\noom_group_kill 4\n", 6},
        {"high 7", 7}, {"high x\nmax 2\n", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.count, MemoryPressure::shortageCount(c.text)) << c.text;
    }
}

TEST(MemoryPressureTest, WithNothingToWatchItSaysWhyAndWatchesNothing) {
    platform::MainLoop loop;
    MemoryPressure pressure(loop, []() { ADD_FAILURE() << "no pressure can be told"; },
                            {"/nonexistent/pressure", "/nonexistent/memory.events"});
    EXPECT_FALSE(pressure.isWatching());
    EXPECT_NE(std::string::npos, pressure.getDescription().find("/nonexistent/pressure: No such file"))
        << pressure.getDescription();
    EXPECT_NE(std::string::npos, pressure.getDescription().find("/nonexistent/memory.events: No such file"))
        << pressure.getDescription();
    std::vector<pollfd> fds;
    EXPECT_LT(pressure.prepare(fds), 0);
    EXPECT_TRUE(fds.empty());
}

// The events file tells of every change, the low count's too; only rising shortages are pressure. A file that
// fails is let go, or the loop would be woken by it for ever.
TEST(MemoryPressureTest, TheEventsFileTellsOfRisingShortagesAndIsLetGoWhenItFails) {
    const testsupport::TemporaryFolder folder;
    const std::string events = folder.path + "/memory.events";
    testsupport::writeFileBytes(events, "low 0\nhigh 1\nmax 0\n");
    platform::MainLoop loop;
    int told = 0;
    MemoryPressure pressure(loop, [&told]() { ++told; }, {"", events});
    ASSERT_TRUE(pressure.isWatching()) << pressure.getDescription();
    const struct {
        const char* text; // the file's new text, or null to leave it
        short revents;
        int told;
        bool watching;
    } steps[] = {
        {"low 4\nhigh 1\nmax 0\n", POLLPRI | POLLERR, 0, true},
        {"low 4\nhigh 2\nmax 0\n", POLLPRI | POLLERR, 1, true},
        {nullptr, 0, 1, true},
        {nullptr, POLLNVAL, 1, false},
    };
    // The count starts at 1. Raising only low leaves it there, so nothing is told; high 2 raises
    // it to 2 and the handler runs once. No event changes nothing, and POLLNVAL ends the watching.
    for (const auto& step : steps) {
        if (step.text != nullptr) {
            testsupport::writeFileBytes(events, step.text);
        }
        std::vector<pollfd> fds;
        pressure.prepare(fds);
        ASSERT_EQ(1u, fds.size());
        fds[0].revents = step.revents;
        pressure.dispatch(fds);
        EXPECT_EQ(step.told, told) << (step.text ? step.text : "(unchanged)");
        EXPECT_EQ(step.watching, pressure.isWatching());
    }
    // A source that was let go must not be offered for polling again.
    std::vector<pollfd> fds;
    pressure.prepare(fds);
    EXPECT_TRUE(fds.empty());
}

} // namespace
