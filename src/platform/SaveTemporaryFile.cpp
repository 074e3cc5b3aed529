#include "platform/SaveTemporaryFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

#include <boost/filesystem.hpp>

namespace platform {

namespace {

const char TEMPORARY_PREFIX[] = ".~save-";

// The saves of the whole process that hold a temporary file or are about to make one: a forced end lets them
// finish first.
std::atomic<int> savesInProgress(0);

std::string systemError() {
    return std::strerror(errno);
}

// Whether descriptor is still the file that path names: a leftover sweep of another process may have taken the
// name away between making the file and locking it.
bool namesDescriptor(const std::string& path, int descriptor) {
    struct stat byPath;
    struct stat byDescriptor;
    return stat(path.c_str(), &byPath) == 0 && fstat(descriptor, &byDescriptor) == 0 &&
           byPath.st_dev == byDescriptor.st_dev && byPath.st_ino == byDescriptor.st_ino;
}

} // namespace

SaveTemporaryFile::SaveTemporaryFile() : file(nullptr), lockDescriptor(-1) {
}

SaveTemporaryFile::~SaveTemporaryFile() {
    if (lockDescriptor >= 0) {
        close(lockDescriptor);
        --savesInProgress;
    }
}

PendingSave::PendingSave() {
    ++savesInProgress;
}

PendingSave::~PendingSave() {
    --savesInProgress;
}

int SaveTemporaryFile::countInProgress() {
    return savesInProgress.load();
}

bool SaveTemporaryFile::create(const std::string& folder, std::string& error) {
    std::random_device random;
    // A name of its own that no other save picks: O_EXCL refuses one that exists, and another is tried.
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%08x%08x", static_cast<unsigned>(random()),
                      static_cast<unsigned>(random()));
        const std::string candidate = folder + "/" + TEMPORARY_PREFIX + suffix;
        // Mode 0666 lets the user's umask decide, as for any new file.
        const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            if (errno == EEXIST) {
                continue;
            }
            error = systemError();
            return false;
        }
        if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 || !namesDescriptor(candidate, descriptor)) {
            // Another process's sweep got to the new file first: it is gone, or about to be.
            close(descriptor);
            continue;
        }
        lockDescriptor = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
        file = lockDescriptor < 0 ? nullptr : fdopen(descriptor, "wb");
        if (file == nullptr) {
            error = systemError();
            close(descriptor);
            if (lockDescriptor >= 0) {
                close(lockDescriptor);
                lockDescriptor = -1;
            }
            unlink(candidate.c_str());
            return false;
        }
        filePath = candidate;
        ++savesInProgress;
        return true;
    }
    error = "no free temporary name in " + folder;
    return false;
}

std::FILE* SaveTemporaryFile::stream() const {
    return file;
}

const std::string& SaveTemporaryFile::path() const {
    return filePath;
}

bool SaveTemporaryFile::isTemporaryName(const std::string& name) {
    const std::size_t prefix = sizeof TEMPORARY_PREFIX - 1;
    if (name.size() <= prefix || name.compare(0, prefix, TEMPORARY_PREFIX) != 0) {
        return false;
    }
    const std::size_t digits = name.size() - prefix;
    return (digits == 8 || digits == 16) && std::all_of(name.begin() + prefix, name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::vector<std::string> SaveTemporaryFile::removeLeftovers(const std::string& folder,
                                                            std::vector<std::string>& errors) {
    namespace fs = boost::filesystem;
    std::vector<std::string> removed;
    boost::system::error_code error;
    // Links to folders are not followed: only what lies in the folder itself is looked at.
    fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
    const fs::recursive_directory_iterator end;
    for (; !error && entry != end; entry.increment(error)) {
        const std::string path = entry->path().string();
        if (!isTemporaryName(entry->path().filename().string()) || !fs::is_regular_file(entry->symlink_status())) {
            continue;
        }
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) {
            // Renamed into place meanwhile: the save it belongs to has finished.
            if (errno != ENOENT) {
                errors.push_back(path + ": " + systemError());
            }
            continue;
        }
        // A file that a save still writes is locked; one whose process ended is not.
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            if (unlink(path.c_str()) == 0) {
                removed.push_back(path);
            } else if (errno != ENOENT) {
                errors.push_back(path + ": " + systemError());
            }
        }
        close(descriptor);
    }
    if (error && error != boost::system::errc::no_such_file_or_directory) {
        errors.push_back(folder + ": " + error.message());
    }
    return removed;
}

} // namespace platform
