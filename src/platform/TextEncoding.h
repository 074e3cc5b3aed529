#ifndef PLATFORM_TEXTENCODING_H
#define PLATFORM_TEXTENCODING_H

#include <cstddef>
#include <string>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class TextEncoding
 Conversion between UTF-8 and the system's character sets (iconv). Conversions
 are strict: a byte sequence that is not valid in its character set, a
 truncated sequence at the end, or a character the target cannot hold fails
 the whole conversion; nothing is ever substituted or dropped. Every call opens
 its own converter, so the functions are reentrant.
*/
class TextEncoding {
public:
    enum Charset {
        ASCII,
        UTF8,
        ISO_LATIN_1,
        ISO_LATIN_2,
        JAPANESE_EUC,
        /*! Shift_JIS in its Windows form (code page 932), with the vendor extensions. */
        SHIFT_JIS,
        ISO_2022_JP,
        WINDOWS_CP1250,
        WINDOWS_CP1251,
        WINDOWS_CP1252,
        WINDOWS_CP1253,
        WINDOWS_CP1254,
        MAC_OS_ROMAN,
        /*! UTF-16 in the byte order of a leading byte-order mark (which is not part of the text), else little-endian.
         */
        UTF16,
        UTF16_BE,
        UTF16_LE,
        /*! UTF-32 in the byte order of a leading byte-order mark (which is not part of the text), else little-endian.
         */
        UTF32,
        UTF32_BE,
        UTF32_LE
    };

    /*!
     Decodes length bytes in charset into UTF-8 text. Answers false, leaving
     text unchanged, when the bytes are not valid in the character set.
    */
    static bool decode(const uint8* bytes, size_t length, Charset charset, std::string& text);

    /*!
     Encodes UTF-8 text in charset (the marked UTF-16 and UTF-32 forms as
     little-endian, without a mark). Answers false, leaving bytes unchanged,
     when text is not valid UTF-8 or holds a character the set cannot hold.
    */
    static bool encode(const std::string& text, Charset charset, std::string& bytes);

    /*! True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF). */
    static bool isValidUTF8(const uint8* bytes, size_t length);
};

} // namespace platform

#endif
