/*
 * Checks that MachineIdentity accepts a machine id only when it is whole, and that it goes through
 * a list of files until one holds a valid id, answering an empty string when there is none.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/MachineIdentity.h"
#include "support/StorageRoots.h"

using platform::MachineIdentity;

namespace {

const char* const ID = "3d1219c7c4c5404aaa1f6d2a48adfda4";

// Blanks and line ends around the id are dropped and capitals made small, but what remains must be
// exactly 32 hexadecimal digits: 31, 33 or dashes between them give an empty string.
TEST(MachineIdentityTest, ParsesOnlyAWholeId) {
    const std::pair<std::string, std::string> cases[] = {
        {std::string(ID) + "\n", ID},
        {"  3D1219C7C4C5404AAA1F6D2A48ADFDA4\r\n", ID},
        {"", ""},
        {"uninitialized\n", ""},
        {"3d1219c7c4c5404aaa1f6d2a48adfda", ""},   // one digit short
        {"3d1219c7c4c5404aaa1f6d2a48adfda4f", ""}, // one too many
        {"3d1219c7-c4c5-404a-aa1f-6d2a48adfda4", ""},
        {"3d1219c7c4c5404aaa1f6d2a48adfdz4", ""},
        {std::string(ID) + " extra", ""},
        {"00000000000000000000000000000000", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, MachineIdentity::parseMachineId(c.first)) << c.first;
    }
}

TEST(MachineIdentityTest, TakesTheFirstFileThatHoldsAValidId) {
    const testsupport::TemporaryFolder folder;
    const std::string missing = folder.path + "/missing";
    const std::string empty = folder.path + "/empty";
    const std::string first = folder.path + "/first";
    const std::string second = folder.path + "/second";
    std::ofstream(empty) << "";
    std::ofstream(first) << ID << "\n";
    std::ofstream(second) << "0123456789abcdef0123456789abcdef\n";

    EXPECT_EQ(ID, MachineIdentity::readMachineId({first, second}));
    EXPECT_EQ("0123456789abcdef0123456789abcdef", MachineIdentity::readMachineId({missing, empty, second, first}));
    // A folder given as a file is passed over like a missing or empty one.
    EXPECT_EQ("", MachineIdentity::readMachineId({missing, empty, folder.path}));
    EXPECT_EQ("", MachineIdentity::readMachineId({}));
}

} // namespace
