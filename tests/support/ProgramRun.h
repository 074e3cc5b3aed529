#ifndef TESTS_SUPPORT_PROGRAMRUN_H
#define TESTS_SUPPORT_PROGRAMRUN_H

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testsupport {

/*! What a run of a program gave: its exit status (-1 when it did not exit) and its output and errors together. */
struct ProgramRun {
    int status = -1;
    std::string output;
};

/*! Runs command through the shell, its output and errors read together. */
inline ProgramRun runProgram(const std::string& command) {
    ProgramRun result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, read);
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

/*! text in single quotes, for the shell. */
inline std::string shellQuoted(const std::string& text) {
    return "'" + text + "'";
}

} // namespace testsupport

#endif
