#include "com/tessarine/core/io/StorageConfinement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "support/RootedFileSystem.h"
#include "support/StorageRoots.h"

using com::tessarine::core::IllegalArgumentException;
using com::tessarine::core::IllegalStateException;
using com::tessarine::core::io::FileSystem;
using com::tessarine::core::io::StorageConfinement;
namespace fs = boost::filesystem;

namespace {

// The outcome of locating path: "<kind> <path inside it>", or "refused" when the message of the refusal holds why.
std::string located(const StorageConfinement& confinement, const std::string& path, const std::string& why) {
    try {
        const StorageConfinement::Location location = confinement.locate(path);
        return std::to_string(location.storage) + " " + location.path;
    } catch (const IllegalArgumentException& refusal) {
        return std::string(refusal.what()).find(why) != std::string::npos ? "refused" : refusal.what();
    }
}

} // namespace

// A path belongs to the root it begins with, element by element, and stays inside it both as written and with its
// links resolved; a path that does not exist is left for the read to fail.
TEST(StorageConfinementTest, APathLiesInTheRootItBeginsWithAndStaysInsideItThroughItsLinks) {
    const testsupport::TemporaryFolder folder;
    const std::string package = folder.path + "/package";
    const std::string temporary = folder.path + "/tmp/pevrixjs-package";
    testsupport::RootedFileSystem files;
    files.roots = {{FileSystem::APP_STORAGE, package}, {FileSystem::TEMPORARY_STORAGE, temporary + "/"}};
    fs::create_directories(package + "/game");
    fs::create_directories(temporary);
    fs::create_directories(folder.path + "/package-other");
    std::ofstream(package + "/game/a.txt") << "a";
    std::ofstream(folder.path + "/secret.txt") << "secret";
    fs::create_symlink(folder.path + "/secret.txt", package + "/game/out.txt");
    fs::create_directory_symlink(folder.path, package + "/game/up");
    fs::create_symlink("a.txt", package + "/game/near.txt");
    const StorageConfinement confinement(files);

    const struct {
        std::string path;
        const char* outcome;
        const char* why; // what a refusal's message says
    } cases[] = {
        {package + "/game/a.txt", "0 game/a.txt", ""},
        {package + "//game/a.txt", "0 game/a.txt", ""},
        {package + "/game/missing.txt", "0 game/missing.txt", ""},
        {package + "/game/near.txt", "0 game/near.txt", ""},
        {temporary + "/shot.png", "3 shot.png", ""},
        {folder.path + "/package-other/a.txt", "refused", "lies outside the application's storage roots."},
        {folder.path + "/secret.txt", "refused", "lies outside the application's storage roots."},
        {package + "/game/../../secret.txt", "refused", "The path 'game/../../secret.txt' leads out of its storage"},
        {package + "/game/out.txt", "refused", "The path 'game/out.txt' leads out of its storage root through a link."},
        {package + "/game/up/secret.txt", "refused", "through a link."},
        // Out through a link and back in: the file read is the package's own.
        {package + "/game/up/package/game/a.txt", "0 game/up/package/game/a.txt", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.outcome, located(confinement, c.path, c.why)) << c.path;
    }
}

