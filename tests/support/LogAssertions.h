#ifndef TESTS_SUPPORT_LOGASSERTIONS_H
#define TESTS_SUPPORT_LOGASSERTIONS_H

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

/*!
 Checks that output (captured standard output) holds a log line of the given
 level tag ("QPLX_LOG_INFO") whose message is message; a message may span
 several lines.
*/
inline ::testing::AssertionResult Logged(const std::string& output, const std::string& level,
                                         const std::string& message) {
    const std::string::size_type found = output.find(": " + message);
    if (found == std::string::npos) {
        return ::testing::AssertionFailure() << "no line says \"" << message << "\" in:\n" << output;
    }
    const std::string::size_type lineStart = output.rfind("QPLX_LOG_", found);
    if (lineStart == std::string::npos || output.compare(lineStart, level.size() + 1, level + ":") != 0) {
        return ::testing::AssertionFailure() << "\"" << message << "\" is not logged at " << level << " in:\n"
                                             << output;
    }
    return ::testing::AssertionSuccess();
}

/*! The position of message in output, npos when it is missing: for checking the order of lines. */
inline std::string::size_type positionOf(const std::string& output, const std::string& message) {
    return output.find(": " + message);
}

/*! How many times text occurs in output. */
inline std::size_t timesLogged(const std::string& output, const std::string& text) {
    std::size_t times = 0;
    for (std::string::size_type at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) {
        ++times;
    }
    return times;
}

} // namespace testsupport

#endif
