#include "platform/FolderReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

std::string folderErrorText() {
    return std::strerror(errno);
}

// Removes a folder and everything in it; answers false when something stays.
bool removeFolderTree(const std::string& folder) {
    boost::system::error_code error;
    boost::filesystem::remove_all(folder, error);
    return !error;
}

// The target's path without trailing slashes, so that its name is its last component.
std::string folderPathWithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

} // namespace

FolderReplacement::FolderReplacement(const std::string& path) : path(folderPathWithoutTrailingSlashes(path)) {
}

FolderReplacement::~FolderReplacement() {
    if (!newFolder.empty()) {
        removeFolderTree(newFolder);
    }
}

bool FolderReplacement::open(std::string& error) {
    const std::string::size_type slash = path.rfind('/');
    const std::string parent = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string base = parent + "." + name + ".new-" + std::to_string(getpid());
    // mkdir, unlike mkdtemp, gives the folder the permissions the user's umask allows, as the finished folder needs.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        if (mkdir(candidate.c_str(), 0777) == 0) {
            newFolder = candidate;
            return true;
        }
        if (errno != EEXIST) {
            error = folderErrorText();
            return false;
        }
    }
    error = "no free name for a new folder beside it";
    return false;
}

const std::string& FolderReplacement::folder() const {
    return newFolder;
}

bool FolderReplacement::commit(std::string& error) {
    if (newFolder.empty()) {
        error = "the new folder was not made";
        return false;
    }
    struct stat target;
    if (lstat(path.c_str(), &target) != 0) {
        // Nothing there: the new folder only needs its name, but must not take the place of one made meanwhile.
        if (renameat2(AT_FDCWD, newFolder.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0 ||
            ((errno == EINVAL || errno == ENOSYS) && std::rename(newFolder.c_str(), path.c_str()) == 0)) {
            newFolder.clear();
            return true;
        }
        error = folderErrorText();
        return false;
    }
    // Swapped in one step, no moment passes without a folder at the target's path.
    if (renameat2(AT_FDCWD, newFolder.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) {
            error = folderErrorText();
            return false;
        }
        return moveAsideAndReplace(error);
    }
    // The new folder's name now holds the old folder.
    const std::string old = newFolder;
    newFolder.clear();
    if (!removeFolderTree(old)) {
        error = "the old folder could not be removed and was left at " + old;
        return false;
    }
    return true;
}

bool FolderReplacement::moveAsideAndReplace(std::string& error) {
    const std::string aside = newFolder + "-old";
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        error = folderErrorText();
        return false;
    }
    if (std::rename(newFolder.c_str(), path.c_str()) != 0) {
        error = folderErrorText();
        std::rename(aside.c_str(), path.c_str());
        return false;
    }
    newFolder.clear();
    if (!removeFolderTree(aside)) {
        error = "the old folder could not be removed and was left at " + aside;
        return false;
    }
    return true;
}

} // namespace platform
