/*
 * Copies through open descriptors instead of paths. The source is opened first, and its type, its
 * location and its permission bits are all read from that descriptor, so a later change at the
 * path cannot alter which file is copied. The target is created only after these checks pass, and
 * from then on a failed copy removes it.
 */
#include "platform/FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/FileDescriptor.h"

namespace platform {

namespace {

// Where the open file really lies, as the system names it.
std::string placeOf(int descriptor) {
    char place[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = readlink(link.c_str(), place, sizeof place);
    // readlink neither ends the text with a null nor reports a cut, so a result that fills the
    // buffer counts as unknown.
    return length > 0 && static_cast<std::size_t>(length) < sizeof place ? std::string(place, length) : std::string();
}

bool isWithin(const std::string& place, const std::string& folder) {
    // The slash after the prefix keeps out siblings: for "/data/pack", "/data/pack/a" passes but
    // "/data/package/a" has 'a' at index 10.
    return folder == "/" || (place.size() > folder.size() && place.compare(0, folder.size(), folder) == 0 &&
                             place[folder.size()] == '/');
}

bool writeAll(int descriptor, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(descriptor, bytes, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A short write just moves the loop on; zero counts as failure, or the loop might never
        // end.
        if (written <= 0) {
            return false;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

bool copyBytes(int from, int to) {
    char buffer[65536];
    while (true) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // Zero is the end of the file; a negative result leaves errno for copyFrom to report.
            return got == 0;
        }
        if (!writeAll(to, buffer, static_cast<std::size_t>(got))) {
            return false;
        }
    }
}

} // namespace

bool FileCopy::copyFrom(const std::string& within, const std::string& from, const std::string& to,
                        std::string& error) {
    // Not blocking: a pipe put in the file's place would wait for a writer before the type check.
    const FileDescriptor source(open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat status;
    if (source.descriptor < 0 || fstat(source.descriptor, &status) != 0) {
        error = errno == ELOOP ? std::string("it became a link") : std::string(std::strerror(errno));
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "it is not a file";
        return false;
    }
    const std::string place = placeOf(source.descriptor);
    if (!isWithin(place, within)) {
        error = "it lies outside '" + within + "'" + (place.empty() ? std::string() : " (at '" + place + "')");
        return false;
    }
    // O_EXCL refuses an existing target, so the unlink below can only concern a name this call
    // created. The mask drops the set-user-ID, set-group-ID and sticky bits.
    const FileDescriptor target(
        open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, status.st_mode & 0777));
    if (target.descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!copyBytes(source.descriptor, target.descriptor)) {
        // Read errno before unlink, which may overwrite it.
        error = std::strerror(errno);
        unlink(to.c_str());
        return false;
    }
    return true;
}

} // namespace platform
