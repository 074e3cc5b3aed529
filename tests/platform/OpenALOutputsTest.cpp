#include "platform/OpenALOutputs.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/StorageRoots.h"

// The sound library's lines are kept off the terminal, unless the user asked for them by its level or its file.
TEST(OpenALOutputsTest, TheLibraryPrintsNothingUnlessTheUserAskedForItsLines) {
    const struct {
        const char* level;
        const char* file;
        const char* levelAfter; // null: unset
    } cases[] = {
        {nullptr, nullptr, "0"},
        {"3", nullptr, "3"},
        {nullptr, "/tmp/openal.log", nullptr},
    };
    for (const auto& c : cases) {
        const testsupport::ScopedEnvironmentVariable level("ALSOFT_LOGLEVEL", c.level);
        const testsupport::ScopedEnvironmentVariable file("ALSOFT_LOGFILE", c.file);
        platform::OpenALOutputs::printNothing();
        const char* const after = std::getenv("ALSOFT_LOGLEVEL");
        EXPECT_EQ(c.levelAfter != nullptr, after != nullptr);
        if (c.levelAfter != nullptr && after != nullptr) {
            EXPECT_EQ(std::string(c.levelAfter), after);
        }
    }
}
