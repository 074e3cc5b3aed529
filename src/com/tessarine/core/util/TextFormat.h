#ifndef COM_TESSARINE_CORE_UTIL_TEXTFORMAT_H
#define COM_TESSARINE_CORE_UTIL_TEXTFORMAT_H

#include <cstdarg>
#include <string>
#include <type_traits>

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*! The C library's printf formatting of the arguments, of any length, cut at the first NUL byte. */
std::string formatText(const char* format, ...);

/*! formatText over a va_list. */
std::string formatTextV(const char* format, va_list arguments);

/*!
 The value to hand printf for one argument of a formatting template: the
 characters of a std::string, any other value unchanged. Objects that printf
 cannot take are refused at compile time rather than read as garbage.
*/
inline const char* printfArgument(const std::string& text) {
    return text.c_str();
}

template <typename T> T printfArgument(T value) {
    static_assert(std::is_arithmetic<T>::value || std::is_pointer<T>::value || std::is_enum<T>::value,
                  "printf-style formatting takes numbers, pointers, C strings and std::string only");
    return value;
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