// A file is looked up beneath its root, and only what lies there is opened: no spelling and no folder that cannot be
// listed leads out, a link out to a file, a pipe or a device is refused without anything outside being opened, and
// what is read is what was opened, whatever a link becomes afterwards. A pipe or a folder is no file to read, and its
// open never waits. The root itself may be reached through a link of its own path, and so may a link back into it.
TEST(StorageConfinementTest, AFileOpensOnlyWhereItReallyLiesInsideItsRoot) {
    const testsupport::TemporaryFolder folder;
    const std::string package = folder.path + "/package";
    const std::string outside = folder.path + "/outside";
    testsupport::RootedFileSystem files;
    files.roots = {{FileSystem::APP_STORAGE, package}};
    testsupport::RootedFileSystem linkedFiles;
    linkedFiles.roots = {{FileSystem::APP_STORAGE, folder.path + "/linked/package"}};
    fs::create_directory_symlink(folder.path, folder.path + "/linked");
    fs::create_directories(outside);
    fs::create_directories(package + "/game");
    std::ofstream(outside + "/file.txt") << "outside";
    ASSERT_EQ(0, mkfifo((outside + "/pipe").c_str(), 0600));
    fs::create_symlink("/dev/zero", package + "/game/zero");
    fs::create_symlink(outside + "/pipe", package + "/game/outside-pipe");
    fs::create_symlink(outside + "/file.txt", package + "/game/outside-file");
    fs::create_symlink("../../outside/file.txt", package + "/game/outside-relative");
    fs::create_symlink(package + "/game/a.txt", package + "/game/inside-absolute");
    fs::create_symlink("../../package/game/a.txt", package + "/game/out-and-back");
    fs::create_symlink("loop", package + "/game/loop");
    // Absolute links that spell the package's path through a link of the machine's, as a linked home folder does.
    fs::create_symlink(folder.path + "/linked/package/game/a.txt", package + "/game/through-alias");
    fs::create_symlink(folder.path + "/linked/outside/file.txt", package + "/game/out-through-alias");
    std::string deep = "game";
    for (int depth = 0; depth < 130; ++depth) {
        deep += "/d";
    }
    fs::create_directories(package + "/" + deep);
    std::ofstream(package + "/" + deep + "/a.txt") << "a";
    // Whatever is opened in the outside folder, even unread, is told here.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_LE(0, watch);
    ASSERT_LE(0, inotify_add_watch(watch, outside.c_str(), IN_OPEN | IN_ACCESS));
    fs::create_directories(package + "/game/d0");
    fs::create_directories(package + "/game/unlisted/d");
    std::ofstream(package + "/game/a.txt") << "a";
    std::ofstream(folder.path + "/secret.txt") << "secret";
    fs::create_symlink(folder.path + "/secret.txt", package + "/game/d0/out");
    fs::create_symlink("../a.txt", package + "/game/d0/near");
    fs::create_directory_symlink(folder.path, package + "/game/unlisted/d/lk");
    fs::create_directory_symlink(folder.path, package + "/game/up");
    fs::permissions(package + "/game/unlisted", fs::perms(0311));
    ASSERT_EQ(0, system(("mkfifo '" + package + "/game/pipe'").c_str()));
    const StorageConfinement confinement(files);

    const struct {
        std::string path;
        const char* outcome; // the bytes read, "refused" or "unreadable"
    } cases[] = {
        {"game/a.txt", "a"},
        {"game//a.txt", "a"},
        {"game/d0/near", "a"},
        {"game/up/package/game/a.txt", "a"},
        {"game/d0/out", "refused"},
        {"game/d0//out", "refused"},
        {"game/d0///out", "refused"},
        {"game/unlisted/d/lk/secret.txt", "refused"},
        {"game/up/secret.txt", "refused"},
        {"game/../../secret.txt", "refused"},
        {"game/zero", "refused"},
        {"game/outside-pipe", "refused"},
        {"game/outside-file", "refused"},
        {"game/outside-relative", "refused"},
        {"game/inside-absolute", "a"},
        {"game/out-and-back", "a"},
        {"game/through-alias", "a"},
        {"game/out-through-alias", "refused"},
        {"game/missing.txt", "unreadable"},
        {"game/d0", "unreadable"},
        {"game/pipe", "unreadable"},
        {"game/loop", "unreadable"},
        // Deeper than any game goes: the walk holds a descriptor for each folder on the way.
        {deep + "/a.txt", "unreadable"},
    };
    const StorageConfinement linkedConfinement(linkedFiles);
    for (const auto& c : cases) {
        for (const std::string way : {"open", "openLocated", "open beneath a linked root"}) {
            std::string outcome;
            try {
                platform::OpenedFile file = way == "open" ? confinement.open(FileSystem::APP_STORAGE, c.path)
                                            : way == "openLocated"
                                                ? confinement.openLocated(package + "/" + c.path)
                                                : linkedConfinement.open(FileSystem::APP_STORAGE, c.path);
                std::string error;
                EXPECT_TRUE(file.readRest(outcome, error)) << error;
            } catch (const IllegalArgumentException&) {
                outcome = "refused";
            } catch (const IllegalStateException&) {
                outcome = "unreadable";
            }
            EXPECT_EQ(c.outcome, outcome) << way << " " << c.path;
        }
    }
    fs::permissions(package + "/game/unlisted", fs::perms(0755));
    char events[4096];
    EXPECT_GT(0, read(watch, events, sizeof events)) << "a file outside the root was opened";
    close(watch);

    // A link swapped after the open changes nothing of what is read.
    fs::create_symlink("a.txt", package + "/game/swapped");
    platform::OpenedFile opened = confinement.open(FileSystem::APP_STORAGE, "game/swapped");
    fs::remove(package + "/game/swapped");
    fs::create_symlink(folder.path + "/secret.txt", package + "/game/swapped");
    std::string bytes;
    std::string error;
    EXPECT_TRUE(opened.readRest(bytes, error));
    EXPECT_EQ("a", bytes);
    EXPECT_THROW(confinement.open(FileSystem::APP_STORAGE, "game/swapped"), IllegalArgumentException);
}

TEST(StorageConfinementTest, AFileURLNamesItsDecodedPathOnThisMachineOnly) {
    const struct {
        const char* url;
        const char* path; // null: refused
    } cases[] = {
        {"file:///games/a%20b.txt", "/games/a b.txt"},    {"file:///games/a.txt?v=1#top", "/games/a.txt"},
        {"file://localhost/games/a.txt", "/games/a.txt"}, {"FILE://LocalHost/games/%2e%2e/a.txt", "/games/../a.txt"},
        {"file://server/games/a.txt", nullptr},           {"file://localhost", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(StorageConfinement::isFileURL(c.url)) << c.url;
        if (c.path != nullptr) {
            EXPECT_EQ(c.path, StorageConfinement::pathOfFileURL(c.url));
        } else {
            EXPECT_THROW(StorageConfinement::pathOfFileURL(c.url), IllegalArgumentException) << c.url;
        }
    }
    EXPECT_FALSE(StorageConfinement::isFileURL("http://server/a.txt"));
    EXPECT_FALSE(StorageConfinement::isFileURL("file:/a.txt"));
}
