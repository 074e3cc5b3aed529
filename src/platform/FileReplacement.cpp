#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/DiskFlush.h"

namespace platform {

namespace {

std::string folderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string reason() {
    return std::strerror(errno);
}

} // namespace

FileReplacement::FileReplacement(const std::string& path) : path(path), file(nullptr) {
}

FileReplacement::~FileReplacement() {
    discard();
}

bool FileReplacement::open(std::string& error) {
    const std::string folder = folderOf(path);
    std::random_device random;
    // A name of our own that no other writer picks: O_EXCL refuses one that exists, and another is tried.
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        const std::string candidate = folder + "/.~save-" + suffix;
        // Mode 0666 lets the user's umask decide, as for any new file.
        const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            if (errno == EEXIST) {
                continue;
            }
            error = "The file " + path + " cannot be written: " + reason();
            return false;
        }
        file = fdopen(descriptor, "wb");
        if (file == nullptr) {
            error = "The file " + path + " cannot be written: " + reason();
            close(descriptor);
            unlink(candidate.c_str());
            return false;
        }
        temporaryPath = candidate;
        return true;
    }
    error = "The file " + path + " cannot be written: no free temporary name in " + folder;
    return false;
}

std::FILE* FileReplacement::stream() const {
    return file;
}

bool FileReplacement::commit(std::string& error) {
    if (file == nullptr) {
        error = "The file " + path + " was not opened for writing";
        return false;
    }
    // The bytes must be on the disk before the new file takes the old one's place: after a power loss the renamed
    // file could otherwise come back empty.
    bool written = DiskFlush::file(file);
    // Some file systems report a failed write only when the file is closed.
    written = std::fclose(file) == 0 && written;
    file = nullptr;
    if (!written || std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        error = "The file " + path + " cannot be written: " + reason();
        unlink(temporaryPath.c_str());
        temporaryPath.clear();
        return false;
    }
    temporaryPath.clear();
    if (!DiskFlush::folder(folderOf(path))) {
        error = "The file " + path + " may not have reached the disk: " + reason();
        return false;
    }
    return true;
}

void FileReplacement::discard() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    if (!temporaryPath.empty()) {
        unlink(temporaryPath.c_str());
        temporaryPath.clear();
    }
}

} // namespace platform
