/*
 * Checks a file system that maps a storage type and a relative path to a place on disk, working on
 * real files in a temporary folder. The fixture gives it two roots, a writable internal one and a
 * read-only app one, and the tests compare what its operations report with what the disk holds.
 * They cover how paths are normalised and kept inside their root, saves that replace a file whole
 * or not at all, loading, deleting, listing and text decoding. Failures are expected as the
 * system's own exceptions, while queries answer false, 0 or empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/io/AbstractFileSystem.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "support/ExceptionAssertions.h"
#include "support/FileSizeLimit.h"
#include "support/RootedFileSystem.h"
#include "support/StorageRoots.h"
#include "support/TestApplication.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::io;
using namespace std::string_literals;
namespace fs = boost::filesystem;

namespace {

using testsupport::RootedFileSystem;

// A file that cannot be opened reads as an empty string, so a comparison with "" would not prove
// that the file exists.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes the parent folders first, since the stream does not create them. The stream is a
// temporary, so the bytes are flushed and the file closed before the function returns.
void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Names of one level only, sorted because the iterator promises no order. Everything in the folder
// is included, so a forgotten working file of a save would show up here.
std::vector<std::string> folderContents(const std::string& folder) {
    std::vector<std::string> names;
    for (fs::directory_iterator entry(folder); entry != fs::directory_iterator(); ++entry) {
        names.push_back(entry->path().filename().string());
    }
    return sorted(names);
}

// Internal storage in <temporary>/internal, the application package in <temporary>/app; the temporary folder's
// other files stand for whatever lies outside the storage roots.
class AbstractFileSystemTest : public ::testing::Test {
protected:
    // The roots must be set before any operation, because a storage type without one is refused.
    void SetUp() override {
        fs::create_directories(internal);
        fs::create_directories(app);
        fileSystem.roots[FileSystem::APP_STORAGE] = app;
        fileSystem.roots[FileSystem::INTERNAL_STORAGE] = internal;
    }

    // Must stay ahead of the two paths below: members are initialised in order of declaration, and
    // both read folder.path.
    testsupport::TemporaryFolder folder;
    const std::string internal = folder.path + "/internal";
    const std::string app = folder.path + "/app";
    RootedFileSystem fileSystem;
};

const FileSystem::StorageType INTERNAL = FileSystem::INTERNAL_STORAGE;
const FileSystem::StorageType APP = FileSystem::APP_STORAGE;

TEST_F(AbstractFileSystemTest, FullPathIsTheRootJoinedWithTheNormalPath) {
    // The second string is what follows the root in the result. In "a/b/../../c" each ".." takes
    // back one folder, leaving "/c", while "dir/" keeps its final slash. The path with a zero byte
    // ends there: read in full it would climb out of the root, but only "a" counts.
    const struct {
        std::string path;
        std::string relative; // "" for the root itself
    } cases[] = {
        {"", ""},         {"x", "/x"},         {"/x", "/x"},      {"a/b/c.txt", "/a/b/c.txt"},
        {"a//b", "/a/b"}, {"./a/./b", "/a/b"}, {"a/../b", "/b"},  {"a/b/../../c", "/c"},
        {"a/..", ""},     {".", ""},           {"dir/", "/dir/"}, {"a\0/../../x"s, "/a"}, // a C string
        {"//a", "/a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(internal + c.relative, fileSystem.getFullPath(INTERNAL, c.path)) << c.path;
    }

    // A root that already ends in a slash gets no second one, and an empty path returns it exactly
    // as it was set.
    fileSystem.roots[INTERNAL] = internal + "/";
    EXPECT_EQ(internal + "/x", fileSystem.getFullPath(INTERNAL, "x"));
    EXPECT_EQ(internal + "/", fileSystem.getFullPath(INTERNAL, ""));
}

TEST_F(AbstractFileSystemTest, FullPathRefusesPathsThatLeaveTheRoot) {
    // A path is refused as soon as it climbs above the root, even if it comes back:
    // "a/b/../../../internal/x" goes up three levels from two and then names the root folder
    // again. A leading slash does not change this, as "/../x" shows.
    for (const std::string path : {"..", "../x", "a/../../x", "/../x", "a/b/../../../internal/x", "./.."}) {
        try {
            fileSystem.getFullPath(INTERNAL, path);
            ADD_FAILURE() << "no exception for " << path;
        } catch (const IllegalArgumentException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalArgumentException",
                                                 "The path '" + path + "' leads out of its storage root.",
                                                 "AbstractFileSystem::getFullPath"));
        }
    }
}

TEST_F(AbstractFileSystemTest, KindsWithoutARootAreRefused) {
    // Anything else would make paths relative to the working directory, or absolute.
    for (const int storage : {3, 4, -1}) {
        const auto kind = static_cast<FileSystem::StorageType>(storage);
        try {
            fileSystem.getFullPath(kind, "/etc/hostname");
            ADD_FAILURE() << "no exception for " << storage;
        } catch (const IllegalArgumentException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalArgumentException",
                                                 "The storage type " + std::to_string(storage) + " has no root folder.",
                                                 "getFullPath"));
        }
        // An operation passes the refusal on to its caller, while the query turns it into a plain
        // no.
        EXPECT_THROW(fileSystem.loadFile(kind, "/etc/hostname"), IllegalArgumentException);
        EXPECT_FALSE(fileSystem.exists(kind, "/etc/hostname"));
    }
}

TEST_F(AbstractFileSystemTest, SaveCreatesMissingFoldersAndLoadReadsTheBytesBack) {
    // The zero byte and 0xFF show that data is handled as counted bytes, not as text. The s suffix
    // is needed here: without it the string would end after "first".
    const std::string bytes = "first\0second\xFF"s;
    fileSystem.saveFile(INTERNAL, "a/b/c.txt", Data::New(bytes));

    EXPECT_TRUE(fs::is_directory(internal + "/a/b"));
    EXPECT_EQ(bytes, readFile(internal + "/a/b/c.txt"));
    EXPECT_TRUE(fileSystem.exists(INTERNAL, "a/b/c.txt"));
    EXPECT_TRUE(fileSystem.isFile(INTERNAL, "a/b/c.txt"));
    EXPECT_FALSE(fileSystem.isDirectory(INTERNAL, "a/b/c.txt"));
    EXPECT_TRUE(fileSystem.isDirectory(INTERNAL, "a/b"));
    EXPECT_FALSE(fileSystem.isFile(INTERNAL, "a/b"));
    EXPECT_EQ(bytes.size(), fileSystem.getFileSize(INTERNAL, "a/b/c.txt"));
    // A size of 0 does not tell an empty file from a folder or from nothing at all; callers need
    // isFile or exists for that.
    EXPECT_EQ(0u, fileSystem.getFileSize(INTERNAL, "a/b"));
    EXPECT_EQ(0u, fileSystem.getFileSize(INTERNAL, "missing"));
    EXPECT_FALSE(fileSystem.exists(INTERNAL, "missing"));

    // Reduces to "/a/b/c.txt", so another spelling of the path reaches the file that was just
    // saved.
    const SPData loaded = fileSystem.loadFile(INTERNAL, "/a/b/../b/c.txt");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(bytes, loaded->toString());
}

TEST_F(AbstractFileSystemTest, SaveReplacesTheWholeFileAndKeepsItsPermissions) {
    // Longer than the new content on purpose: writing over it without cutting it off would leave
    // "newuch longer old content".
    writeFile(internal + "/prefs.cf", "a much longer old content");
    // Access for the owner alone is narrower than what a new file usually gets, so a save that
    // puts a new file in place of the old has to carry the permissions over.
    fs::permissions(internal + "/prefs.cf", fs::owner_read | fs::owner_write);

    fileSystem.saveFile(INTERNAL, "prefs.cf", Data::New("new"));

    EXPECT_EQ("new", readFile(internal + "/prefs.cf"));
    EXPECT_EQ(fs::owner_read | fs::owner_write, fs::status(internal + "/prefs.cf").permissions());
    EXPECT_EQ((std::vector<std::string>{"prefs.cf"}), folderContents(internal));
}

TEST_F(AbstractFileSystemTest, SaveWritesThroughALinkToTheFileItNames) {
    writeFile(internal + "/real/data.bin", "old");
    // The target is relative to the folder of the link, so it resolves to internal/real/data.bin.
    fs::create_symlink("real/data.bin", internal + "/link.bin");

    fileSystem.saveFile(INTERNAL, "link.bin", Data::New("new"));

    // symlink_status looks at the link itself, where status would follow it. A save that moved a
    // new file onto the link's name would leave a regular file here and the old bytes in
    // real/data.bin.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(internal + "/link.bin")));
    EXPECT_EQ("new", readFile(internal + "/real/data.bin"));
}

TEST_F(AbstractFileSystemTest, EmptyFilesLoadAndSaveLikeAnyOther) {
    writeFile(internal + "/empty.txt", "");
    const SPData loaded = fileSystem.loadFile(INTERNAL, "empty.txt");
    // An empty file gives a data object of length 0, not a null pointer, so callers can tell it
    // from a failed load.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(0u, loaded->getLength());

    writeFile(internal + "/old.txt", "old content");
    // Saving no bytes must cut the old file to length 0; it neither fails nor deletes the file.
    EXPECT_NO_THROW(fileSystem.saveFile(INTERNAL, "old.txt", Data::New("")));
    EXPECT_TRUE(fs::is_regular_file(internal + "/old.txt"));
    EXPECT_EQ(0u, fs::file_size(internal + "/old.txt"));

    EXPECT_NO_THROW(fileSystem.saveFile(INTERNAL, "new/empty.txt", Data::New("")));
    EXPECT_TRUE(fileSystem.isFile(INTERNAL, "new/empty.txt"));
}

TEST_F(AbstractFileSystemTest, AnInterruptedSaveLeavesTheOldFileAsItWas) {
    // As a disk that fills up while the new bytes are written: a large save fails while it writes, a small one,
    // which the library holds in its buffer, only when it is flushed to the disk.
    const struct {
        std::size_t length;
        std::size_t limit;
    } cases[] = {
        {256 * 1024, 4096},
        {3000, 1024},
    };
    for (const auto& c : cases) {
        writeFile(internal + "/save.dat", "the previous save");
        try {
            // Lives only inside the try block: it is destroyed before the handler runs and before
            // the next round writes its starting file.
            const testsupport::FileSizeLimit limit(c.limit);
            fileSystem.saveFile(INTERNAL, "save.dat", Data::New(std::string(c.length, 'x')));
            ADD_FAILURE() << "the save of " << c.length << " bytes succeeded";
        } catch (const IllegalStateException& e) {
            // The message gives the full length of the data, such as 3000, not the number of bytes
            // that reached the disk.
            EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                                 "Error writing the '" + std::to_string(c.length) +
                                                     " bytes' block to the given '" + internal +
                                                     "/save.dat' file path.",
                                                 "saveFile"));
        }
        EXPECT_EQ("the previous save", readFile(internal + "/save.dat")) << c.length;
        // nothing half-written is left
        EXPECT_EQ((std::vector<std::string>{"save.dat"}), folderContents(internal)) << c.length;
    }
}

// A save whose bytes are written as they are made: what the writer wrote replaces the file only when it ends well.
TEST_F(AbstractFileSystemTest, AWrittenSaveReplacesTheFileOnlyWhenItsWriterEndsWell) {
    // Makes a writer with one of three endings: it throws when ends is false, returns false for
    // the text "refused" and returns true for any other. In each case the text has already been
    // written, so a failure always comes after bytes went into the file. The text is captured by
    // copy because the writer runs after this call has returned.
    const auto writing = [](const std::string& text, bool ends) {
        return [text, ends](std::FILE* file) {
            std::fwrite(text.data(), 1, text.size(), file);
            if (!ends) {
                throw std::runtime_error("the writer gave up");
            }
            return text != "refused";
        };
    };
    writeFile(internal + "/save.dat", "the previous save");
    // The writer's own exception reaches the caller unchanged instead of being turned into an
    // IllegalStateException, yet the old file must still survive.
    EXPECT_THROW(fileSystem.saveFileWith(INTERNAL, "save.dat", writing("half of it", false)), std::runtime_error);
    try {
        fileSystem.saveFileWith(INTERNAL, "save.dat", writing("refused", true));
        ADD_FAILURE() << "a writer that failed saved";
    } catch (const IllegalStateException& e) {
        // The count is what the writer had put out before it returned false: "refused" is 7 bytes
        // long.
        EXPECT_TRUE(testsupport::IsDecorated(
            e.getMessage(), "IllegalStateException",
            "Error writing the '7 bytes' block to the given '" + internal + "/save.dat' file path.", "saveFile"));
    }
    EXPECT_EQ("the previous save", readFile(internal + "/save.dat"));
    EXPECT_EQ((std::vector<std::string>{"save.dat"}), folderContents(internal));
    EXPECT_THROW(fileSystem.saveFileWith(APP, "save.dat", writing("x", true)), IllegalStateException);

    // After three failed attempts the same name can still be saved, so none of them left anything
    // that blocks the next save.
    fileSystem.saveFileWith(INTERNAL, "save.dat", writing("the new save", true));
    EXPECT_EQ("the new save", readFile(internal + "/save.dat"));
    EXPECT_EQ((std::vector<std::string>{"save.dat"}), folderContents(internal));
}

TEST_F(AbstractFileSystemTest, SaveFailuresAreReportedAndLeaveNothingBehind) {
    // The folder is not empty, so a save that cleared it away to make room for the file would be
    // noticed below.
    fs::create_directories(internal + "/folder/inside");
    try {
        fileSystem.saveFile(INTERNAL, "folder", Data::New("bytes"));
        ADD_FAILURE() << "saved over a folder";
    } catch (const IllegalArgumentException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalArgumentException",
                                             "Cannot open the given '" + internal + "/folder' file path.", "saveFile"));
    }
    EXPECT_TRUE(fs::is_directory(internal + "/folder/inside"));
    EXPECT_EQ((std::vector<std::string>{"folder"}), folderContents(internal));

    // Null data is an error, unlike data of length 0, which creates an empty file. The check
    // afterwards shows that the refusal comes without a file being created.
    try {
        fileSystem.saveFile(INTERNAL, "none.txt", SPData());
        ADD_FAILURE() << "saved no data";
    } catch (const NullPointerException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "NullPointerException", "The given data cannot be null",
                                             "saveFile"));
    }
    EXPECT_FALSE(fs::exists(internal + "/none.txt"));
}

TEST_F(AbstractFileSystemTest, LoadRefusesWhatIsNotAWholeReadableFile) {
    fs::create_directories(internal + "/folder");
    // A folder is refused with the same exception and text as a path that does not exist.
    for (const std::string path : {"missing.txt", "folder"}) {
        try {
            fileSystem.loadFile(INTERNAL, path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const IllegalArgumentException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalArgumentException",
                                                 "Cannot open the given '" + internal + "/" + path + "' file path.",
                                                 "loadFile"));
        }
    }

    // Sparse: a length past 32 bits must not be read as its low 32 bits (3 here).
    const std::string huge = internal + "/huge.bin";
    std::ofstream(huge, std::ios::binary).close();
    // resize_file needs an existing file, hence the empty one made first. The new length is
    // 4294967296 + 3 = 4294967299, the number the message must show in full.
    fs::resize_file(huge, (1ULL << 32) + 3);
    try {
        fileSystem.loadFile(INTERNAL, "huge.bin");
        ADD_FAILURE() << "loaded a file over 4 GiB";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(
            e.getMessage(), "IllegalStateException",
            "Cannot reserve enough memory (4294967299 bytes) to read the given '" + huge + "' file path.", "loadFile"));
    }

    // The kernel's status files say they are empty: their bytes must not be lost without a word.
    try {
        // This form takes a plain path without a storage type, so no root is put in front of it.
        AbstractFileSystem::loadFile("/proc/self/status");
        ADD_FAILURE() << "loaded a file that is longer than it says";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(
            e.getMessage(), "IllegalStateException",
            "Error reading the '0 bytes' block of the given '/proc/self/status' file path.", "loadFile"));
    }
}

TEST_F(AbstractFileSystemTest, PathsThatLeaveTheRootReachNothingOutsideIt) {
    // Lies next to the internal root, so "../outside.txt" would really reach it if the path were
    // simply joined to the root.
    const std::string outside = folder.path + "/outside.txt";
    writeFile(outside, "not the game's");
    writeFile(folder.path + "/other/keep.txt", "another application's");

    EXPECT_THROW(fileSystem.loadFile(INTERNAL, "../outside.txt"), IllegalArgumentException);
    EXPECT_THROW(fileSystem.saveFile(INTERNAL, "../outside.txt", Data::New("overwritten")), IllegalArgumentException);
    EXPECT_THROW(fileSystem.saveFile(INTERNAL, "a/../../x.txt", Data::New("x")), IllegalArgumentException);
    EXPECT_THROW(fileSystem.createDirectory(INTERNAL, "../made"), IllegalArgumentException);
    ::testing::internal::CaptureStdout();
    // Deleting is the exception among the operations that change the disk: a path outside the root
    // raises nothing and is only reported as a warning. The log goes to standard output, so it is
    // captured around these two calls and the text is checked afterwards.
    EXPECT_NO_THROW(fileSystem.deleteFile(INTERNAL, "../other"));
    EXPECT_NO_THROW(fileSystem.deleteFile(INTERNAL, "a/../../outside.txt"));
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos,
              log.find("QPLX_LOG_WARNING: [QPLX] Invoked in com::tessarine::core::io::AbstractFileSystem::"))
        << log;
    EXPECT_NE(std::string::npos, log.find("The path '../other' leads out of its storage root.")) << log;

    // Queries answer as for a path that is not there.
    EXPECT_FALSE(fileSystem.exists(INTERNAL, "../outside.txt"));
    EXPECT_FALSE(fileSystem.isFile(INTERNAL, "../outside.txt"));
    EXPECT_FALSE(fileSystem.isDirectory(INTERNAL, "../other"));
    EXPECT_EQ(0u, fileSystem.getFileSize(INTERNAL, "../outside.txt"));
    EXPECT_TRUE(fileSystem.listContentsOfDirectory(INTERNAL, "..", "", false, false, false).empty());

    // The exceptions alone would not prove that nothing happened; these checks show that the files
    // outside are intact and that no new ones were made there.
    EXPECT_EQ("not the game's", readFile(outside));
    EXPECT_EQ("another application's", readFile(folder.path + "/other/keep.txt"));
    EXPECT_FALSE(fs::exists(folder.path + "/x.txt"));
    EXPECT_FALSE(fs::exists(folder.path + "/made"));

    // ".." that stays inside the root is an ordinary path.
    fileSystem.saveFile(INTERNAL, "a/../b.txt", Data::New("inside"));
    EXPECT_EQ("inside", readFile(internal + "/b.txt"));
    // No folder c exists. The path is reduced to "/b.txt" as text, so the parts that cancel out
    // need not be on the disk.
    fileSystem.deleteFile(INTERNAL, "c/../b.txt");
    EXPECT_FALSE(fs::exists(internal + "/b.txt"));
}

TEST_F(AbstractFileSystemTest, AppStorageRefusesEveryWrite) {
    writeFile(app + "/index.html", "<html>");
    // The root itself, a file that exists and a path below a folder that does not: the refusal
    // depends on the storage type alone, and comes before any complaint about the path.
    const struct { std::string path; } paths[] = {{""}, {"index.html"}, {"missing/x"}};
    for (const auto& p : paths) {
        try {
            fileSystem.saveFile(FileSystem::APP_STORAGE, p.path, Data::New("x"));
            ADD_FAILURE() << "saved " << p.path;
        } catch (const IllegalStateException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                                 "Cannot write to the app storage", "saveFile"));
        }
        try {
            fileSystem.createDirectory(FileSystem::APP_STORAGE, p.path);
            ADD_FAILURE() << "created " << p.path;
        } catch (const IllegalStateException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                                 "Cannot write to the app storage", "createDirectory"));
        }
        // Deleting throws here, although a path that leads out of the internal root is only
        // logged. The text differs from the one for writing.
        try {
            fileSystem.deleteFile(FileSystem::APP_STORAGE, p.path);
            ADD_FAILURE() << "deleted " << p.path;
        } catch (const IllegalStateException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                                 "Cannot delete from the app storage", "deleteFile"));
        }
    }
    EXPECT_EQ("<html>", readFile(app + "/index.html"));
    EXPECT_EQ((std::vector<std::string>{"index.html"}), folderContents(app));
    // Only changes are refused: loading from the app storage works as usual.
    EXPECT_EQ("<html>", fileSystem.loadFile(FileSystem::APP_STORAGE, "index.html")->toString());
}

TEST_F(AbstractFileSystemTest, DeleteRemovesFoldersWholeButNeverTheRoot) {
    writeFile(internal + "/cache/a/b.txt", "b");
    writeFile(internal + "/cache/c.txt", "c");
    writeFile(internal + "/keep.txt", "keep");

    fileSystem.deleteFile(INTERNAL, "cache");
    EXPECT_FALSE(fs::exists(internal + "/cache"));
    // The wanted state, nothing at that path, is already reached, so deleting twice is no error.
    EXPECT_NO_THROW(fileSystem.deleteFile(INTERNAL, "cache"));      // missing: silent
    EXPECT_NO_THROW(fileSystem.deleteFile(INTERNAL, "keep.txt/x")); // under a file: silent

    // Four spellings of the root itself. Each is ignored without an exception; otherwise an empty
    // path would wipe the whole storage, and keep.txt with it.
    for (const std::string root : {"", "/", ".", "a/.."}) {
        EXPECT_NO_THROW(fileSystem.deleteFile(INTERNAL, root));
    }
    EXPECT_EQ("keep", readFile(internal + "/keep.txt"));
}

TEST_F(AbstractFileSystemTest, CreateDirectoryMakesParentsAndLeavesWhatIsThere) {
    fileSystem.createDirectory(INTERNAL, "x/y/z");
    EXPECT_TRUE(fs::is_directory(internal + "/x/y/z"));
    // Folders that exist, the root included, count as success, so callers need not ask first.
    EXPECT_NO_THROW(fileSystem.createDirectory(INTERNAL, "x/y"));
    EXPECT_NO_THROW(fileSystem.createDirectory(INTERNAL, ""));

    writeFile(internal + "/file", "content");
    // A file already standing at the path is accepted too and keeps its content. Returning without
    // an exception therefore does not prove that a folder is there; isDirectory does.
    EXPECT_NO_THROW(fileSystem.createDirectory(INTERNAL, "file"));
    EXPECT_EQ("content", readFile(internal + "/file"));

    // Here a file stands where a parent folder is needed, so the folder cannot be made and the
    // call must say so.
    try {
        fileSystem.createDirectory(INTERNAL, "file/sub");
        ADD_FAILURE() << "created a folder under a file";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                             "Error creating directory '" + internal + "/file/sub'.",
                                             "createDirectory"));
    }
}

// Adds a small tree under www to the fixture: files at the top, two folders and one folder inside
// lib. Each file contains its own name.
class ListingTest : public AbstractFileSystemTest {
protected:
    void SetUp() override {
        // Must come first: it sets the roots that the listings are resolved against.
        AbstractFileSystemTest::SetUp();
        for (const std::string name :
             {"main.js", "main.js.cdf", "main.js.bak", "index.html", "lib/util.js", "lib/deep/more.js", "img/a.png"}) {
            writeFile(internal + "/www/" + name, name);
        }
    }

    // Sorts the result, so the tests do not depend on the order in which the disk returns its
    // entries.
    std::vector<std::string> list(const std::string& dir, const std::string& pattern, bool filesOnly,
                                  bool directoriesOnly, bool fullPaths) {
        return sorted(
            fileSystem.listContentsOfDirectory(INTERNAL, dir, pattern, filesOnly, directoriesOnly, fullPaths));
    }

    std::vector<std::string> listRecursive(const std::string& dir, const std::string& pattern, bool filesOnly,
                                           bool directoriesOnly, bool fullPaths) {
        // The entry put in beforehand shows that the recursive listing appends to the caller's
        // vector and does not clear it. It is taken off again before the rest is sorted and
        // compared.
        std::vector<std::string> out{"kept"};
        fileSystem.listContentsOfDirectoryRecursive(out, INTERNAL, dir, pattern, filesOnly, directoriesOnly, fullPaths);
        EXPECT_EQ("kept", out.front());
        return sorted(std::vector<std::string>(out.begin() + 1, out.end()));
    }
};

TEST_F(ListingTest, OneLevelWithWholeNameMatchesAndFlags) {
    typedef std::vector<std::string> Names;
    // An empty pattern lets everything through. Folders appear by name, but what they contain does
    // not.
    EXPECT_EQ((Names{"img", "index.html", "lib", "main.js", "main.js.bak", "main.js.cdf"}),
              list("www", "", false, false, false));
    // Takes names ending in .js or .js.cdf; main.js.bak fails because the pattern allows nothing
    // else after .js.
    EXPECT_EQ((Names{"main.js", "main.js.cdf"}), list("www", R"(.+\.js(\.cdf)?$)", false, false, false));
    // Full paths start at the storage root, not at the root of the disk, so they can be passed
    // back to the file system's other operations. A slash at the end of the folder, as in the next
    // line, is not doubled.
    EXPECT_EQ((Names{"www/main.js", "www/main.js.cdf"}), list("www", R"(.+\.js(\.cdf)?$)", false, false, true));
    EXPECT_EQ((Names{"www/main.js", "www/main.js.cdf"}), list("www/", R"(.+\.js(\.cdf)?$)", false, false, true));
    EXPECT_EQ((Names{}), list("www", "main", false, false, false)); // the whole name must match
    EXPECT_EQ((Names{"img", "lib"}), list("www", "", false, true, false));
    EXPECT_EQ((Names{"index.html", "main.js", "main.js.bak", "main.js.cdf"}), list("www", "", true, false, false));
    // The two flags do not cancel each other: no entry is both a file and a folder, so nothing is
    // left.
    EXPECT_EQ((Names{}), list("www", "", true, true, false));
    // A folder that does not exist gives an empty list, while listing a file is refused with an
    // exception.
    EXPECT_EQ((Names{}), list("missing", "", false, false, false));
    // Entries of the root itself get no leading slash.
    EXPECT_EQ((Names{"www"}), list("", "", false, false, true));
}

TEST_F(ListingTest, BadPatternsAndFilesAreRefusedAsTheFileSystemsOwnExceptions) {
    // A malformed pattern must surface as the system's own exception, not as the error of the
    // regular expression library.
    EXPECT_THROW(list("www", "(unclosed", false, false, false), IllegalArgumentException);
    try {
        list("www/main.js", "", false, false, false);
        ADD_FAILURE() << "listed a file";
    } catch (const IllegalArgumentException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalArgumentException",
                                             "Cannot open the given '" + internal + "/www/main.js' file path.",
                                             "listContents"));
    }
}

// What the file-system library cannot do on the way (a folder where a file stands, a name longer than a folder
// may hold, a link that leads to itself) is the operation's own failure with its own text, never the library's
// error: a caller that catches the system's exceptions is never ended by another.
TEST_F(AbstractFileSystemTest, FailuresOnTheWayAreTheFileSystemsOwnExceptions) {
    writeFile(internal + "/a.png", "picture");
    fs::create_symlink(internal + "/loop", internal + "/loop");
    // Common file systems allow at most 255 bytes for one name, so 300 is too long.
    const std::string tooLong(300, 'n');
    // The s suffixes make every element a std::string, since the braced list needs a single type.
    // The four paths put a file where a folder is needed, one and two levels up, then use a name
    // that is too long and a link that never resolves.
    for (const std::string& path : {"a.png/sub/x.png"s, "a.png/x.png"s, tooLong + "/x.png", "loop/x.png"s}) {
        // Cut to 20 characters so that the long name does not flood a failure report.
        SCOPED_TRACE(path.substr(0, 20));
        const std::string expected = "Cannot open the given '" + internal + "/" + path + "' file path.";
        try {
            fileSystem.saveFile(INTERNAL, path, Data::New("bytes"));
            ADD_FAILURE() << "saved";
        } catch (const IllegalArgumentException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalArgumentException", expected, "saveFile"));
        }
        try {
            // This writer would succeed, so the failure can only come from getting the file ready,
            // and it has the same text as in saveFile.
            fileSystem.saveFileWith(INTERNAL, path, [](std::FILE*) { return true; });
            ADD_FAILURE() << "saved";
        } catch (const IllegalArgumentException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalArgumentException", expected, "saveFile"));
        }
        // Even where the disk reports an error instead of a plain absence, the queries answer as
        // if nothing were there.
        EXPECT_FALSE(fileSystem.exists(INTERNAL, path));
        EXPECT_EQ((std::vector<std::string>{}),
                  fileSystem.listContentsOfDirectory(INTERNAL, path, "", false, false, false));
    }
    EXPECT_EQ("picture", readFile(internal + "/a.png"));
    for (const std::string& path : {tooLong, "loop/sub"s}) {
        try {
            fileSystem.createDirectory(INTERNAL, path);
            ADD_FAILURE() << "created " << path;
        } catch (const IllegalStateException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                                 "Error creating directory '" + internal + "/" + path + "'.",
                                                 "createDirectory"));
        }
    }
    // A name that cannot exist is treated like one that does not: there is nothing to delete and
    // nothing to report.
    EXPECT_NO_THROW(fileSystem.deleteFile(INTERNAL, tooLong));
}

TEST_F(ListingTest, RecursiveListingCarriesTheFoldersBelowTheTop) {
    typedef std::vector<std::string> Names;
    EXPECT_EQ((Names{"www/img", "www/img/a.png", "www/index.html", "www/lib", "www/lib/deep", "www/lib/deep/more.js",
                     "www/lib/util.js", "www/main.js", "www/main.js.bak", "www/main.js.cdf"}),
              listRecursive("www", ".*$", false, false, true));
    // A folder that fails the pattern is still descended into.
    EXPECT_EQ((Names{"main.js", "more.js", "util.js"}), listRecursive("www", R"(.+\.js)", false, false, false));
    // A folder that fails filesOnly is not.
    EXPECT_EQ((Names{"www/index.html", "www/main.js", "www/main.js.bak", "www/main.js.cdf"}),
              listRecursive("www", "", true, false, true));
    // With only folders asked for, the walk still goes down through them and finds lib/deep.
    EXPECT_EQ((Names{"www/img", "www/lib", "www/lib/deep"}), listRecursive("www", "", false, true, true));
    EXPECT_EQ((Names{}), listRecursive("missing", "", false, false, true));
}

TEST_F(ListingTest, RecursiveListingDoesNotFollowLinksBackIntoItself) {
    // Seen from lib, ".." is www, so this link leads back to a folder the walk is already inside;
    // the next one does the same through an absolute path. Following either would never end.
    fs::create_directory_symlink("..", internal + "/www/lib/up");
    fs::create_directory_symlink(internal + "/www", internal + "/www/img/again");
    fs::create_directory_symlink("../lib", internal + "/www/img/sideways"); // not a loop: listed once through it

    std::vector<std::string> out;
    fileSystem.listContentsOfDirectoryRecursive(out, INTERNAL, "www", ".+\\.js", false, false, true);
    // The files of lib appear twice, directly and through sideways, so a folder is not skipped
    // merely because it was listed before. Nothing appears below up or again, not even when up is
    // reached through sideways.
    EXPECT_EQ((std::vector<std::string>{"www/img/sideways/deep/more.js", "www/img/sideways/util.js",
                                        "www/lib/deep/more.js", "www/lib/util.js", "www/main.js"}),
              sorted(out));
}

// A subclass that overrides exists or loadFile changes the operations built on them.
class CountingFileSystem : public RootedFileSystem {
public:
    // Denies that anything exists, so a listing that asks the object itself comes out empty even
    // for a folder that is on the disk.
    bool exists(StorageType, const std::string&) const override { return false; }
    // Starts with the UTF-8 byte order mark and never touches the disk, so its text can only show
    // up if loadTextFile calls this override.
    SPData loadFile(StorageType, const std::string&) const override { return Data::New("\xEF\xBB\xBFoverridden"); }
};

TEST_F(AbstractFileSystemTest, TextAndListingsGoThroughTheObjectsOwnOperations) {
    // Must be alive during the calls below, since decoding uses the application's string
    // utilities.
    const testsupport::PublishedApplication application;

    writeFile(internal + "/text/utf8.txt", "caf\xC3\xA9");
    // A UTF-16 little-endian mark followed by two bytes for each character. The literal is split
    // because "c" is also a hex digit and would otherwise be read as part of the escape before it.
    writeFile(internal + "/text/utf16.txt", "\xFF\xFE"
                                            "c\0a\0f\0\xE9\0"s);
    // Starts with a value that neither file should produce, so the checks show that the call
    // really set it.
    util::StringEncoding encoding = util::STRING_ENCODING_PROPRIETARY;
    EXPECT_EQ("caf\xC3\xA9", fileSystem.loadTextFile(INTERNAL, "text/utf8.txt", &encoding));
    EXPECT_EQ(util::STRING_ENCODING_UTF8, encoding);
    // The result is UTF-8 whatever the file used: the single unit 0xE9 comes back as the two bytes
    // C3 A9. The detected encoding is reported separately.
    EXPECT_EQ("caf\xC3\xA9", fileSystem.loadTextFile(INTERNAL, "text/utf16.txt", &encoding));
    EXPECT_EQ(util::STRING_ENCODING_UNICODE, encoding);
    // The encoding is optional: a null pointer means the caller does not want to know it.
    EXPECT_EQ("caf\xC3\xA9", fileSystem.loadTextFile(INTERNAL, "text/utf8.txt", nullptr));
    EXPECT_THROW(fileSystem.loadTextFile(INTERNAL, "text/missing.txt", &encoding), IllegalArgumentException);

    CountingFileSystem overriding;
    // A separate object with its own roots. With the same ones, the text folder is within its
    // reach, so the empty listing below can only come from its exists.
    overriding.roots = fileSystem.roots;
    EXPECT_TRUE(overriding.listContentsOfDirectory(INTERNAL, "text", "", false, false, false).empty());
    // No file of this name was written, so the text must come from the override. It is only
    // searched for, which leaves open whether the mark in front is kept.
    EXPECT_NE(std::string::npos, overriding.loadTextFile(INTERNAL, "anything", nullptr).find("overridden"));
}

// Publishes no application. The file itself is there and readable, so the failure can only come
// from the decoding step, which must report it as an exception instead of returning undecoded
// bytes.
TEST_F(AbstractFileSystemTest, TextNeedsTheApplicationsStringUtilities) {
    writeFile(internal + "/a.txt", "a");
    try {
        fileSystem.loadTextFile(INTERNAL, "a.txt", nullptr);
        ADD_FAILURE() << "decoded without string utilities";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                             "There are no application string utilities to decode the text with.",
                                             "loadTextFile"));
    }
}

} // namespace
