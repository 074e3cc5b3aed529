#include "platform/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileDescriptor.h"

namespace platform {

bool SmallFile::read(const std::string& path, std::size_t limit, std::string& text) {
    text.clear();
    // Not blocking: a pipe in the file's place would otherwise wait for a writer before the type check.
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.descriptor < 0) {
        return false;
    }
    struct stat status;
    if (fstat(file.descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    // Files under /proc report a size of 0, so read until the end rather than trusting the size.
    char buffer[4096];
    while (text.size() < limit) {
        const std::size_t wanted = limit - text.size() < sizeof(buffer) ? limit - text.size() : sizeof(buffer);
        const ssize_t got = ::read(file.descriptor, buffer, wanted);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            text.clear();
            return false;
        }
        if (got == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

} // namespace platform
