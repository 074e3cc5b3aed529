#include <gtest/gtest.h>

#include <string>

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

TEST(StorageFoldersTest, DataAndTemporaryFoldersAreNamedAfterThePackageAndMadePrivate) {
    const testsupport::StorageRoots roots;
    const std::string data = StorageFolders::getDataFolder();
    const std::string temporary = StorageFolders::getTemporaryFolder();

    EXPECT_EQ(roots.dataHome + "/pevrixjs/game", data);
    EXPECT_EQ(roots.temporaryHome + "/pevrixjs-game", temporary);
    EXPECT_EQ(fs::owner_all, fs::status(data).permissions());
    EXPECT_EQ(fs::owner_all, fs::status(temporary).permissions());

    StorageFolders::setApplicationPackageFolder(roots.folder.path + "/package/other/");
    EXPECT_EQ(roots.dataHome + "/pevrixjs/other", StorageFolders::getDataFolder());
    EXPECT_EQ(roots.temporaryHome + "/pevrixjs-other", StorageFolders::getTemporaryFolder());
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
        EXPECT_EQ(roots.folder.path + "/home/.local/share/pevrixjs/game", StorageFolders::getDataFolder());
    }
}

TEST(StorageFoldersTest, TemporaryFolderThatIsNotAFolderOfThisUserIsRefused) {
    const testsupport::StorageRoots roots;
    // Somebody else planted a link where the folder would be made.
    fs::create_directories(roots.temporaryHome);
    fs::create_directories(roots.folder.path + "/elsewhere");
    fs::create_directory_symlink(roots.folder.path + "/elsewhere", roots.temporaryHome + "/pevrixjs-game");
    EXPECT_EQ("", StorageFolders::getTemporaryFolder());

    const testsupport::ScopedEnvironmentVariable relative("TMPDIR", "relative/tmp");
    StorageFolders::setApplicationPackageFolder(roots.folder.path + "/package/storage-folders-test-" +
                                                fs::unique_path("%%%%%%%%").string());
    const std::string temporary = StorageFolders::getTemporaryFolder();
    EXPECT_EQ(0u, temporary.find("/tmp/pevrixjs-storage-folders-test-")) << temporary;
    fs::remove(temporary);
}

} // namespace
