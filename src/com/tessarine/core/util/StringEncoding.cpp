/*
 * Turns an encoding constant into its fixed text name through a single switch, with an empty
 * string for a value that has no case. The spelling follows no single pattern, such as "UTF-8"
 * beside "ShiftJIS", so code that compares these names must use the exact text.
 */
#include "com/tessarine/core/util/StringEncoding.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

std::string stringEncodingName(StringEncoding encoding) {
    // There is no default label, so compilers that check switches over enumerations can report a
    // new constant that has no case here.
    switch (encoding) {
    case STRING_ENCODING_ASCII:
        return "ASCII";
    case STRING_ENCODING_NEXTSTEP:
        return "NEXTSTEP";
    case STRING_ENCODING_JAPANESE_EUC:
        return "JapaneseEUC";
    case STRING_ENCODING_UTF8:
        return "UTF-8";
    case STRING_ENCODING_ISO_LATIN_1:
        return "ISO-LATIN-1";
    case STRING_ENCODING_SYMBOL:
        return "Symbol";
    case STRING_ENCODING_NON_LOSSY_ASCII:
        return "NonLossyASCII";
    case STRING_ENCODING_SHIFT_JIS:
        return "ShiftJIS";
    case STRING_ENCODING_ISO_LATIN_2:
        return "ISO-LATIN-2";
    case STRING_ENCODING_UNICODE:
        return "Unicode";
    case STRING_ENCODING_WINDOWS_CP1251:
        return "WindowsCP1251";
    case STRING_ENCODING_WINDOWS_CP1252:
        return "WindowsCP1252";
    case STRING_ENCODING_WINDOWS_CP1253:
        return "WindowsCP1253";
    case STRING_ENCODING_WINDOWS_CP1254:
        return "WindowsCP1254";
    case STRING_ENCODING_WINDOWS_CP1250:
        return "WindowsCP1250";
    case STRING_ENCODING_ISO_2022_JP:
        return "ISO2022JP";
    case STRING_ENCODING_MAC_OS_ROMAN:
        return "MacOSRoman";
    case STRING_ENCODING_PROPRIETARY:
        return "Proprietary";
    case STRING_ENCODING_UTF32:
        return "UTF-32";
    case STRING_ENCODING_UTF16_BE:
        return "UTF-16BE";
    case STRING_ENCODING_UTF16_LE:
        return "UTF-16LE";
    case STRING_ENCODING_UTF32_BE:
        return "UTF-32BE";
    case STRING_ENCODING_UTF32_LE:
        return "UTF-32LE";
    }
    // Reached only by a value that matches none of the cases, such as a number cast to the type;
    // callers can take the empty string as "no name".
    return std::string();
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
