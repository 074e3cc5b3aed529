#include "platform/URLOpener.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

const char* const OPENER = "xdg-open";

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            return true;
        }
    }
    return false;
}

// The program's full path, found on the PATH beforehand: between fork and
// exec only async-signal-safe calls are allowed, which rules out execvp.
bool findProgram(const std::string& name, std::string& path) {
    const char* searchPath = std::getenv("PATH");
    const std::string folders =
        searchPath != nullptr && searchPath[0] != '\0' ? searchPath : "/usr/local/bin:/usr/bin:/bin";
    std::string::size_type start = 0;
    while (start <= folders.size()) {
        std::string::size_type end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            path = candidate;
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Runs in the forked grandchild: only async-signal-safe calls.
[[noreturn]] void execOpener(const char* program, char* const arguments[], int reportDescriptor) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The opener must not inherit the process's sockets and files; the report
    // pipe closes on exec as well, which tells the parent the exec succeeded.
    syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
    execv(program, arguments);
    const int error = errno;
    ssize_t written;
    do {
        written = write(reportDescriptor, &error, sizeof error);
    } while (written < 0 && errno == EINTR);
    _exit(127);
}

} // namespace

bool URLOpener::open(const std::string& url, std::string& failure) {
    if (!hasDisplay()) {
        failure = "there is no display";
        return false;
    }
    if (url.find('\0') != std::string::npos) {
        failure = "the URL holds a NUL byte";
        return false;
    }
    std::string program;
    if (!findProgram(OPENER, program)) {
        failure = std::string(OPENER) + " was not found on the PATH";
        return false;
    }
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        failure = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    char* const arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};

    const pid_t child = fork();
    if (child == 0) {
        // The child only forks the opener and leaves at once, so that the
        // opener is adopted by init and never needs to be waited for.
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execOpener(program.c_str(), arguments, report[1]);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    close(report[1]);
    if (child < 0) {
        failure = std::string("cannot fork: ") + std::strerror(errno);
        close(report[0]);
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure = "cannot fork the opener";
        close(report[0]);
        return false;
    }
    // End of file: the exec closed the pipe. An errno: the exec failed.
    int error = 0;
    ssize_t received;
    do {
        received = read(report[0], &error, sizeof error);
    } while (received < 0 && errno == EINTR);
    close(report[0]);
    if (received == static_cast<ssize_t>(sizeof error)) {
        failure = "cannot run " + program + ": " + std::strerror(error);
        return false;
    }
    return true;
}

} // namespace platform
