/*
 * Checks how much memory the process may count on and how that is shared out. A control group's
 * limit is read from a made-up file system, where the process's groups and the mount table
 * together lead to the limit files. The smaller of the machine's memory and that limit is what the
 * process has, and the default bounds are shares of it, each with a cap. Throughout, 0 stands for
 * a size that is not known or a limit that is not set.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/util/MemoryBudget.h"
#include "platform/BodyMemory.h"
#include "platform/ControlGroups.h"
#include "platform/ProcessMemory.h"
#include "platform/WebSocketClient.h"
#include "support/FileBytes.h"
#include "support/StorageRoots.h"

using platform::ControlGroups;
using platform::ProcessMemory;

namespace {

const int64 MiB = 1024 * 1024;
const int64 GiB = 1024 * MiB;

// Mount table lines: the second version's hierarchy, the first version's memory controller and another of its
// controllers, each at its usual place.
const std::string UNIFIED = "30 22 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw,nsdelegate\n";
// The controller is named in the last field, after the dash. The file system type is the same as
// in the CPU line, so the type alone cannot tell which mount holds the memory limits.
const std::string MEMORY = "35 31 0:32 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n";
const std::string CPU = "32 31 0:29 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n";

// The limit read from a made-up system: its proc/self/cgroup, proc/self/mountinfo (null for none) and limit files,
// named from the root.
int64 limitOf(const char* groups, const char* mounts, const std::map<std::string, std::string>& files) {
    // The folder lasts until the return value has been worked out, so every limit file is still
    // there when it is read.
    const testsupport::TemporaryFolder root;
    boost::filesystem::create_directories(root.path + "/proc/self");
    testsupport::writeFileBytes(root.path + "/proc/self/cgroup", groups);
    // Null leaves the file out altogether, which is a different case from a table without usable
    // lines.
    if (mounts != nullptr) {
        testsupport::writeFileBytes(root.path + "/proc/self/mountinfo", mounts);
    }
    for (const auto& file : files) {
        const boost::filesystem::path path(root.path + "/" + file.first);
        // The names hold whole paths, so the group's folders have to be made before the file can
        // be written.
        boost::filesystem::create_directories(path.parent_path());
        testsupport::writeFileBytes(path.string(), file.second);
    }
    return ProcessMemory::controlGroupLimit(ControlGroups::ofThisProcess(root.path));
}

TEST(ProcessMemoryTest, TheLimitIsTheSmallestOfTheGroupAndTheGroupsAboveItUpToTheMount) {
    // The cases keep only pointers into these strings, so the strings must be named and outlive
    // the table.
    const std::string bothVersions = CPU + UNIFIED + MEMORY;
    // The cpu mount comes first, so taking the first mount of the first version would look in the
    // wrong folder.
    const std::string cpuThenMemory = CPU + MEMORY;
    // The mount shows the hierarchy from /docker/abc, which is the process's own group. Nothing of
    // the group's path is left below the mount, and the limit file lies directly in
    // /sys/fs/cgroup.
    const std::string container = "30 22 0:26 /docker/abc /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n";
    // The mount point itself has a comma in its name, as two controllers share it.
    const std::string cpuAndMemory = "35 31 0:32 / /sys/fs/cgroup/cpu,memory rw - cgroup cgroup rw,cpu,memory\n";
    const struct {
        const char* what;
        const char* groups;
        const char* mounts;
        std::map<std::string, std::string> files;
        // In bytes. The first version's "unlimited" is passed on as the number it is,
        // 9223372036854771712, because any real machine's memory is smaller and wins later.
        int64 limit;
    } cases[] = {
        {"its own group's memory.max",
         "0::/game/run\n",
         UNIFIED.c_str(),
         {{"sys/fs/cgroup/game/run/memory.max", "1073741824\n"}, {"sys/fs/cgroup/game/memory.max", "max\n"}},
         GiB},
        {"a group above limits it too",
         "0::/game/run\n",
         UNIFIED.c_str(),
         {{"sys/fs/cgroup/game/run/memory.max", "max\n"}, {"sys/fs/cgroup/game/memory.max", "536870912\n"}},
         512 * MiB},
        {"\"max\" everywhere, and nothing above the mount is read",
         "0::/game/run\n",
         UNIFIED.c_str(),
         {{"sys/fs/cgroup/game/run/memory.max", "max\n"},
          {"sys/fs/cgroup/game/memory.max", "max\n"},
          {"sys/fs/memory.max", "4096\n"}},
         0},
        {"the first version's memory controller, named among others",
         "5:cpu,cpuacct:/\n4:memory:/process_api/x\n",
         cpuThenMemory.c_str(),
         {{"sys/fs/cgroup/memory/process_api/x/memory.limit_in_bytes", "268435456\n"}},
         256 * MiB},
        {"the first version's unlimited: a number past any machine",
         "4:memory:/x\n",
         MEMORY.c_str(),
         {{"sys/fs/cgroup/memory/x/memory.limit_in_bytes", "9223372036854771712\n"},
          {"sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"}},
         9223372036854771712LL},
        {"controllers mounted together",
         "3:cpu,memory:/x\n",
         cpuAndMemory.c_str(),
         {{"sys/fs/cgroup/cpu,memory/x/memory.limit_in_bytes", "100663296"}},
         96 * MiB},
        {"both versions: the smaller",
         "4:memory:/m\n0::/u\n",
         bothVersions.c_str(),
         {{"sys/fs/cgroup/u/memory.max", "2147483648\n"},
          {"sys/fs/cgroup/memory/m/memory.limit_in_bytes", "1073741824\n"}},
         GiB},
        {"a container whose mount is its own group",
         "0::/docker/abc\n",
         container.c_str(),
         {{"sys/fs/cgroup/memory.max", "402653184\n"}},
         384 * MiB},
        {"garbage, zero and numbers past 64 bits limit nothing",
         "0::/a/b/c/d\n",
         UNIFIED.c_str(),
         {{"sys/fs/cgroup/a/b/c/d/memory.max", "12abc\n"},
          {"sys/fs/cgroup/a/b/c/memory.max", "-5\n"},
          {"sys/fs/cgroup/a/b/memory.max", "0\n"},
          {"sys/fs/cgroup/a/memory.max", "99999999999999999999999\n"},
          {"sys/fs/cgroup/memory.max", ""}},
         0},
        {"no limit files", "0::/game\n", UNIFIED.c_str(), {}, 0},
        {"no mount table", "0::/game\n", nullptr, {{"sys/fs/cgroup/game/memory.max", "1073741824\n"}}, 0},
        {"a mount table and groups of garbage", "garbage\n0:\n4:memory:relative\n", "x - y\n\n - cgroup2\n", {}, 0},
    };
    // In the garbage case each group from d up to the mount has a file that must be passed over:
    // trailing letters, a negative number, 0, a number too large and an empty file. None may stop
    // the walk or count as a limit, so the answer is 0.
    for (const auto& c : cases) {
        EXPECT_EQ(c.limit, limitOf(c.groups, c.mounts, c.files)) << c.what;
    }
}

// The default bounds take their shares of the memory the process has: today's caps on a large machine, less in a
// small control group, and together never more than five eighths of it, leaving the rest to the program itself.
TEST(ProcessMemoryTest, TheDefaultBoundsTakeSharesThatFitTogetherInTheMemoryThereIs) {
    // In 1536 MiB the budget and the bodies get a quarter each, 384 MiB, and the sends an eighth,
    // 192 MiB. That makes 960 MiB, exactly five eighths. In 8 GiB the quarter for bodies is just
    // their cap of 2 GiB, while the other two are already held at 512 MiB.
    const ProcessMemory::Share budget = com::tessarine::core::util::MemoryBudget::DEFAULT_SHARE;
    const ProcessMemory::Share bodies = platform::BodyMemory::SHARE;
    const ProcessMemory::Share sends = platform::WebSocketClient::SHARE;
    const struct {
        int64 machine;
        int64 group;
        int64 budget;
        int64 bodies;
        int64 sends;
    } cases[] = {
        {64 * GiB, 0, 512 * MiB, 2 * GiB, 512 * MiB},
        {64 * GiB, 9223372036854771712LL, 512 * MiB, 2 * GiB, 512 * MiB},
        {24 * GiB, 8 * GiB, 512 * MiB, 2 * GiB, 512 * MiB},
        {24 * GiB, 1536 * MiB, 384 * MiB, 384 * MiB, 192 * MiB},
        {2 * GiB, 0, 512 * MiB, 512 * MiB, 256 * MiB},
        {0, 256 * MiB, 64 * MiB, 64 * MiB, 32 * MiB},
        // Nothing known: the caps.
        {0, 0, 512 * MiB, 2 * GiB, 512 * MiB},
    };
    for (const auto& c : cases) {
        // An unknown size must not win as the smaller one: 0 and 256 MiB give 256 MiB. Only when
        // both are 0 is the answer 0, and then the caps apply.
        const int64 has = ProcessMemory::smallerKnown(c.machine, c.group);
        SCOPED_TRACE(std::to_string(c.machine) + " on the machine, " + std::to_string(c.group) + " in the group");
        EXPECT_EQ(c.budget, ProcessMemory::shareOf(budget, has));
        EXPECT_EQ(c.bodies, ProcessMemory::shareOf(bodies, has));
        EXPECT_EQ(c.sends, ProcessMemory::shareOf(sends, has));
        // With nothing known there is no total to compare the caps with.
        if (has > 0) {
            EXPECT_LE(c.budget + c.bodies + c.sends, has / 8 * 5);
        }
    }
    // This process's own reading, and the bounds that take their shares of it.
    EXPECT_GT(ProcessMemory::bytes(), 0);
    // A group's limit can only lower what the machine has, never raise it.
    EXPECT_LE(ProcessMemory::bytes(), ProcessMemory::machineBytes());
    EXPECT_EQ(ProcessMemory::shareOf(bodies), platform::BodyMemory::largestSum());
    EXPECT_EQ(ProcessMemory::shareOf(budget),
              static_cast<int64>(com::tessarine::core::util::MemoryBudget::defaultLimit()));
}

} // namespace

// The start's line tells a group's limit, and says a group has none where none was found or where the first version
// says "unlimited" with the largest number there is.
TEST(ProcessMemoryTest, TheLineOfTheReadingSaysAGroupWithoutALimitIsUnlimited) {
    // The three numbers are the machine, its group and what the process has of them. In the second
    // row the group allows 64 GiB on a machine of 16 GiB: that is still a real limit and is shown
    // as 65536 MiB, though the machine decides.
    const struct {
        ProcessMemory::Reading reading;
        const char* line;
    } cases[] = {
        {{16 * GiB, 512 * MiB, 512 * MiB}, "512 MiB of memory (the machine 16384 MiB, its control group 512 MiB)"},
        {{16 * GiB, 64 * GiB, 16 * GiB}, "16384 MiB of memory (the machine 16384 MiB, its control group 65536 MiB)"},
        {{16 * GiB, 0, 16 * GiB}, "16384 MiB of memory (the machine 16384 MiB, its control group unlimited)"},
        {{16 * GiB, 9223372036854771712LL, 16 * GiB},
         "16384 MiB of memory (the machine 16384 MiB, its control group unlimited)"},
        {{0, 0, 0}, "unknown of memory (the machine unknown, its control group unlimited)"},
    };
    // A 0 reads differently by its place: "unknown" for the machine and for the total, "unlimited"
    // for the group.
    for (const auto& c : cases) {
        EXPECT_EQ(c.line, ProcessMemory::describe(c.reading));
    }
}
