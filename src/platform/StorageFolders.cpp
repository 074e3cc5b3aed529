#include "platform/StorageFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <boost/filesystem.hpp>

namespace platform {

namespace {

std::mutex packageFolderMutex;
std::string packageFolder; // guarded by packageFolderMutex; empty while none was set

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

} // namespace

void StorageFolders::setApplicationPackageFolder(const std::string& folder) {
    const std::string absolute = folder.empty() ? std::string() : absoluteFolder(folder);
    const std::lock_guard<std::mutex> lock(packageFolderMutex);
    packageFolder = absolute;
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
    const std::string name = boost::filesystem::path(getApplicationPackageFolder()).filename().string();
    // The package may be the file-system root, or unknown.
    return name.empty() || name == "/" || name == "." ? std::string("application") : name;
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
    const std::string folder = below(absoluteFolder(base), "pevrixjs/" + getApplicationName());
    return makeFolder(folder) ? folder : std::string();
}

std::string StorageFolders::getTemporaryFolder() {
    std::string base = absoluteEnvironmentValue("TMPDIR");
    if (base.empty()) {
        base = "/tmp";
    }
    const std::string folder = below(absoluteFolder(base), "pevrixjs-" + getApplicationName());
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
