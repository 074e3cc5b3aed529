#ifndef TOOLS_TOOLMESSAGES_H
#define TOOLS_TOOLMESSAGES_H

#include <iostream>
#include <string>

namespace tools {

/*! The build tools' exit statuses: a command line they cannot use, and work that failed. */
const int EXIT_USAGE = 2;
const int EXIT_FAILURE_OF_WORK = 1;

/*! Says on standard error what was wrong with the command line, then the tool's usage; EXIT_USAGE. */
inline int usageError(const char* tool, const std::string& problem, const char* usage) {
    std::cerr << tool << ": " << problem << "\n\n" << usage;
    return EXIT_USAGE;
}

/*! Says on standard error what the user should know of work that went on. */
inline void warning(const char* tool, const std::string& problem) {
    std::cerr << tool << ": WARNING: " << problem << "\n";
}

/*! Says on standard error why the work failed; EXIT_FAILURE_OF_WORK. */
inline int failure(const char* tool, const std::string& problem) {
    std::cerr << tool << ": " << problem << "\n";
    return EXIT_FAILURE_OF_WORK;
}

} // namespace tools

#endif
