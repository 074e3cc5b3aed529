/*
 * Puts bytes in a file through a bare POSIX descriptor, with no buffer of its own. The descriptor
 * is the only state: create sets it, write needs it, and close, which create and the destructor
 * run too, puts it back to -1, meaning no file.
 */
#include "platform/ResponseFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

std::string describe(const std::string& what, const std::string& path, int number) {
    return what + " '" + path + "': " + std::strerror(number);
}

// Creates every missing folder of path's folder part; false, with error, when one cannot be made.
bool createParentFolders(const std::string& path, std::string& error) {
    const std::string::size_type lastSlash = path.find_last_of('/');
    if (lastSlash == std::string::npos || lastSlash == 0) {
        return true;
    }
    const std::string folder = path.substr(0, lastSlash);
    // For "a/b/c.bin" the folder is "a/b": the passes make "a", then, with end at npos, the whole
    // "a/b". Searching from 1 skips an absolute path's leading slash.
    for (std::string::size_type end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        // EEXIST counts as success, so folders already there, or made meanwhile by another
        // process, do not stop the loop.
        if (!part.empty() && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            error = describe("Cannot create the folder", part, errno);
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
    }
}

} // namespace

ResponseFile::ResponseFile() : descriptor(-1) {
}

ResponseFile::~ResponseFile() {
    close();
}

bool ResponseFile::create(const std::string& path, std::string& error) {
    close();
    if (path.empty()) {
        error = "No file path was given";
        return false;
    }
    if (!createParentFolders(path, error)) {
        return false;
    }
    do {
        descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        error = describe("Cannot create the file", path, errno);
        return false;
    }
    return true;
}

bool ResponseFile::write(const uint8* bytes, size_t length, std::string& error) {
    if (descriptor < 0) {
        error = "No file is open";
        return false;
    }
    while (length > 0) {
        // The kernel may take fewer bytes than asked, so the loop goes on with the rest. After a
        // failure the bytes already written stay in the file, which remains open.
        const ssize_t written = ::write(descriptor, bytes, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = std::string("Cannot write the file: ") + std::strerror(errno);
            return false;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool ResponseFile::close() {
    if (descriptor < 0) {
        return false;
    }
    const int result = ::close(descriptor);
    // Reset even when the close failed, so that no later call uses a number the system may have
    // given to another file.
    descriptor = -1;
    return result == 0;
}

bool ResponseFile::isOpen() const {
    return descriptor >= 0;
}

} // namespace platform
