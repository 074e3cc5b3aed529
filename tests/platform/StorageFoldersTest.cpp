#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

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
