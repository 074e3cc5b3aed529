#include "platform/DiskFlush.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// fsync answers EINVAL for what cannot be synchronised: nothing of it waits for a disk.
bool synchronise(int descriptor) {
    return fsync(descriptor) == 0 || errno == EINVAL;
}

// Opens the folder at path and flushes through it.
bool flushThrough(const std::string& path, bool (*flush)(int descriptor)) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool flushed = flush(descriptor);
    // close would overwrite the reason a failed flush left in errno.
    const int reason = errno;
    close(descriptor);
    errno = reason;
    return flushed;
}

} // namespace

bool DiskFlush::file(std::FILE* stream) {
    if (std::fflush(stream) != 0) {
        return false;
    }
    return synchronise(fileno(stream));
}

bool DiskFlush::isNoRoom(int error) {
    return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

bool DiskFlush::folder(const std::string& path) {
    return flushThrough(path, synchronise);
}

bool DiskFlush::fileSystem(const std::string& path) {
    return flushThrough(path, [](int descriptor) { return syncfs(descriptor) == 0; });
}

} // namespace platform
