#ifndef COM_TESSARINE_CORE_CSSCOLORSCANNER_H
#define COM_TESSARINE_CORE_CSSCOLORSCANNER_H

#include <cstddef>
#include <string>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class CSSColorScanner
 Reads a text against a scanf-style format, as the CSS colour forms are
 written ("rgb(%d,%d,%d)", "#%2x%2x%2x", "hsla(%d,%d%%,%d%%,%f)"), with the C
 library's rules for where numbers may stand: a number may follow white
 space; any other character of the format must match the next character of
 the text exactly; the first mismatch ends the scan, and what follows the
 last directive is not looked at.

 Unlike sscanf every read is defined: integers saturate at the 32-bit range,
 a real too large for a double reads as infinity (one too small as 0), and
 "nan", "inf" and "infinity" read as such. Conversions: %d (decimal integer),
 %Nx (up to N hexadecimal digits, the sign counting towards N), %f (real),
 %% (a percent sign).
*/
class CSSColorScanner {
public:
    /*!
     Scans text against format, storing the numbers it reads in values in
     order (up to capacity), and answers how many it read.
    */
    static std::size_t scan(const std::string& text, const char* format, float64* values, std::size_t capacity);

private:
    explicit CSSColorScanner(const std::string& text);

    void skipWhiteSpace();
    bool readInteger(float64& value);
    bool readHexadecimal(std::size_t width, float64& value);
    bool readReal(float64& value);
    bool readSigned(bool hexadecimal, std::size_t width, float64& value);
    bool readWord(const char* word);
    std::size_t readDigits(bool hexadecimal, std::size_t width, float64& value);

    const std::string& text;
    std::size_t position;
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
