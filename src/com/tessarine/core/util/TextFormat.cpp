/*
 * Formats printf-style arguments into a string, first in a stack buffer and, when the measured
 * length does not fit, again in a heap buffer of the exact size.
 */
#include "com/tessarine/core/util/TextFormat.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace com {
namespace tessarine {
namespace core {
namespace util {

std::string formatText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatTextV(format, arguments);
    va_end(arguments);
    return text;
}

std::string formatTextV(const char* format, va_list arguments) {
    char small[256];
    va_list measuring;
    // vsnprintf uses up the list it reads, so measuring takes a copy and leaves the original for
    // the second pass.
    va_copy(measuring, arguments);
    const int needed = std::vsnprintf(small, sizeof small, format, measuring);
    va_end(measuring);
    if (needed < 0) {
        return std::string();
    }
    // The count excludes the closing NUL: 255 characters fit, 256 do not.
    if (static_cast<size_t>(needed) < sizeof small) {
        return std::string(small, std::strlen(small));
    }
    std::vector<char> large(static_cast<size_t>(needed) + 1);
    std::vsnprintf(large.data(), large.size(), format, arguments);
    return std::string(large.data(), std::strlen(large.data()));
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
