/*
 * Owns at most one descriptor, with -1 standing for none. Both ways of opening first close what is
 * held and then pass a new descriptor to adopt, which checks the descriptor itself rather than a
 * name before keeping it. Reading moves the descriptor's position, so read and readRest each go on
 * where the last read stopped. Moving the object or calling release gives the descriptor away
 * without closing it.
 */
#include "platform/OpenedFile.h"

#include "platform/PathBeneath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

OpenedFile::~OpenedFile() {
    close();
}

OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : descriptor(other.descriptor), realPath(std::move(other.realPath)), size(other.size) {
    // With -1 left behind, the other object's destructor does not close the descriptor now held
    // here.
    other.descriptor = -1;
    other.realPath.clear();
}

OpenedFile& OpenedFile::operator=(OpenedFile&& other) noexcept {
    // Without this test, assigning an object to itself would close the descriptor it is meant to
    // keep.
    if (this != &other) {
        close();
        descriptor = other.descriptor;
        realPath = std::move(other.realPath);
        size = other.size;
        other.descriptor = -1;
        other.realPath.clear();
    }
    return *this;
}

bool OpenedFile::open(const std::string& path, std::string& error) {
    close();
    // Not blocking: a pipe put in a file's place would hold the open until someone writes to it.
    const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (opened < 0) {
        error = std::strerror(errno);
        return false;
    }
    return adopt(opened, error);
}

bool OpenedFile::openBeneath(const std::string& folder, const std::string& path, PathBeneath::Outcome& outcome,
                             std::string& error) {
    close();
    int found = -1;
    outcome = PathBeneath::find(folder, path, found, error);
    if (outcome != PathBeneath::FOUND) {
        return false;
    }
    // Only a regular file is opened for reading, and it is the very one looked at: its handle opens it again,
    // whatever its name names meanwhile. A pipe or a device is never opened at all.
    struct stat status;
    const bool regular = fstat(found, &status) == 0 && S_ISREG(status.st_mode);
    const int opened =
        regular ? ::open(PathBeneath::reopeningPath(found).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY) : -1;
    // Saved before the close below, which may change errno; it is used only when the open was
    // tried.
    const int why = errno;
    ::close(found);
    if (!regular) {
        outcome = PathBeneath::NOT_FOUND;
        error = "it is no regular file";
        return false;
    }
    if (opened < 0) {
        error = std::strerror(why);
        return false;
    }
    return adopt(opened, error);
}

// Takes charge of opened in every case, so the callers never close it themselves. They have closed
// the old file already, so a failure here leaves descriptor at -1 and size at 0.
bool OpenedFile::adopt(int opened, std::string& error) {
    struct stat status;
    if (fstat(opened, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = "it is no regular file";
        ::close(opened);
        return false;
    }
    if (!PathBeneath::placeOf(opened, realPath, error)) {
        ::close(opened);
        return false;
    }
    // Reads wait for their bytes as they do on any file.
    fcntl(opened, F_SETFL, fcntl(opened, F_GETFL) & ~O_NONBLOCK);
    descriptor = opened;
    size = static_cast<unsigned long long>(status.st_size);
    return true;
}

bool OpenedFile::isOpen() const {
    return descriptor >= 0;
}

int OpenedFile::getDescriptor() const {
    return descriptor;
}

const std::string& OpenedFile::getRealPath() const {
    return realPath;
}

std::string OpenedFile::getReopeningPath() const {
    return descriptor >= 0 ? PathBeneath::reopeningPath(descriptor) : std::string();
}

unsigned long long OpenedFile::getSize() const {
    return size;
}

bool OpenedFile::readRest(std::string& bytes, std::string& error) {
    bytes.clear();
    char block[65536];
    for (;;) {
        std::size_t count = 0;
        if (!read(block, sizeof block, count, error)) {
            // What was read before the failure is dropped, so no caller takes a part for the
            // whole.
            bytes.clear();
            return false;
        }
        bytes.append(block, count);
        // A successful read falls short only at the end. A file of exactly 65536 bytes takes a
        // second pass, which gets 0 bytes.
        if (count < sizeof block) {
            return true; // the file's end
        }
    }
}

bool OpenedFile::read(void* into, std::size_t length, std::size_t& count, std::string& error) {
    count = 0;
    if (descriptor < 0) {
        error = "no file is open";
        return false;
    }
    char* const bytes = static_cast<char*>(into);
    // One system call may give fewer bytes than asked for. With length 100, calls giving 60 and 40
    // fill it; 60 and then 0 end with count at 60.
    while (count < length) {
        const ssize_t got = ::read(descriptor, bytes + count, length - count);
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            // A signal came before any byte was read, so the same call is made again.
            if (errno == EINTR) {
                continue;
            }
            // Here count still tells how many bytes arrived before the failure.
            error = std::strerror(errno);
            return false;
        }
        count += static_cast<std::size_t>(got);
    }
    return true;
}

int OpenedFile::release() {
    const int released = descriptor;
    descriptor = -1;
    realPath.clear();
    return released;
}

void OpenedFile::close() {
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    // Forgetting the number keeps a second call, such as the destructor's, from closing another
    // file that has since been given it.
    descriptor = -1;
    realPath.clear();
    size = 0;
}

} // namespace platform
