/*
 * Checks that flushing a stream or a folder reports success or failure truthfully, with the reason
 * left in errno. Streams are tried on an ordinary file, on a file that may not grow and on a pipe.
 * Each case about files works in a temporary folder of its own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/DiskFlush.h"
#include "support/FileSizeLimit.h"
#include "support/StorageRoots.h"

using platform::DiskFlush;

namespace {

// A file that cannot be opened reads as an empty string, so a comparison with expected bytes still
// fails.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DiskFlushTest, FileWritesWhatTheStreamStillBuffers) {
    const testsupport::TemporaryFolder folder;
    const std::string path = folder.path + "/file";
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, stream);
    ASSERT_EQ(5u, std::fwrite("bytes", 1, 5, stream));
    EXPECT_TRUE(DiskFlush::file(stream));
    EXPECT_EQ("bytes", readFile(path)); // before the stream is closed
    std::fclose(stream);
}

TEST(DiskFlushTest, FileReportsBytesThatCouldNotBeWritten) {
    const testsupport::TemporaryFolder folder;
    const std::string path = folder.path + "/file";
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, stream);
    {
        // As a disk that is full: the bytes fit the stream's buffer, and only writing them out fails.
        const testsupport::FileSizeLimit limit(10);
        ASSERT_EQ(100u, std::fwrite(std::string(100, 'x').data(), 1, 100, stream));
        // Cleared so that the EFBIG found below can only come from the flush.
        errno = 0;
        EXPECT_FALSE(DiskFlush::file(stream));
        EXPECT_EQ(EFBIG, errno);
    }
    std::fclose(stream);
}

TEST(DiskFlushTest, WhatCannotBeSynchronisedCountsAsFlushed) {
    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    std::FILE* stream = fdopen(ends[1], "wb");
    ASSERT_NE(nullptr, stream);
    ASSERT_EQ(1u, std::fwrite("x", 1, 1, stream));
    // A pipe has no disk behind it and fsync refuses it with EINVAL; the flush must still push the
    // buffered byte out and report success.
    EXPECT_TRUE(DiskFlush::file(stream));
    char got = 0;
    // Reading before fclose shows that the flush, not the closing, sent the byte.
    EXPECT_EQ(1, read(ends[0], &got, 1));
    EXPECT_EQ('x', got);
    std::fclose(stream);
    // The writing end was closed by fclose, which owns the descriptor given to fdopen; only the
    // reading end is left.
    close(ends[0]);
}

TEST(DiskFlushTest, FolderNeedsAFolderThatExists) {
    const testsupport::TemporaryFolder folder;
    std::ofstream(folder.path + "/file") << "x";
    // An existing path is not enough: an ordinary file is refused with ENOTDIR.
    const struct {
        std::string path;
        bool flushed;
        int reason;
    } cases[] = {
        {folder.path, true, 0},
        {folder.path + "/missing", false, ENOENT},
        {folder.path + "/file", false, ENOTDIR},
    };
    for (const auto& c : cases) {
        errno = 0;
        EXPECT_EQ(c.flushed, DiskFlush::folder(c.path)) << c.path;
        if (!c.flushed) {
            EXPECT_EQ(c.reason, errno) << c.path;
        }
    }
}

} // namespace
