/*
 * Reads files through a size limit and checks both the result and the text left in the caller's
 * string, for ordinary files, kernel files and paths that are no regular file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/SmallFile.h"
#include "support/StorageRoots.h"

using platform::SmallFile;

namespace {

TEST(SmallFileTest, ReadsAtMostTheLimit) {
    const testsupport::TemporaryFolder folder;
    const std::string path = folder.path + "/file";
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // it is read.
    std::ofstream(path) << "0123456789";

    std::string text;
    EXPECT_TRUE(SmallFile::read(path, 100, text));
    EXPECT_EQ("0123456789", text);
    // A longer file is cut, not refused, and the earlier text is replaced.
    EXPECT_TRUE(SmallFile::read(path, 4, text));
    EXPECT_EQ("0123", text);
    EXPECT_TRUE(SmallFile::read(path, 0, text));
    EXPECT_EQ("", text);
}

TEST(SmallFileTest, ReadsKernelFilesThatReportNoSize) {
    std::string text;
    ASSERT_TRUE(SmallFile::read("/proc/self/status", 64 * 1024, text));
    EXPECT_NE(std::string::npos, text.find("Name:"));
}

TEST(SmallFileTest, RefusesWhatIsNotARegularFileWithoutWaiting) {
    const testsupport::TemporaryFolder folder;
    const std::string pipe = folder.path + "/pipe";
    // Opening a pipe for reading normally blocks until a writer comes, and none does here.
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    for (const std::string& path : {folder.path + "/missing", folder.path, pipe}) {
        // Old text shows that a failed read empties the string.
        std::string text = "old";
        EXPECT_FALSE(SmallFile::read(path, 100, text)) << path;
        EXPECT_EQ("", text) << path;
    }
}

} // namespace
