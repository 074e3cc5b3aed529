#include "platform/OutputWithoutWaiting.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace platform {

namespace {

// One attempt through a descriptor that never blocks; the part written, or -1.
ssize_t writeOnce(int descriptor, const char* data, size_t size) {
    ssize_t written;
    do {
        written = ::write(descriptor, data, size);
    } while (written < 0 && errno == EINTR);
    return written;
}

// writeOnce to a pipe, whose reader may have gone: the SIGPIPE that the write then raises at this thread is held
// back and taken, unless one was waiting already (which is left for its handler).
ssize_t writeOnceToPipe(int descriptor, const char* data, size_t size) {
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    sigset_t previousMask;
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &previousMask);
    sigset_t pending;
    sigpending(&pending);
    const bool waitingAlready = sigismember(&pending, SIGPIPE) == 1;
    const ssize_t written = writeOnce(descriptor, data, size);
    if (written < 0 && errno == EPIPE && !waitingAlready) {
        const timespec none = {0, 0};
        while (sigtimedwait(&brokenPipe, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    return written;
}

// The descriptor's pipe opened once more, as a description of its own that does not block: setting O_NONBLOCK on
// the shared one would change it for every other process that writes to the pipe. -1 when that cannot be done.
int reopenedWithoutBlocking(int descriptor) {
    char path[32] = "/proc/self/fd/";
    size_t end = 14;
    char digits[12];
    size_t count = 0;
    for (unsigned value = static_cast<unsigned>(descriptor); count == 0 || value != 0; value /= 10) {
        digits[count++] = static_cast<char>('0' + value % 10);
    }
    while (count > 0) {
        path[end++] = digits[--count];
    }
    path[end] = '\0';
    return open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

} // namespace

bool OutputWithoutWaiting::write(int descriptor, const std::string& text) {
    struct stat facts;
    if (fstat(descriptor, &facts) != 0) {
        return false;
    }
    ssize_t written = -1;
    if (S_ISREG(facts.st_mode)) {
        // A file takes what it is given.
        written = writeOnce(descriptor, text.data(), text.size());
    } else if (S_ISSOCK(facts.st_mode)) {
        // A socket (the system journal's standard output, for one): a send that neither waits nor raises SIGPIPE.
        do {
            written = send(descriptor, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        } while (written < 0 && errno == EINTR);
    } else if (S_ISFIFO(facts.st_mode)) {
        const int reopened = reopenedWithoutBlocking(descriptor);
        if (reopened < 0) {
            return false;
        }
        written = writeOnceToPipe(reopened, text.data(), text.size());
        close(reopened);
    } else {
        // A terminal, or another device: written when it is ready now. Only a writer of its own in between could
        // make the write wait, for as long as the device takes.
        pollfd ready = {descriptor, POLLOUT, 0};
        if (poll(&ready, 1, 0) == 1 && (ready.revents & POLLOUT) != 0) {
            written = writeOnce(descriptor, text.data(), text.size());
        }
    }
    return written == static_cast<ssize_t>(text.size());
}

} // namespace platform
