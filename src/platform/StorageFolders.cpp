#include "platform/StorageFolders.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <boost/filesystem.hpp>

#include "platform/PackageIdentity.h"
#include "platform/Sha1.h"

namespace platform {

namespace {

// The identity's digits that a storage folder's name carries: enough that two packages never meet by chance.
const std::size_t NAME_DIGITS = 16;

std::mutex packageFolderMutex;
// All guarded by packageFolderMutex.
std::string packageFolder; // empty while none was set
StorageFolders::Notices notices;
std::string namedFolder; // the package folder that storageName was worked out for
std::string storageName;

// Only absolute values count: a relative one would name a different folder from each working directory.
std::string absoluteEnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

std::string withoutTrailingSeparators(std::string folder) {
    while (folder.size() > 1 && folder[folder.size() - 1] == '/') {
        folder.erase(folder.size() - 1);
    }
    return folder;
}

// base and the relative path below it, with one separator between them.
std::string below(const std::string& base, const std::string& relative) {
    const std::string folder = withoutTrailingSeparators(base);
    return (folder == "/" ? std::string() : folder) + "/" + relative;
}

// The absolute, lexically normal form of a folder; the empty text when the working directory is unknown.
std::string absoluteFolder(const std::string& folder) {
    boost::filesystem::path path(folder);
    if (!path.is_absolute()) {
        boost::system::error_code error;
        const boost::filesystem::path base = boost::filesystem::current_path(error);
        if (error) {
            return std::string();
        }
        path = base / path;
    }
    std::string text = path.lexically_normal().string();
    // Boost keeps a trailing separator as a last "." element.
    if (text.size() > 2 && text.compare(text.size() - 2, 2, "/.") == 0) {
        text.erase(text.size() - 2);
    }
    return withoutTrailingSeparators(text);
}

std::string homeFolder() {
    const std::string home = absoluteEnvironmentValue("HOME");
    if (!home.empty()) {
        return home;
    }
    std::vector<char> buffer(16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return std::string();
}

// Makes the folder's missing parents, then the folder itself for this user alone, as the XDG rules for data
// folders ask; answers whether the folder is there.
bool makeFolder(const std::string& folder) {
    boost::system::error_code error;
    boost::filesystem::create_directories(boost::filesystem::path(folder).parent_path(), error);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    return boost::filesystem::is_directory(folder, error);
}

StorageFolders::Notices currentNotices() {
    const std::lock_guard<std::mutex> lock(packageFolderMutex);
    return notices;
}

void notify(StorageFolders::NoticeLevel level, const std::string& text) {
    const StorageFolders::Notices report = currentNotices();
    if (report) {
        report(level, text);
    }
}

std::string applicationNameOf(const std::string& folder) {
    const std::string name = boost::filesystem::path(folder).filename().string();
    // The package may be the file-system root, or unknown.
    return name.empty() || name == "/" || name == "." ? std::string("application") : name;
}

// The identity of a package without an identity file of its own: a digest of where it lies, links resolved, so
// that every folder has its own and the same folder keeps it.
std::string identityOfPlace(const std::string& folder) {
    char resolved[PATH_MAX];
    const std::string place = realpath(folder.c_str(), resolved) != nullptr ? std::string(resolved) : folder;
    return Sha1::hexDigest(place);
}

// The name of the package's storage folders, and what a reader should know about how it was found.
std::string storageNameAndWarning(const std::string& folder, std::string& warning) {
    std::string identity;
    switch (PackageIdentity::read(folder, identity)) {
    case PackageIdentity::VALID:
        break;
    case PackageIdentity::MALFORMED:
        warning = "The package's identity file " + folder + "/" + PackageIdentity::FILE_NAME +
                  " holds no identity (32 lower-case hexadecimal digits and a newline): the package's storage "
                  "folders are named after where it lies.";
        identity = identityOfPlace(folder);
        break;
    case PackageIdentity::ABSENT:
        identity = identityOfPlace(folder);
        break;
    }
    return applicationNameOf(folder) + "-" + identity.substr(0, NAME_DIGITS);
}

// Gives the data folder named after the package's name alone, as data folders were named before packages had
// identities, to this package: its saves stay the game's. The first package of the name to ask takes it.
void adoptFolderOfOldNaming(const std::string& old, const std::string& folder) {
    struct stat status;
    if (lstat(old.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return;
    }
    // Never over a folder made meanwhile.
    if (renameat2(AT_FDCWD, old.c_str(), AT_FDCWD, folder.c_str(), RENAME_NOREPLACE) != 0 &&
        !((errno == EINVAL || errno == ENOSYS) && std::rename(old.c_str(), folder.c_str()) == 0)) {
        if (errno != ENOENT && errno != EEXIST && errno != ENOTEMPTY) {
            notify(StorageFolders::NOTICE_WARNING,
                   "Could not take over the data folder " + old + " as " + folder + ": " + std::strerror(errno));
        }
        return;
    }
    notify(StorageFolders::NOTICE_INFO, "Took over the data folder " + old + " of a package of the same name: it is "
                                        "now " + folder + ".");
}

} // namespace

void StorageFolders::setApplicationPackageFolder(const std::string& folder, const Notices& report) {
    const std::string absolute = folder.empty() ? std::string() : absoluteFolder(folder);
    {
        const std::lock_guard<std::mutex> lock(packageFolderMutex);
        packageFolder = absolute;
        notices = report;
        namedFolder.clear();
        storageName.clear();
    }
    // The identity is read now, so that a faulty identity file is told at once, and once.
    if (!absolute.empty()) {
        getStorageName();
    }
}

std::string StorageFolders::getApplicationPackageFolder() {
    {
        const std::lock_guard<std::mutex> lock(packageFolderMutex);
        if (!packageFolder.empty()) {
            return packageFolder;
        }
    }
    return absoluteFolder(".");
}

std::string StorageFolders::getApplicationName() {
    return applicationNameOf(getApplicationPackageFolder());
}

std::string StorageFolders::getStorageName() {
    const std::string folder = getApplicationPackageFolder();
    {
        const std::lock_guard<std::mutex> lock(packageFolderMutex);
        if (folder == namedFolder) {
            return storageName;
        }
    }
    std::string warning;
    const std::string name = storageNameAndWarning(folder, warning);
    {
        const std::lock_guard<std::mutex> lock(packageFolderMutex);
        namedFolder = folder;
        storageName = name;
    }
    if (!warning.empty()) {
        notify(NOTICE_WARNING, warning);
    }
    return name;
}

std::string StorageFolders::storageNameOf(const std::string& packageFolder) {
    std::string warning;
    return storageNameAndWarning(packageFolder, warning);
}

std::string StorageFolders::getDataFolder() {
    std::string base = absoluteEnvironmentValue("XDG_DATA_HOME");
    if (base.empty()) {
        const std::string home = homeFolder();
        if (home.empty()) {
            return std::string();
        }
        base = below(home, ".local/share");
    }
    const std::string root = below(absoluteFolder(base), "pevrixjs");
    const std::string folder = root + "/" + getStorageName();
    struct stat status;
    if (lstat(folder.c_str(), &status) != 0 && errno == ENOENT) {
        adoptFolderOfOldNaming(root + "/" + getApplicationName(), folder);
    }
    return makeFolder(folder) ? folder : std::string();
}

std::string StorageFolders::getTemporaryFolder() {
    std::string base = absoluteEnvironmentValue("TMPDIR");
    if (base.empty()) {
        base = "/tmp";
    }
    const std::string folder = below(absoluteFolder(base), "pevrixjs-" + getStorageName());
    if (!makeFolder(folder)) {
        return std::string();
    }
    // The name is easy to guess in a folder that every user may write: a folder or link that somebody else put
    // there first must not receive this user's files.
    struct stat status;
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid()) {
        return std::string();
    }
    return folder;
}

} // namespace platform
