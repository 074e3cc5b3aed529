#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <string>

#include <boost/filesystem.hpp>

#include "platform/FolderLock.h"
#include "support/StorageRoots.h"

using platform::FolderLock;

namespace {

// Whether another process, as a second copy of the program would be, finds the folder locked. The child only
// makes system calls: another thread of the test may hold the allocator's lock at the fork.
bool lockedForAnotherProcess(const std::string& folder) {
    const std::string path = folder + "/" + FolderLock::FILE_NAME;
    const pid_t child = fork();
    if (child == 0) {
        const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        _exit(file >= 0 && flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FolderLockTest, OneHolderAtATimeUntilItGoes) {
    const testsupport::TemporaryFolder folder;
    std::string error;
    {
        FolderLock first;
        ASSERT_EQ(FolderLock::LOCKED, first.lock(folder.path, error)) << error;
        EXPECT_TRUE(lockedForAnotherProcess(folder.path));
        FolderLock second;
        EXPECT_EQ(FolderLock::HELD_ELSEWHERE, second.lock(folder.path, error));
    }
    EXPECT_FALSE(lockedForAnotherProcess(folder.path));
    FolderLock again;
    EXPECT_EQ(FolderLock::LOCKED, again.lock(folder.path, error)) << error;
}

TEST(FolderLockTest, ALockFileThatCannotBeMadeHereFails) {
    const testsupport::TemporaryFolder folder;
    std::string error;
    FolderLock missing;
    EXPECT_EQ(FolderLock::FAILED, missing.lock(folder.path + "/missing", error));
    EXPECT_NE(std::string::npos, error.find("/missing/.pevrixjs-lock")) << error;
    // A link in the lock file's place is not followed elsewhere.
    boost::filesystem::create_symlink(folder.path + "/elsewhere", folder.path + "/.pevrixjs-lock");
    FolderLock linked;
    EXPECT_EQ(FolderLock::FAILED, linked.lock(folder.path, error));
    EXPECT_FALSE(boost::filesystem::exists(folder.path + "/elsewhere"));
}

} // namespace
