/*
 * Takes the lock through an open descriptor, which doubles as the record of holding it: negative
 * means no lock, and closing it in the destructor gives the lock up. The lock file itself stays in
 * the folder.
 */
#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

const char FolderLock::FILE_NAME[] = ".pevrixjs-lock";

FolderLock::FolderLock() : descriptor(-1) {
}

FolderLock::~FolderLock() {
    if (descriptor >= 0) {
        close(descriptor);
    }
}

FolderLock::Outcome FolderLock::lock(const std::string& folder, std::string& error) {
    // An object that already holds a lock answers at once, without looking at the folder.
    if (descriptor >= 0) {
        return LOCKED;
    }
    const std::string path = folder + "/" + FILE_NAME;
    // Not following a link: the lock file is made here, never elsewhere.
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (file < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return FAILED;
    }
    int locked;
    do {
        locked = flock(file, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved because close may change errno, which decides between the two outcomes below.
        const int reason = errno;
        close(file);
        if (reason == EWOULDBLOCK) {
            return HELD_ELSEWHERE;
        }
        error = "cannot lock " + path + ": " + std::strerror(reason);
        return FAILED;
    }
    descriptor = file;
    return LOCKED;
}

} // namespace platform
