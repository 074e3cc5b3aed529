#ifndef TESTS_SUPPORT_STORAGEROOTS_H
#define TESTS_SUPPORT_STORAGEROOTS_H

#include <cstdlib>
#include <string>

#include <boost/filesystem.hpp>

#include "platform/StorageFolders.h"

namespace testsupport {

/*!
 A new, empty folder in the system's temporary folder, removed with
 everything in it when the object goes.
*/
class TemporaryFolder {
public:
    TemporaryFolder()
        : path((boost::filesystem::temp_directory_path() /
                boost::filesystem::unique_path("pevrixjs-test-%%%%-%%%%-%%%%-%%%%"))
                   .string()) {
        boost::filesystem::create_directories(path);
    }

    ~TemporaryFolder() {
        boost::system::error_code error;
        boost::filesystem::remove_all(path, error);
    }

    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string path;
};

/*!
 Sets an environment variable for the life of the object (unsets it for a
 null value), then puts the old value back.
*/
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const char* value) : name(name) {
        const char* old = std::getenv(name);
        hadValue = old != nullptr;
        oldValue = hadValue ? old : "";
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

    ~ScopedEnvironmentVariable() {
        if (hadValue) {
            setenv(name.c_str(), oldValue.c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    std::string name;
    bool hadValue;
    std::string oldValue;
};

/*! The data folder of the package in packageFolder, as the platform names it under the data home dataHome. */
inline std::string dataStorageOf(const std::string& dataHome, const std::string& packageFolder) {
    return dataHome + "/pevrixjs/" + platform::StorageFolders::storageNameOf(packageFolder);
}

/*! The temporary folder of the package in packageFolder, as the platform names it in temporaryHome. */
inline std::string temporaryStorageOf(const std::string& temporaryHome, const std::string& packageFolder) {
    return temporaryHome + "/" + platform::StorageFolders::temporaryFolderNameOf(packageFolder);
}

/*!
 Points every storage folder of the platform into one temporary folder for
 the life of the object: the package folder <folder>/package/game, the data
 home <folder>/data and the temporary folder <folder>/tmp (the last two are
 made by the platform when asked for).
*/
class StorageRoots {
public:
    StorageRoots()
        : packageFolder(folder.path + "/package/game"), dataHome(folder.path + "/data"),
          temporaryHome(folder.path + "/tmp"), dataHomeVariable("XDG_DATA_HOME", dataHome.c_str()),
          temporaryVariable("TMPDIR", temporaryHome.c_str()) {
        boost::filesystem::create_directories(packageFolder);
        platform::StorageFolders::setApplicationPackageFolder(packageFolder);
    }

    ~StorageRoots() { platform::StorageFolders::setApplicationPackageFolder(""); }

    /*! The data folder of the package folder set at the start. */
    std::string dataStorage() const { return dataStorageOf(dataHome, packageFolder); }

    /*! The temporary folder of the package folder set at the start. */
    std::string temporaryStorage() const { return temporaryStorageOf(temporaryHome, packageFolder); }

    StorageRoots(const StorageRoots&) = delete;
    StorageRoots& operator=(const StorageRoots&) = delete;

    TemporaryFolder folder;
    const std::string packageFolder;
    const std::string dataHome;
    const std::string temporaryHome;

private:
    ScopedEnvironmentVariable dataHomeVariable;
    ScopedEnvironmentVariable temporaryVariable;
};

} // namespace testsupport

#endif
