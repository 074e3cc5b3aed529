#ifndef COM_TESSARINE_CORE_UTIL_STRINGUTILS_H
#define COM_TESSARINE_CORE_UTIL_STRINGUTILS_H

#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

#include "com/tessarine/core/NumberFormatException.h"
#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class StringUtils
 The system's text helpers: number text both ways, and (in its platform
 subclass) encoding conversion and case mapping.
*/
class StringUtils : public Object {
    QPLX_CLASS_OBJECT
public:
    /*!
     The text of a number as a default, classic-locale stream writes it:
     decimal integers, and reals with six significant digits in printf's %g
     form ("0.1", "100", "1.23457e+06", "1e-05", "inf"). 8-bit integers print
     as numbers, never as characters.
    */
    template <typename T> static std::string toString(const T& value) {
        std::ostringstream stream;
        stream.imbue(std::locale::classic());
        if constexpr (std::is_integral<T>::value && sizeof(T) == 1 && !std::is_same<T, bool>::value) {
            stream << static_cast<int>(value);
        } else {
            stream << value;
        }
        return stream.str();
    }

    /*!
     Reads one number of type T from text: leading white space is skipped, the
     longest prefix that forms a T is read and the rest is ignored (" 42xyz" is
     42, "12.5" as an integer is 12). Throws NumberFormatException with the bare
     message "Cannot convert '<text>'." when no value can be read or the value
     lies outside T's range; out is then unchanged.
    */
    template <typename T> static void convert(const std::string& text, T& out) {
        std::stringstream stream(text);
        stream.imbue(std::locale::classic());
        T value;
        if (!(stream >> value)) {
            throw NumberFormatException("Cannot convert '" + text + "'.");
        }
        out = value;
    }
};

typedef std::shared_ptr<StringUtils> SPStringUtils;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
