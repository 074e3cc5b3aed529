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
    const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool flushed = synchronise(descriptor);
    // close would overwrite the reason a failed flush left in errno.
    const int reason = errno;
    close(descriptor);
    errno = reason;
    return flushed;
}

} // namespace platform
