#ifndef TESTS_SUPPORT_RUNNINGPROGRAM_H
#define TESTS_SUPPORT_RUNNINGPROGRAM_H

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace testsupport {

/*!
 How long a user waits at most for a program asked to end (by a signal, or by
 its game) to be gone. The normal build holds the program to it. Under a
 sanitizer the orderly end runs several times slower, and the address
 sanitizer's leak check then scans the whole heap: on a busy machine that
 alone took more than the user's wait, so there the bound only tells an end
 from a hang.
*/
// GCC names the sanitizers with macros, Clang as features.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define TESTSUPPORT_SANITIZED
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define TESTSUPPORT_SANITIZED
#endif
#endif
#ifdef TESTSUPPORT_SANITIZED
const std::chrono::milliseconds endsWithin(15000);
#else
const std::chrono::milliseconds endsWithin(3000);
#endif

/*!
 A program started through the shell as a child of the test (the shell execs
 the command, so a signal sent reaches the command's own process), whose
 output and errors are read together while it runs: a test can wait for a
 line, signal the program, then wait for its end. A program still running
 when this object goes is killed (SIGKILL).
*/
class RunningProgram {
public:
    typedef std::chrono::steady_clock Clock;

    explicit RunningProgram(const std::string& command) : process(-1), descriptor(-1), status(-1), ended(false) {
        const std::string shellCommand = "exec " + command; // made before the fork: the child only execs
        int output[2];
        if (pipe(output) != 0) {
            return;
        }
        process = fork();
        if (process == 0) {
            // The program starts with the ending signals at their defaults, as from a terminal, whatever the test
            // was started with (a shell's background job ignores SIGINT): an ignored one would stay ignored.
            for (const int ending : {SIGINT, SIGTERM, SIGHUP}) {
                ::signal(ending, SIG_DFL);
            }
            dup2(output[1], STDOUT_FILENO);
            dup2(output[1], STDERR_FILENO);
            close(output[0]);
            close(output[1]);
            execl("/bin/sh", "sh", "-c", shellCommand.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(output[1]);
        descriptor = output[0];
    }

    ~RunningProgram() {
        if (process > 0 && !ended) {
            kill(process, SIGKILL);
            waitpid(process, &status, 0);
        }
        if (descriptor >= 0) {
            close(descriptor);
        }
    }

    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    /*! Reads the output until it holds text or limit has passed; answers whether it does. */
    bool waitForOutput(const std::string& text, std::chrono::milliseconds limit) {
        const Clock::time_point deadline = Clock::now() + limit;
        while (output.find(text) == std::string::npos) {
            if (!readSome(deadline)) {
                return output.find(text) != std::string::npos;
            }
        }
        return true;
    }

    void signal(int number) {
        if (process > 0 && !ended) {
            kill(process, number);
        }
    }

    /*! Reads the output until the program has ended or limit has passed; answers whether it ended. */
    bool waitForEnd(std::chrono::milliseconds limit) {
        const Clock::time_point deadline = Clock::now() + limit;
        while (readSome(deadline)) {
        }
        // The output is closed once the program is gone (or about to be).
        return waitForExit(deadline);
    }

    /*!
     Waits until the program has ended or limit has passed, reading none of
     its output meanwhile (a program that writes much then waits for a full
     pipe); answers whether it ended.
    */
    bool waitForEndUnread(std::chrono::milliseconds limit) { return waitForExit(Clock::now() + limit); }

    /*! Stops reading the output for good: the program's later writes meet a pipe whose reader has gone. */
    void closeOutput() {
        if (descriptor >= 0) {
            close(descriptor);
            descriptor = -1;
        }
    }

    /*! The output and errors read so far. */
    const std::string& getOutput() const { return output; }

    /*! Once ended: the signal that ended the program, or 0 when it exited. */
    int endingSignal() const { return WIFSIGNALED(status) ? WTERMSIG(status) : 0; }

    /*! Once ended: the exit status, or -1 when a signal ended it. */
    int exitStatus() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

private:
    bool waitForExit(Clock::time_point deadline) {
        while (!ended && process > 0 && Clock::now() < deadline) {
            const pid_t done = waitpid(process, &status, WNOHANG);
            if (done == process) {
                ended = true;
            } else {
                usleep(1000);
            }
        }
        return ended;
    }

    // Reads what comes before deadline; false at the output's end or the deadline.
    bool readSome(Clock::time_point deadline) {
        if (descriptor < 0) {
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd readable = {descriptor, POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(left)) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got <= 0) {
            close(descriptor);
            descriptor = -1;
            return false;
        }
        output.append(buffer, static_cast<size_t>(got));
        return true;
    }

    pid_t process;
    int descriptor;
    int status;
    bool ended;
    std::string output;
};

} // namespace testsupport

#endif
