#include "platform/FileReplacement.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    std::string cause;
    if (!temporary.create(folderOf(path), cause)) {
        error = "The file " + path + " cannot be written: " + cause;
        return false;
    }
    file = temporary.stream();
    temporaryPath = temporary.path();
    return true;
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
