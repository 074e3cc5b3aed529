#ifndef TESTS_SUPPORT_EXCEPTIONASSERTIONS_H
#define TESTS_SUPPORT_EXCEPTIONASSERTIONS_H

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testsupport {

/*!
 Checks the decorated message form "<ShortName>: <text> at <function>:<line>",
 where the function text contains functionName and the line is decimal digits.
 Line numbers are never compared: they move with every edit.
*/
inline ::testing::AssertionResult IsDecorated(const std::string& message, const std::string& shortName,
                                              const std::string& text, const std::string& functionName) {
    const std::string head = shortName + ": " + text + " at ";
    if (message.compare(0, head.size(), head) != 0) {
        return ::testing::AssertionFailure() << "\"" << message << "\" does not begin with \"" << head << "\"";
    }
    const std::string::size_type colon = message.rfind(':');
    if (colon == std::string::npos || colon < head.size() || colon + 1 == message.size()) {
        return ::testing::AssertionFailure() << "\"" << message << "\" does not end in :<line>";
    }
    for (std::string::size_type i = colon + 1; i < message.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(message[i]))) {
            return ::testing::AssertionFailure() << "\"" << message << "\" has no decimal line at its end";
        }
    }
    const std::string function = message.substr(head.size(), colon - head.size());
    if (function.find(functionName) == std::string::npos) {
        return ::testing::AssertionFailure() << "\"" << function << "\" does not name " << functionName;
    }
    return ::testing::AssertionSuccess();
}

} // namespace testsupport

#endif
