#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "platform/SaveTemporaryFile.h"
#include "support/StorageRoots.h"

using platform::SaveTemporaryFile;

namespace {

// A save still writing holds its temporary file locked, even once its stream is closed (until it renamed the file):
// a sweep leaves that file and removes only the one whose save was given up.
TEST(SaveTemporaryFileTest, ASweepRemovesALeftoverButNotAFileASaveStillHolds) {
    const testsupport::TemporaryFolder folder;
    SaveTemporaryFile writing;
    std::string error;
    ASSERT_TRUE(writing.create(folder.path, error)) << error;
    EXPECT_TRUE(SaveTemporaryFile::isTemporaryName(boost::filesystem::path(writing.path()).filename().string()));
    std::fputs("new bytes", writing.stream());
    std::fclose(writing.stream());

    std::string leftover;
    {
        SaveTemporaryFile abandoned;
        ASSERT_TRUE(abandoned.create(folder.path, error)) << error;
        std::fclose(abandoned.stream());
        leftover = abandoned.path();
    }
    std::vector<std::string> errors;
    EXPECT_EQ(std::vector<std::string>{leftover}, SaveTemporaryFile::removeLeftovers(folder.path, errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(boost::filesystem::exists(writing.path()));
    EXPECT_FALSE(boost::filesystem::exists(leftover));
}

} // namespace
