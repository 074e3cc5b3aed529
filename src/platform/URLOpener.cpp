#include "platform/URLOpener.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/OwnEnvironment.h"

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

// Why the opener may not be given url, or empty: an opener program reads its arguments as options and
// lines of its own, and a terminal shows control characters as commands.
std::string refusalOf(const std::string& url) {
    if (url.empty()) {
        return "the URL is empty";
    }
    if (url[0] == '-') {
        return "the URL starts with '-'";
    }
    for (const char c : url) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return "the URL holds a control character";
        }
    }
    return std::string();
}

// The program's full path, found on the PATH: posix_spawn is given a path, as the PATH of the moment decides.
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

// Starts program with its one argument and answers its process, or 0 with the reason in failure. posix_spawn
// does not copy the process's memory, so a large process starts it at once; it reports a failed exec itself.
pid_t spawn(const std::string& program, const std::string& argument, std::string& failure) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        failure = "cannot prepare the opener's start";
        return 0;
    }
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        failure = "cannot prepare the opener's start";
        return 0;
    }
    // Not the process's sockets and files; no signal blocked or ignored as the process has them; a session of
    // its own, so that a terminal's interrupt meant for the game does not end the browser it starts.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    int error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (error == 0) {
        error = posix_spawnattr_setsigmask(&attributes, &none);
    }
    if (error == 0) {
        error = posix_spawnattr_setsigdefault(&attributes, &defaults);
    }
    if (error == 0) {
        error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                          POSIX_SPAWN_SETSID);
    }
    pid_t process = 0;
    if (error == 0) {
        char* const arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                                   nullptr};
        // The user's environment, without what the program set for its own libraries.
        std::vector<std::string> environment = OwnEnvironment::forChildren();
        std::vector<char*> entries;
        for (std::string& entry : environment) {
            entries.push_back(&entry[0]);
        }
        entries.push_back(nullptr);
        error = posix_spawn(&process, program.c_str(), &actions, &attributes, arguments, entries.data());
        if (error != 0) {
            process = 0;
            failure = "cannot run " + program + ": " + std::strerror(error);
        }
    } else {
        failure = std::string("cannot prepare the opener's start: ") + std::strerror(error);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return process;
}

} // namespace

URLOpener::URLOpener() : running(0) {
}

URLOpener::~URLOpener() {
    std::lock_guard<std::mutex> lock(mutex);
    stillRunning();
}

URLOpener::Outcome URLOpener::open(const std::string& url, std::string& failure) {
    if (!hasDisplay()) {
        failure = "there is no display";
        return FAILED;
    }
    const std::string refusal = refusalOf(url);
    if (!refusal.empty()) {
        failure = refusal;
        return FAILED;
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (stillRunning()) {
        failure = "the URL opened before is still being opened";
        return BUSY;
    }
    std::string program;
    if (!findProgram(OPENER, program)) {
        failure = std::string(OPENER) + " was not found on the PATH";
        return FAILED;
    }
    running = spawn(program, url, failure);
    return running != 0 ? STARTED : FAILED;
}

bool URLOpener::isOpening() {
    std::lock_guard<std::mutex> lock(mutex);
    return stillRunning();
}

bool URLOpener::stillRunning() {
    if (running == 0) {
        return false;
    }
    int status = 0;
    pid_t answer;
    do {
        answer = waitpid(running, &status, WNOHANG);
    } while (answer < 0 && errno == EINTR);
    if (answer == 0) {
        return true;
    }
    // Ended and collected now, or collected by someone else (no such child any more).
    running = 0;
    return false;
}

} // namespace platform
