#include "platform/FolderReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/DiskFlush.h"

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

// What a new folder's name ".<stem>.new-<process>[-<attempt>][-old]" keeps of the target's name: all of it, or of
// a name too long to leave room for the rest in a folder name (255 bytes), its start. Only the folders of processes
// that are gone are ever removed by it, so two targets whose names begin alike share nothing else.
std::string stemOf(const std::string& name) {
    const std::string::size_type longest = 200;
    return name.size() <= longest ? name : name.substr(0, longest);
}

// The number of the process that named a new folder ".<name>.new-<process>[-<attempt>][-old]", or 0 for a name
// of another form.
pid_t processOf(const std::string& entry, const std::string& prefix) {
    if (entry.compare(0, prefix.size(), prefix) != 0) {
        return 0;
    }
    std::string::size_type end = prefix.size();
    long process = 0;
    while (end < entry.size() && entry[end] >= '0' && entry[end] <= '9' && process < 100000000) {
        process = process * 10 + (entry[end++] - '0');
    }
    const std::string rest = entry.substr(end);
    std::string::size_type at = 0;
    if (rest.size() > 1 && rest[0] == '-' && rest[1] >= '0' && rest[1] <= '9') {
        at = rest.find_first_not_of("0123456789", 1);
        at = at == std::string::npos ? rest.size() : at;
    }
    const std::string tail = rest.substr(at);
    return end > prefix.size() && (tail.empty() || tail == "-old") ? static_cast<pid_t>(process) : 0;
}

// Removes the new folders beside the target that processes now gone were writing: an end cut short left them.
void removeAbandonedFolders(const std::string& parent, const std::string& name) {
    const std::string folder = parent.empty() ? "." : parent;
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    const std::string prefix = "." + stemOf(name) + ".new-";
    std::vector<std::string> abandoned;
    while (const dirent* entry = readdir(listing)) {
        const pid_t process = processOf(entry->d_name, prefix);
        if (process <= 0 || process == getpid() || kill(process, 0) == 0 || errno != ESRCH) {
            continue;
        }
        const std::string path = parent + entry->d_name;
        struct stat status;
        if (lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid()) {
            abandoned.push_back(path);
        }
    }
    closedir(listing);
    for (const std::string& path : abandoned) {
        removeFolderTree(path);
    }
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
    removeAbandonedFolders(parent, name);
    const std::string base = parent + "." + stemOf(name) + ".new-" + std::to_string(getpid());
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
    // Everything written is on the disk before the new folder takes the place: a loss of power then cannot leave
    // a package that is only partly there.
    if (!DiskFlush::fileSystem(newFolder)) {
        error = folderErrorText();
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
