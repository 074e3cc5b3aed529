#ifndef COM_TESSARINE_CORE_UTIL_STRINGUTILS_H
#define COM_TESSARINE_CORE_UTIL_STRINGUTILS_H

#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/NumberFormatException.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/util/StringEncoding.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class StringUtils
 The system's text helpers. The static ones are portable: printf-style
 formatting, trimming, Base64 and number text both ways. The virtual ones need
 the platform's text library (encoding conversion and detection, case
 mapping): the platform supplies a subclass, of which the application keeps one
 instance. All are reentrant, and none but convert throws: bad input gets the
 fallback each one describes.
*/
class StringUtils : public Object {
    QPLX_CLASS_OBJECT
public:
    /*!
     The C library's printf formatting of the arguments, of any length, cut at
     the first NUL byte. An empty format pointer gives the empty text.
    */
    static std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

    /*!
     A copy of text without its trailing white space: space, tab, line feed,
     vertical tab, form feed and carriage return. Leading and inner white space
     stay; bytes of 128 and above are never white space.
    */
    static std::string rtrim(const std::string& text);

    /*!
     The RFC 4648 Base64 text of the data's bytes, standard alphabet, "="
     padding, no line breaks. Empty data (or no data) gives the empty text.
    */
    static std::string base64Encode(const SPData& data);

    /*! text with every byte for which keep is false written as "%" and two upper-case hexadecimal digits. */
    static std::string percentEncode(const std::string& text, bool (*keep)(unsigned char byte));

    /*!
     text with every "%" that two hexadecimal digits (either case) follow
     replaced by the byte they write; any other "%" stays as it is.
    */
    static std::string percentDecode(const std::string& text);

    /*!
     The length of the longest beginning of the first length bytes that does
     not end inside a UTF-8 character: a character cut by the end of what
     arrived is left out, to wait for its rest.
    */
    static size_t completeUTF8Length(const char* bytes, size_t length);

    /*!
     The bytes of Base64 text, in a new Data that owns them. Reading stops
     quietly at the first "=" or at the first character outside the alphabet
     (white space and line breaks included); nothing after it is looked at.
     Characters of a final partial group count as zero bits: n of them (2 or 3)
     give n - 1 bytes, a single one gives none. Never fails.
    */
    static SPData base64Decode(const std::string& text);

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

    /*!
     The text re-encoded in ISO Latin 1, one byte per character; the text
     unchanged when it is not valid UTF-8 or holds a character outside Latin 1.
    */
    virtual std::string utf8ToLatin1(const std::string& text) const = 0;

    /*! ISO Latin 1 bytes re-encoded as UTF-8; the text unchanged when the conversion fails. */
    virtual std::string latin1ToUtf8(const std::string& text) const = 0;

    /*!
     The locale-independent Unicode upper-case mapping of UTF-8 text, one
     character possibly becoming several; text that is not valid UTF-8 unchanged.
    */
    virtual std::string toUpperCase(const std::string& text) const = 0;

    /*! As toUpperCase, with the lower-case mapping. */
    virtual std::string toLowerCase(const std::string& text) const = 0;

    /*!
     The bytes decoded in the given encoding, as UTF-8; the empty text when
     they are not valid in it or the code is not a usable encoding.
    */
    virtual std::string dataToString(const SPData& data, StringEncoding encoding) const = 0;

    /*!
     The bytes decoded, as UTF-8, in the encoding detected from them. The
     encoding used (the last one tried when none decodes) is written through
     detected unless it is null. The empty text when no candidate decodes them.
    */
    virtual std::string dataToStringDetectingEncoding(const SPData& data, StringEncoding* detected) const = 0;

private:
    /*! The standard RFC 4648 alphabet, not the URL-safe one. */
    static constexpr char BASE64_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
};

/*!
 MurmurHash64A of length bytes with the seed 0x0000876543234567. Blocks are
 read as little-endian numbers, so the value is the same on every platform:
 it keys tables and names cache files that outlive the process.
*/
uint64 murmurHash64(const char* bytes, uint32 length);

typedef std::shared_ptr<StringUtils> SPStringUtils;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
