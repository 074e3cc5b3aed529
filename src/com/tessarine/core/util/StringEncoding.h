#ifndef COM_TESSARINE_CORE_UTIL_STRINGENCODING_H
#define COM_TESSARINE_CORE_UTIL_STRINGENCODING_H

#include <string>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @enum StringEncoding
 Text-encoding codes. The numbers are fixed: they are the codes stored with
 texts and exchanged with scripts and the platform, so an unknown number may
 arrive at any time; the type holds every 32-bit value, and any number not
 listed here stands, like STRING_ENCODING_PROPRIETARY, for no valid encoding.
*/
enum StringEncoding : uint32 {
    STRING_ENCODING_ASCII = 1,
    STRING_ENCODING_NEXTSTEP = 2,
    STRING_ENCODING_JAPANESE_EUC = 3,
    STRING_ENCODING_UTF8 = 4,
    STRING_ENCODING_ISO_LATIN_1 = 5,
    STRING_ENCODING_SYMBOL = 6,
    STRING_ENCODING_NON_LOSSY_ASCII = 7,
    STRING_ENCODING_SHIFT_JIS = 8,
    STRING_ENCODING_ISO_LATIN_2 = 9,
    /*! UTF-16 whose byte order a leading byte-order mark gives. */
    STRING_ENCODING_UNICODE = 10,
    STRING_ENCODING_WINDOWS_CP1251 = 11,
    STRING_ENCODING_WINDOWS_CP1252 = 12,
    STRING_ENCODING_WINDOWS_CP1253 = 13,
    STRING_ENCODING_WINDOWS_CP1254 = 14,
    STRING_ENCODING_WINDOWS_CP1250 = 15,
    STRING_ENCODING_ISO_2022_JP = 21,
    STRING_ENCODING_MAC_OS_ROMAN = 30,
    /*! Also the value that stands for no valid encoding. */
    STRING_ENCODING_PROPRIETARY = 0x10000,
    /*! UTF-32 whose byte order a leading byte-order mark gives. */
    STRING_ENCODING_UTF32 = 0x8C000100,
    STRING_ENCODING_UTF16_BE = 0x90000100,
    STRING_ENCODING_UTF16_LE = 0x94000100,
    STRING_ENCODING_UTF32_BE = 0x98000100,
    STRING_ENCODING_UTF32_LE = 0x9C000100
};

/*!
 The display name of an encoding code ("ASCII", "UTF-8", "ISO-LATIN-1",
 "Unicode", "UTF-16LE", "MacOSRoman", "Proprietary" ...); the empty text for a
 number that is not one of the codes.
*/
std::string stringEncodingName(StringEncoding encoding);

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
