/*
 * Exercises the iOS file system through its interface against real folders below temporary roots.
 * The tests settle which folder stands behind each storage type, that the package can be read but
 * not changed, and that relative paths cannot climb out of their root. Where a call must leave
 * something alone, the disk itself is looked at, with boost or a plain stream, so a wrong answer
 * of the file system cannot hide a change.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "support/StorageRoots.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::io;
namespace fs = boost::filesystem;

namespace {

// The application creates its file system by class name; so do the tests. Every root lies in a temporary folder.
class IOSFileSystemTest : public ::testing::Test {
protected:
    // Declared before the file system, so the roots stand before the instance is created and go
    // only after the fixture has released it.
    testsupport::StorageRoots roots;
    SPFileSystem fileSystem = Class::newTypedInstance<FileSystem>("ios::com::tessarine::core::io::IOSFileSystem");
};

TEST_F(IOSFileSystemTest, IsCreatedByItsRegisteredName) {
    // Asserted and not merely expected, because the lines below dereference the pointer.
    ASSERT_TRUE(fileSystem);
    EXPECT_EQ("ios::com::tessarine::core::io::IOSFileSystem", fileSystem->getClass()->getName());
    EXPECT_TRUE(fileSystem->isAvailable());
    EXPECT_TRUE(Class::forName("com::tessarine::core::io::AbstractFileSystem")->instanceof
                (std::dynamic_pointer_cast<Object>(fileSystem)));
    // The interface and its shared base are known by name but never created by it.
    EXPECT_THROW(Class::forName("com::tessarine::core::io::AbstractFileSystem")->newInstance(), IllegalStateException);
    EXPECT_THROW(Class::forName("com::tessarine::core::io::FileSystem")->newInstance(), IllegalStateException);
}

TEST_F(IOSFileSystemTest, StorageRootsAreThePlatformsFolders) {
    const std::string data = roots.dataStorage();
    const std::string temporary = roots.temporaryStorage();
    EXPECT_EQ(roots.packageFolder, fileSystem->getStoragePath(FileSystem::APP_STORAGE));
    EXPECT_EQ(data, fileSystem->getStoragePath(FileSystem::INTERNAL_STORAGE));
    EXPECT_EQ(data, fileSystem->getStoragePath(FileSystem::EXTERNAL_STORAGE));
    EXPECT_EQ(temporary, fileSystem->getStoragePath(FileSystem::TEMPORARY_STORAGE));
    // Both folders exist once their paths have been handed out, so a caller can write there
    // without creating the root.
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_TRUE(fs::is_directory(temporary));

    // A number with no folder behind it gives an empty path and no exception, so a caller has to
    // check for the empty text.
    for (const int storage : {4, 99, -1}) {
        EXPECT_EQ("", fileSystem->getStoragePath(static_cast<FileSystem::StorageType>(storage))) << storage;
    }
}

TEST_F(IOSFileSystemTest, InternalAndExternalStorageAreOneFolder) {
    // Saving creates the missing parents a and b. The same relative path is then found through
    // external storage but not through temporary storage, which is a folder of its own.
    fileSystem->saveFile(FileSystem::INTERNAL_STORAGE, "a/b/c.txt", Data::New("saved"));

    EXPECT_TRUE(fs::is_directory(roots.dataStorage() + "/a/b"));
    EXPECT_TRUE(fileSystem->exists(FileSystem::EXTERNAL_STORAGE, "a/b/c.txt"));
    EXPECT_EQ("saved", fileSystem->loadFile(FileSystem::EXTERNAL_STORAGE, "a/b/c.txt")->toString());
    EXPECT_FALSE(fileSystem->exists(FileSystem::TEMPORARY_STORAGE, "a/b/c.txt"));

    fileSystem->saveFile(FileSystem::TEMPORARY_STORAGE, "__analytics__", Data::New("12345678"));
    EXPECT_EQ(8u, fileSystem->getFileSize(FileSystem::TEMPORARY_STORAGE, "__analytics__"));
}

TEST_F(IOSFileSystemTest, ApplicationPackageIsReadOnly) {
    // Written straight to disk, since the file system refuses to save into the package.
    std::ofstream(roots.packageFolder + "/index.html") << "<html>";

    EXPECT_EQ("<html>", fileSystem->loadFile(FileSystem::APP_STORAGE, "index.html")->toString());
    EXPECT_THROW(fileSystem->saveFile(FileSystem::APP_STORAGE, "index.html", Data::New("x")), IllegalStateException);
    EXPECT_THROW(fileSystem->createDirectory(FileSystem::APP_STORAGE, "cache"), IllegalStateException);
    EXPECT_THROW(fileSystem->deleteFile(FileSystem::APP_STORAGE, "index.html"), IllegalStateException);
    // The empty path names the root itself. In the package even this throws, while on internal
    // storage the same call returns quietly and leaves the root in place.
    EXPECT_THROW(fileSystem->deleteFile(FileSystem::APP_STORAGE, ""), IllegalStateException);

    EXPECT_TRUE(fileSystem->isFile(FileSystem::APP_STORAGE, "index.html"));
    EXPECT_FALSE(fs::exists(roots.packageFolder + "/cache"));
}

TEST_F(IOSFileSystemTest, PathsCannotReachOtherApplicationsOrThePackage) {
    // Another application's data lies next to this one's.
    const std::string neighbour = roots.dataHome + "/pevrixjs/other/save.dat";
    fs::create_directories(fs::path(neighbour).parent_path());
    std::ofstream(neighbour) << "theirs";

    EXPECT_THROW(fileSystem->loadFile(FileSystem::INTERNAL_STORAGE, "../other/save.dat"), IllegalArgumentException);
    EXPECT_THROW(fileSystem->saveFile(FileSystem::EXTERNAL_STORAGE, "../other/save.dat", Data::New("mine")),
                 IllegalArgumentException);
    EXPECT_THROW(
        fileSystem->saveFile(FileSystem::TEMPORARY_STORAGE, "../../package/game/index.html", Data::New("mine")),
        IllegalArgumentException);
    // Unlike loading and saving, a delete that would leave the root does not throw. It does
    // nothing, which the checks below confirm on disk.
    fileSystem->deleteFile(FileSystem::INTERNAL_STORAGE, "../other");
    fileSystem->deleteFile(FileSystem::INTERNAL_STORAGE, "");

    std::ifstream in(neighbour);
    std::string content;
    in >> content;
    EXPECT_EQ("theirs", content);
    EXPECT_TRUE(fs::is_directory(roots.dataStorage()));
    // The refused save that climbed from temporary storage towards the package must not have left
    // a file there either.
    EXPECT_FALSE(fs::exists(roots.packageFolder + "/index.html"));
}

} // namespace
