#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "platform/FolderLock.h"
#include "platform/StorageFolders.h"
#include "support/StorageRoots.h"

using platform::StorageFolders;
namespace fs = boost::filesystem;

namespace {

TEST(StorageFoldersTest, PackageFolderIsAbsoluteWithoutATrailingSeparator) {
    const testsupport::StorageRoots roots;
    EXPECT_EQ(roots.packageFolder, StorageFolders::getApplicationPackageFolder());

    StorageFolders::setApplicationPackageFolder(roots.packageFolder + "//");
    EXPECT_EQ(roots.packageFolder, StorageFolders::getApplicationPackageFolder());
    StorageFolders::setApplicationPackageFolder(roots.packageFolder + "/../game/.");
    EXPECT_EQ(roots.packageFolder, StorageFolders::getApplicationPackageFolder());

    // Relative to the working directory, which is also the folder when none is set.
    const std::string workingDirectory = fs::current_path().string();
    StorageFolders::setApplicationPackageFolder("some/game/");
    EXPECT_EQ(workingDirectory + "/some/game", StorageFolders::getApplicationPackageFolder());
    StorageFolders::setApplicationPackageFolder("");
    EXPECT_EQ(workingDirectory, StorageFolders::getApplicationPackageFolder());
}

TEST(StorageFoldersTest, DataAndTemporaryFoldersAreNamedAfterThePackageAndItsIdentityAndMadePrivate) {
    const testsupport::StorageRoots roots;
    const std::string data = StorageFolders::getDataFolder();
    const std::string temporary = StorageFolders::getTemporaryFolder();

    const std::string name = StorageFolders::getStorageName();
    EXPECT_TRUE(std::regex_match(name, std::regex("game-[0-9a-f]{16}"))) << name;
    EXPECT_EQ(roots.dataHome + "/pevrixjs/" + name, data);
    EXPECT_EQ(roots.temporaryHome + "/pevrixjs-" + name, temporary);
    EXPECT_EQ(fs::owner_all, fs::status(data).permissions());
    EXPECT_EQ(fs::owner_all, fs::status(temporary).permissions());

    // Another package of the same name, elsewhere, has folders of its own.
    const std::string other = roots.folder.path + "/elsewhere/game";
    fs::create_directories(other);
    StorageFolders::setApplicationPackageFolder(other + "/");
    const std::string otherName = StorageFolders::getStorageName();
    EXPECT_EQ(0u, otherName.find("game-")) << otherName;
    EXPECT_NE(name, otherName);
    EXPECT_NE(data, StorageFolders::getDataFolder());
    EXPECT_NE(temporary, StorageFolders::getTemporaryFolder());

    // The same folder keeps its identity by whatever path it is given (its name is the path's).
    fs::create_directory_symlink(roots.packageFolder, roots.folder.path + "/link");
    StorageFolders::setApplicationPackageFolder(roots.folder.path + "/link");
    EXPECT_EQ("link" + name.substr(4), StorageFolders::getStorageName());
}

TEST(StorageFoldersTest, APackagesIdentityFileNamesItsFoldersWhereverItLies) {
    const testsupport::StorageRoots roots;
    const std::string identity = "0123456789abcdef0123456789abcdef";
    std::vector<std::string> notices;
    const auto hear = [&notices](StorageFolders::NoticeLevel level, const std::string& text) {
        notices.push_back((level == StorageFolders::NOTICE_WARNING ? "WARNING " : "INFO ") + text);
    };
    for (const std::string& place : {roots.packageFolder, roots.folder.path + "/moved/game"}) {
        fs::create_directories(place);
        std::ofstream(place + "/pevrixjs-package-id") << identity << "\n";
        StorageFolders::setApplicationPackageFolder(place, hear);
        EXPECT_EQ("game-0123456789abcdef", StorageFolders::getStorageName()) << place;
        EXPECT_EQ(roots.dataHome + "/pevrixjs/game-0123456789abcdef", StorageFolders::getDataFolder());
    }
    EXPECT_EQ(std::vector<std::string>(), notices);

    // A faulty identity file is told once, and the package's place names its folders.
    const std::string faulty = roots.folder.path + "/faulty/game";
    fs::create_directories(faulty);
    const std::string cases[] = {"", identity, identity + "\n\n", "0123456789ABCDEF0123456789ABCDEF\n",
                                 "0123456789abcdef\n", identity + std::string(1 << 20, '0') + "\n"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        std::ofstream(faulty + "/pevrixjs-package-id", std::ios::trunc) << text;
        notices.clear();
        StorageFolders::setApplicationPackageFolder(faulty, hear);
        const std::string name = StorageFolders::getStorageName();
        EXPECT_NE("game-0123456789abcdef", name);
        EXPECT_EQ(StorageFolders::storageNameOf(faulty), name);
        StorageFolders::getDataFolder();
        ASSERT_EQ(1u, notices.size());
        EXPECT_EQ(0u, notices[0].find("WARNING The package's identity file " + faulty + "/pevrixjs-package-id holds "
                                      "no identity"))
            << notices[0];
    }
    // Nor is a pipe in the file's place read (which would wait for a writer for ever).
    fs::remove(faulty + "/pevrixjs-package-id");
    ASSERT_EQ(0, mkfifo((faulty + "/pevrixjs-package-id").c_str(), 0600));
    notices.clear();
    StorageFolders::setApplicationPackageFolder(faulty, hear);
    EXPECT_EQ(1u, notices.size());
    EXPECT_EQ(StorageFolders::storageNameOf(faulty), StorageFolders::getStorageName());
}

// Data folders were named after the package's name alone: the first package of that name to ask takes the folder
// over, with its saves; another package of the name starts afresh.
TEST(StorageFoldersTest, ADataFolderOfTheNameAloneIsTakenOverByTheFirstPackageOfThatName) {
    const testsupport::StorageRoots roots;
    const std::string old = roots.dataHome + "/pevrixjs/game";
    fs::create_directories(old);
    std::ofstream(old + "/save.dat") << "an old save";
    std::vector<std::string> notices;
    StorageFolders::setApplicationPackageFolder(
        roots.packageFolder, [&notices](StorageFolders::NoticeLevel level, const std::string& text) {
            notices.push_back((level == StorageFolders::NOTICE_WARNING ? "WARNING " : "INFO ") + text);
        });

    const std::string data = StorageFolders::getDataFolder();
    EXPECT_EQ(roots.dataStorage(), data);
    std::ifstream saved(data + "/save.dat");
    std::string save;
    std::getline(saved, save);
    EXPECT_EQ("an old save", save);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(std::vector<std::string>{"INFO Took over the data folder " + old + " of a package of the same name: it "
                                       "is now " + data + "."},
              notices);

    // Taken once: another package of the name starts afresh, and a package with a data folder takes no other.
    const std::string other = roots.folder.path + "/elsewhere/game";
    fs::create_directories(other);
    StorageFolders::setApplicationPackageFolder(other);
    EXPECT_FALSE(fs::exists(StorageFolders::getDataFolder() + "/save.dat"));
    fs::create_directories(old);
    StorageFolders::setApplicationPackageFolder(roots.packageFolder);
    EXPECT_EQ(data, StorageFolders::getDataFolder());
    EXPECT_TRUE(fs::exists(data + "/save.dat"));
    EXPECT_TRUE(fs::is_directory(old));
}

// Makes a package of identity (none when empty) in place and sets it as the application's; notices go to heard.
void setPackage(const std::string& place, const std::string& identity, std::vector<std::string>& heard) {
    fs::create_directories(place);
    if (!identity.empty()) {
        std::ofstream(place + "/pevrixjs-package-id", std::ios::trunc) << identity << "\n";
    }
    StorageFolders::setApplicationPackageFolder(
        place, [&heard](StorageFolders::NoticeLevel level, const std::string& text) {
            heard.push_back((level == StorageFolders::NOTICE_WARNING ? "WARNING " : "INFO ") + text);
        });
}

std::string firstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The identity finds a package's data folder whatever the package's name: renamed, it takes over the folder its
// earlier name had, with the saves; of several earlier ones, the one changed last; one that a running copy holds is
// not moved from under it.
TEST(StorageFoldersTest, ARenamedPackageTakesOverTheDataFolderOfItsEarlierName) {
    const testsupport::StorageRoots roots;
    const std::string identity = "0123456789abcdef0123456789abcdef";
    const std::string pevrixjs = roots.dataHome + "/pevrixjs/";
    std::vector<std::string> heard;
    setPackage(roots.folder.path + "/one", identity, heard);
    const std::string first = StorageFolders::getDataFolder();
    EXPECT_EQ(pevrixjs + "one-0123456789abcdef", first);
    std::ofstream(first + "/save.dat") << "one's save";

    fs::rename(roots.folder.path + "/one", roots.folder.path + "/one-renamed");
    setPackage(roots.folder.path + "/one-renamed", identity, heard);
    const std::string renamed = StorageFolders::getDataFolder();
    EXPECT_EQ(pevrixjs + "one-renamed-0123456789abcdef", renamed);
    EXPECT_EQ("one's save", firstLine(renamed + "/save.dat"));
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(std::vector<std::string>{"INFO Took over the data folder " + first +
                                       " of this package under an earlier name: it is now " + renamed + "."},
              heard);

    // Of two earlier folders, the one changed last; the other stays as it was.
    fs::create_directories(pevrixjs + "older-0123456789abcdef");
    std::ofstream(pevrixjs + "older-0123456789abcdef/.pevrixjs-package-id") << identity << "\n";
    fs::last_write_time(pevrixjs + "older-0123456789abcdef", std::time(nullptr) - 3600);
    setPackage(roots.folder.path + "/three", identity, heard);
    EXPECT_EQ(pevrixjs + "three-0123456789abcdef", StorageFolders::getDataFolder());
    EXPECT_EQ("one's save", firstLine(pevrixjs + "three-0123456789abcdef/save.dat"));
    EXPECT_TRUE(fs::is_directory(pevrixjs + "older-0123456789abcdef"));

    // A copy that runs holds its folder: another name of the package finds it held, and it stays where it is.
    platform::FolderLock running;
    std::string error;
    ASSERT_EQ(platform::FolderLock::LOCKED, running.lock(pevrixjs + "three-0123456789abcdef", error)) << error;
    fs::remove_all(pevrixjs + "older-0123456789abcdef");
    setPackage(roots.folder.path + "/four", identity, heard);
    EXPECT_EQ(pevrixjs + "three-0123456789abcdef", StorageFolders::getDataFolder());
    EXPECT_FALSE(fs::exists(pevrixjs + "four-0123456789abcdef"));
    platform::FolderLock second;
    EXPECT_EQ(platform::FolderLock::HELD_ELSEWHERE, second.lock(StorageFolders::getDataFolder(), error));
}

// A package whose folder is named after another game's data folder is another package: it neither takes that
// folder over as one of the old naming nor reads it, and the other game keeps its saves.
TEST(StorageFoldersTest, APackageNamedAfterAnothersDataFolderTakesNothingOfIt) {
    const testsupport::StorageRoots roots;
    const std::string pevrixjs = roots.dataHome + "/pevrixjs/";
    std::vector<std::string> heard;
    setPackage(roots.folder.path + "/a/mygame", "cd2fe31f09aeeab8cd2fe31f09aeeab8", heard);
    const std::string mygame = StorageFolders::getDataFolder();
    ASSERT_EQ(pevrixjs + "mygame-cd2fe31f09aeeab8", mygame);
    std::ofstream(mygame + "/save.dat") << "mygame's save";
    // The place's digest names the folders of a package without an identity: that naming is taken neither.
    fs::create_directories(roots.folder.path + "/b/placed");
    StorageFolders::setApplicationPackageFolder(roots.folder.path + "/b/placed");
    const std::string placed = StorageFolders::getDataFolder();
    std::ofstream(placed + "/save.dat") << "placed's save";

    const struct {
        const char* what;
        std::string folder;
        std::string identity; // empty: none
        std::string taken;
    } cases[] = {
        {"another identity", roots.folder.path + "/c/mygame-cd2fe31f09aeeab8", "00000000000000000000000000000000",
         mygame},
        {"no identity", roots.folder.path + "/d/mygame-cd2fe31f09aeeab8", "", mygame},
        {"named after a folder of a place", roots.folder.path + "/e/" + fs::path(placed).filename().string(), "",
         placed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        setPackage(c.folder, c.identity, heard);
        const std::string own = StorageFolders::getDataFolder();
        EXPECT_NE(c.taken, own);
        EXPECT_FALSE(fs::exists(own + "/save.dat"));
        EXPECT_TRUE(fs::exists(c.taken + "/save.dat"));
        EXPECT_EQ(std::vector<std::string>(), heard);
    }
    setPackage(roots.folder.path + "/a/mygame", "cd2fe31f09aeeab8cd2fe31f09aeeab8", heard);
    EXPECT_EQ(mygame, StorageFolders::getDataFolder());
    EXPECT_EQ("mygame's save", firstLine(mygame + "/save.dat"));
}

// Only a folder that the package's identity made (its mark says so) is taken over by identity. The digits of a
// name prove nothing: a package without an identity names its folder after its place, and anybody may copy those
// digits into an identity file; a folder made before folders were marked cannot be told from such a one. Neither is
// moved: it keeps its saves for the package whose present name it bears, which marks it when it starts again, and
// the package that finds it unmarked under an earlier name of its digits is told where it lies.
TEST(StorageFoldersTest, OnlyAFolderThatTheIdentityMadeIsTakenOverByIdentity) {
    const testsupport::StorageRoots roots;
    const std::string pevrixjs = roots.dataHome + "/pevrixjs/";
    const std::string sameIdentity = "1111111111111111aaaaaaaaaaaaaaaa";
    const std::string otherIdentity = "2222222222222222aaaaaaaaaaaaaaaa";
    std::vector<std::string> heard;
    const struct {
        const char* what;
        std::string earlier;  // the package that made the earlier folder
        std::string identity; // its identity; empty: none
        bool markRemoved;     // its folder as made before folders were marked
        std::string later;    // the identity of the package that finds it, of the same first digits; empty: those
                              // digits and others
        bool told;
    } cases[] = {
        {"named after a place", roots.folder.path + "/placed/first", "", false, "", false},
        {"named after a place before folders were marked", roots.folder.path + "/placed-unmarked/first", "", true, "",
         true},
        {"made before folders were marked", roots.folder.path + "/unmarked/first", sameIdentity, true, sameIdentity,
         true},
        {"marked by another identity", roots.folder.path + "/other/first", otherIdentity, false,
         "2222222222222222bbbbbbbbbbbbbbbb", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setPackage(c.earlier, c.identity, heard);
        const std::string first = StorageFolders::getDataFolder();
        const std::string digits = first.substr(first.size() - 16);
        const std::string mark = firstLine(first + "/.pevrixjs-package-id");
        EXPECT_EQ(0u, mark.find(c.identity.empty() ? "place " + digits : c.identity)) << mark;
        if (c.markRemoved) {
            fs::remove(first + "/.pevrixjs-package-id");
        }
        std::ofstream(first + "/save.dat") << "first's save";

        heard.clear();
        setPackage(roots.folder.path + "/later/" + digits + "/second",
                   c.later.empty() ? digits + "0123456789abcdef" : c.later, heard);
        const std::string second = StorageFolders::getDataFolder();
        EXPECT_EQ(pevrixjs + "second-" + digits, second);
        EXPECT_FALSE(fs::exists(second + "/save.dat"));
        EXPECT_EQ("first's save", firstLine(first + "/save.dat"));
        const std::vector<std::string> told{"INFO The data folder " + first +
                                            " bears this package's digits, but nothing shows that this package made "
                                            "it (it may be another game's, named after where that game lies): it is "
                                            "not taken over. Should it hold this game's saves, move them into " +
                                            second + " while the game is not running."};
        EXPECT_EQ(c.told ? told : std::vector<std::string>(), heard);

        // The earlier package keeps its folder, and marks it if it had no mark.
        StorageFolders::setApplicationPackageFolder(c.earlier);
        EXPECT_EQ(first, StorageFolders::getDataFolder());
        EXPECT_EQ("first's save", firstLine(first + "/save.dat"));
        EXPECT_EQ(mark, firstLine(first + "/.pevrixjs-package-id"));
    }
}

// A package of another's name whose identity begins with the digits of the other's place or identity finds the
// other's folder under its own present name. The other's mark keeps it out: it neither reads nor writes those saves
// and keeps its own in a folder named after all its digits, which no other package's name bears (nor is that folder
// taken as one of the old naming). An unmarked folder cannot be told: the package whose name it bears takes it as
// its own when it starts, and marks it, which protects it from then on.
TEST(StorageFoldersTest, APackageOfAnothersNameAndDigitsKeepsOutOfItsMarkedFolder) {
    const testsupport::StorageRoots roots;
    const std::string pevrixjs = roots.dataHome + "/pevrixjs/";
    std::vector<std::string> heard;
    const std::string fromPlace = "a package without an identity that lies elsewhere made it";
    const std::string fromIdentity = "a package of another identity made it";
    const struct {
        const char* what;
        const char* first;     // under the test's folder: the package that starts first, named "game"
        std::string identity;  // its identity; empty: none; "*": the digits of the second's place, and others
        bool unmarked;         // its folder as made before folders were marked, then started again
        const char* second;    // the package of the same name that finds its folder
        std::string identity2; // the second's identity; empty: none; "*": the first's digits and others
        std::string maker;     // what the second is told of the first's folder
    } cases[] = {
        {"a place's digits in an identity", "a/game", "", false, "a2/game", "*", fromPlace},
        {"a place's digits in an identity, the folder made before marks", "b/game", "", true, "b2/game", "*",
         fromPlace},
        {"an identity's digits in another", "c/game", "1111111111111111aaaaaaaaaaaaaaaa", false, "c2/game",
         "1111111111111111bbbbbbbbbbbbbbbb", fromIdentity},
        {"an identity of a place's digits, started first", "d/game", "*", false, "d2/game", "", fromIdentity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string firstPlace = roots.folder.path + "/" + c.first;
        const std::string secondPlace = roots.folder.path + "/" + c.second;
        fs::create_directories(secondPlace);
        const std::string secondName = StorageFolders::storageNameOf(secondPlace);
        setPackage(firstPlace, c.identity == "*" ? secondName.substr(5) + "0123456789abcdef" : c.identity, heard);
        const std::string first = StorageFolders::getDataFolder();
        std::ofstream(first + "/save.dat") << "first's save";
        if (c.unmarked) {
            fs::remove(first + "/.pevrixjs-package-id");
            StorageFolders::setApplicationPackageFolder(firstPlace);
            EXPECT_EQ(first, StorageFolders::getDataFolder());
        }
        const std::string mark = firstLine(first + "/.pevrixjs-package-id");
        EXPECT_NE("", mark);

        heard.clear();
        const std::string digits = first.substr(first.size() - 16);
        setPackage(secondPlace, c.identity2 == "*" ? digits + "0123456789abcdef" : c.identity2, heard);
        const std::string second = StorageFolders::getDataFolder();
        EXPECT_TRUE(std::regex_match(second, std::regex(pevrixjs + "game-" + digits + "[0-9a-f]{16}([0-9a-f]{8})?")))
            << second;
        EXPECT_FALSE(fs::exists(second + "/save.dat"));
        std::ofstream(second + "/save.dat") << "second's save";
        EXPECT_EQ(second, StorageFolders::getDataFolder());
        EXPECT_EQ(
            std::vector<std::string>{
                "WARNING The data folder " + first + " bears this package's name and digits, but " + c.maker +
                ": this game neither reads nor writes the saves in it, and keeps its own in " + second + "."},
            heard);

        // Each keeps its own saves; the first's folder keeps its mark.
        StorageFolders::setApplicationPackageFolder(firstPlace);
        EXPECT_EQ(first, StorageFolders::getDataFolder());
        EXPECT_EQ("first's save", firstLine(first + "/save.dat"));
        EXPECT_EQ(mark, firstLine(first + "/.pevrixjs-package-id"));
        StorageFolders::setApplicationPackageFolder(secondPlace);
        EXPECT_EQ(second, StorageFolders::getDataFolder());
        EXPECT_EQ("second's save", firstLine(second + "/save.dat"));

        // A package named after the folder of all the digits takes nothing of it.
        const std::string named = roots.folder.path + "/" + c.second + "-named/" + fs::path(second).filename().string();
        fs::create_directories(named);
        StorageFolders::setApplicationPackageFolder(named);
        EXPECT_NE(second, StorageFolders::getDataFolder());
        EXPECT_EQ("second's save", firstLine(second + "/save.dat"));
    }

    // Another's mark in the folder of all the digits too (no package names a folder so): there is no data folder.
    heard.clear();
    setPackage(roots.folder.path + "/c2/game", "1111111111111111bbbbbbbbbbbbbbbb", heard);
    std::ofstream(pevrixjs + "game-1111111111111111bbbbbbbbbbbbbbbb/.pevrixjs-package-id", std::ios::trunc)
        << "1111111111111111cccccccccccccccc\n";
    EXPECT_EQ("", StorageFolders::getDataFolder());
    EXPECT_EQ(2u, heard.size());
}

// A folder's name holds at most 255 bytes: a package's name is cut, between two of its characters, so that each of
// its folders' names fits, and a name that fits keeps its folders as they were named.
TEST(StorageFoldersTest, ALongPackageNameIsCutSoThatEachFolderNameFits) {
    const testsupport::StorageRoots roots;
    const std::string euro = "\xe2\x82\xac"; // three bytes
    const struct {
        std::string name;
        std::string dataName;      // the name part of the data folder
        std::string temporaryName; // the name part of the temporary folder
    } cases[] = {
        {std::string(229, 'a'), std::string(229, 'a'), std::string(229, 'a')},
        {std::string(238, 'b'), std::string(238, 'b'), std::string(229, 'b')},
        {std::string(250, 'c'), std::string(238, 'c'), std::string(229, 'c')},
        {std::string(255, 'd'), std::string(238, 'd'), std::string(229, 'd')},
        // 84 characters, 252 bytes: 79 (237 bytes) fit the data folder's name, 76 (228 bytes) the temporary one's.
        {[&euro]() {
             std::string s;
             for (int i = 0; i < 84; ++i)
                 s += euro;
             return s;
         }(),
         [&euro]() {
             std::string s;
             for (int i = 0; i < 79; ++i)
                 s += euro;
             return s;
         }(),
         [&euro]() {
             std::string s;
             for (int i = 0; i < 76; ++i)
                 s += euro;
             return s;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.name.size()) + " bytes");
        const std::string package = roots.folder.path + "/long/" + c.name;
        fs::create_directories(package);
        StorageFolders::setApplicationPackageFolder(package);
        const std::string digits =
            StorageFolders::getStorageName().substr(StorageFolders::getStorageName().size() - 16);
        const std::string data = StorageFolders::getDataFolder();
        const std::string temporary = StorageFolders::getTemporaryFolder();
        EXPECT_EQ(roots.dataHome + "/pevrixjs/" + c.dataName + "-" + digits, data);
        EXPECT_EQ(roots.temporaryHome + "/pevrixjs-" + c.temporaryName + "-" + digits, temporary);
        EXPECT_TRUE(fs::is_directory(data));
        EXPECT_TRUE(fs::is_directory(temporary));
        EXPECT_EQ(testsupport::temporaryStorageOf(roots.temporaryHome, package), temporary);
    }
}

TEST(StorageFoldersTest, ApplicationNameIsThePackageFoldersName) {
    const testsupport::StorageRoots roots;
    EXPECT_EQ("game", StorageFolders::getApplicationName());
    StorageFolders::setApplicationPackageFolder("/");
    EXPECT_EQ("application", StorageFolders::getApplicationName());
}

TEST(StorageFoldersTest, DataHomeFallsBackToTheHomeFolder) {
    const testsupport::StorageRoots roots;
    const testsupport::ScopedEnvironmentVariable home("HOME", (roots.folder.path + "/home/").c_str());
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        const testsupport::ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", value);
        EXPECT_EQ(roots.folder.path + "/home/.local/share/pevrixjs/" + StorageFolders::getStorageName(),
                  StorageFolders::getDataFolder());
    }
}

TEST(StorageFoldersTest, TemporaryFolderThatIsNotAFolderOfThisUserIsRefused) {
    const testsupport::StorageRoots roots;
    // Somebody else planted a link where the folder would be made.
    fs::create_directories(roots.temporaryHome);
    fs::create_directories(roots.folder.path + "/elsewhere");
    fs::create_directory_symlink(roots.folder.path + "/elsewhere", roots.temporaryStorage());
    EXPECT_EQ("", StorageFolders::getTemporaryFolder());

    const testsupport::ScopedEnvironmentVariable relative("TMPDIR", "relative/tmp");
    StorageFolders::setApplicationPackageFolder(roots.folder.path + "/package/storage-folders-test-" +
                                                fs::unique_path("%%%%%%%%").string());
    const std::string temporary = StorageFolders::getTemporaryFolder();
    EXPECT_EQ(0u, temporary.find("/tmp/pevrixjs-storage-folders-test-")) << temporary;
    fs::remove(temporary);
}

} // namespace
