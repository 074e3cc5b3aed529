/*
 * Turns byte buffers in many encodings into UTF-8 text, converts between UTF-8 and Latin-1, and
 * changes letter case, leaving the conversions themselves to TextEncoding and UnicodeCase. Both
 * methods that take a data buffer translate the portable encoding code into a converter charset
 * with findCharset, one directly and one through decode. No state is kept between calls. A failed
 * conversion gives the input back where a string came in, but an empty text where a data buffer
 * came in, so an empty result can mean either failure or empty data.
 */
#include "ios/com/tessarine/core/util/IOSStringUtils.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "platform/TextEncoding.h"
#include "platform/UnicodeCase.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::util::IOSStringUtils)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace util {

using ::com::tessarine::core::SPData;
using ::com::tessarine::core::util::StringEncoding;
using ::com::tessarine::core::util::stringEncodingName;
using ::platform::TextEncoding;

namespace {

// The two failures are kept apart only so that dataToString can log them differently; decode
// treats them alike.
enum class CharsetLookup { FOUND, NO_CONVERTER, INVALID_CODE };

// Writes charset only when it answers FOUND. Callers pass an uninitialised variable, so they must
// check the answer before reading it.
CharsetLookup findCharset(StringEncoding encoding, TextEncoding::Charset& charset) {
    using namespace ::com::tessarine::core::util;
    switch (encoding) {
    case STRING_ENCODING_ASCII:
        charset = TextEncoding::ASCII;
        return CharsetLookup::FOUND;
    case STRING_ENCODING_JAPANESE_EUC:
        charset = TextEncoding::JAPANESE_EUC;
        return CharsetLookup::FOUND;
    case STRING_ENCODING_UTF8:
        charset = TextEncoding::UTF8;
        return CharsetLookup::FOUND;
    case STRING_ENCODING_ISO_LATIN_1:
        charset = TextEncoding::ISO_LATIN_1;
        return CharsetLookup::FOUND;
    case STRING_ENCODING_SHIFT_JIS:
        charset = TextEncoding::SHIFT_JIS;
        return CharsetLookup::FOUND;
    case STRING_ENCODING_ISO_LATIN_2:
        charset = TextEncoding::ISO_LATIN_2;
        return CharsetLookup::FOUND;
    // This code fixes no byte order, unlike the BE and LE ones below; detection uses it for both
    // UTF-16 marks.
    case STRING_ENCODING_UNICODE:
        charset = TextEncoding::UTF16;
        return CharsetLookup::FOUND;
    case STRING_ENCODING_WINDOWS_CP1251:
        charset = TextEncoding::WINDOWS_CP1251;
        return CharsetLookup::FOUND;
    case STRING_ENCODING_WINDOWS_CP1252:
        charset = TextEncoding::WINDOWS_CP1252;
        return CharsetLookup::FOUND;
    case STRING_ENCODING_WINDOWS_CP1253:
        charset = TextEncoding::WINDOWS_CP1253;
        return CharsetLookup::FOUND;
    case STRING_ENCODING_WINDOWS_CP1254:
        charset = TextEncoding::WINDOWS_CP1254;
        return CharsetLookup::FOUND;
    case STRING_ENCODING_WINDOWS_CP1250:
        charset = TextEncoding::WINDOWS_CP1250;
        return CharsetLookup::FOUND;
    case STRING_ENCODING_ISO_2022_JP:
        charset = TextEncoding::ISO_2022_JP;
        return CharsetLookup::FOUND;
    case STRING_ENCODING_MAC_OS_ROMAN:
        charset = TextEncoding::MAC_OS_ROMAN;
        return CharsetLookup::FOUND;
    case STRING_ENCODING_UTF32:
        charset = TextEncoding::UTF32;
        return CharsetLookup::FOUND;
    case STRING_ENCODING_UTF16_BE:
        charset = TextEncoding::UTF16_BE;
        return CharsetLookup::FOUND;
    case STRING_ENCODING_UTF16_LE:
        charset = TextEncoding::UTF16_LE;
        return CharsetLookup::FOUND;
    case STRING_ENCODING_UTF32_BE:
        charset = TextEncoding::UTF32_BE;
        return CharsetLookup::FOUND;
    case STRING_ENCODING_UTF32_LE:
        charset = TextEncoding::UTF32_LE;
        return CharsetLookup::FOUND;
    // These are known encodings without a converter charset, so the log can give their names.
    case STRING_ENCODING_NEXTSTEP:
    case STRING_ENCODING_SYMBOL:
    case STRING_ENCODING_NON_LOSSY_ASCII:
        return CharsetLookup::NO_CONVERTER;
    case STRING_ENCODING_PROPRIETARY:
        return CharsetLookup::INVALID_CODE;
    }
    // The switch has no default, so a number that matches no enumerator ends here and counts as
    // invalid too.
    return CharsetLookup::INVALID_CODE;
}

// Logs nothing, because detection expects some attempts to fail. The data must not be null. The &&
// keeps charset from being read unless findCharset has set it.
bool decode(const SPData& data, StringEncoding encoding, std::string& text) {
    TextEncoding::Charset charset;
    return findCharset(encoding, charset) == CharsetLookup::FOUND &&
           TextEncoding::decode(data->getBytes(), data->getLength(), charset, text);
}

bool startsWith(const SPData& data, const uint8* mark, uint32 length) {
    // Checking the length first keeps the loop inside the buffer: 3 bytes can never match a 4-byte
    // mark.
    if (data->getLength() < length) {
        return false;
    }
    for (uint32 i = 0; i < length; ++i) {
        if (data->getBytes()[i] != mark[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

// For example, the bytes C3 A9 (é) become the single byte E9. If encoding fails, the UTF-8 input
// comes back unchanged and the caller is not told.
std::string IOSStringUtils::utf8ToLatin1(const std::string& text) const {
    std::string latin1;
    return TextEncoding::encode(text, TextEncoding::ISO_LATIN_1, latin1) ? latin1 : text;
}

std::string IOSStringUtils::latin1ToUtf8(const std::string& text) const {
    std::string utf8;
    // The result goes into a separate string, so a failed decode cannot leave partial output in
    // what is returned.
    return TextEncoding::decode(reinterpret_cast<const uint8*>(text.data()), text.size(), TextEncoding::ISO_LATIN_1,
                                utf8)
               ? utf8
               : text;
}

std::string IOSStringUtils::toUpperCase(const std::string& text) const {
    std::string upper;
    return ::platform::UnicodeCase::toUpper(text, upper) ? upper : text;
}

std::string IOSStringUtils::toLowerCase(const std::string& text) const {
    std::string lower;
    return ::platform::UnicodeCase::toLower(text, lower) ? lower : text;
}

std::string IOSStringUtils::dataToString(const SPData& data, StringEncoding encoding) const {
    if (!data) {
        QPLX_LOG_ERROR("No data was given to decode; the text is empty.");
        return std::string();
    }
    TextEncoding::Charset charset;
    // Calls findCharset itself rather than decode, so that the reason for a failure can be logged.
    // Past this switch charset is always set.
    switch (findCharset(encoding, charset)) {
    case CharsetLookup::FOUND:
        break;
    case CharsetLookup::NO_CONVERTER:
        QPLX_LOG_ERROR("Text in the encoding %s cannot be decoded on this platform; the text is empty.",
                       stringEncodingName(encoding));
        return std::string();
    case CharsetLookup::INVALID_CODE:
        // Logged as a number, since the value may match no enumerator.
        QPLX_LOG_ERROR("%u is not a text encoding that can be decoded; the text is empty.",
                       static_cast<unsigned>(encoding));
        return std::string();
    }
    std::string text;
    // Bytes that do not decode give an empty text without a log line, and anything already written
    // to text is dropped.
    return TextEncoding::decode(data->getBytes(), data->getLength(), charset, text) ? text : std::string();
}

// Tries a byte order mark first, then a fixed list of candidates, and stops at the first encoding
// that decodes the whole buffer. When every attempt fails, the text is empty and detected holds
// the last candidate, ASCII, so detected alone does not prove success.
std::string IOSStringUtils::dataToStringDetectingEncoding(const SPData& data, StringEncoding* detected) const {
    using namespace ::com::tessarine::core::util;
    if (!data) {
        QPLX_LOG_ERROR("No data was given to decode; the text is empty.");
        if (detected != nullptr) {
            *detected = STRING_ENCODING_PROPRIETARY;
        }
        return std::string();
    }

    // Marks are looked for only in buffers of 5 bytes or more; shorter ones go
    // straight to the candidates, so that their detection stays what it always was.
    static const uint32 SMALLEST_MARKED_LENGTH = 5;
    static const uint8 UTF32_BIG_ENDIAN_MARK[] = {0x00, 0x00, 0xFE, 0xFF};
    static const uint8 UTF32_LITTLE_ENDIAN_MARK[] = {0xFF, 0xFE, 0x00, 0x00};
    static const uint8 UTF16_BIG_ENDIAN_MARK[] = {0xFE, 0xFF};
    static const uint8 UTF16_LITTLE_ENDIAN_MARK[] = {0xFF, 0xFE};

    StringEncoding tried = STRING_ENCODING_PROPRIETARY;
    std::string text;
    bool decoded = false;
    // The bytes FF FE 41 00 are only 4 long, so their mark is not looked at and UTF-8 is tried
    // first.
    if (data->getLength() >= SMALLEST_MARKED_LENGTH) {
        // The 4-byte marks must be tested before the 2-byte ones: FF FE 00 00 also begins with FF
        // FE and would otherwise be taken for UTF-16.
        if (startsWith(data, UTF32_BIG_ENDIAN_MARK, 4) || startsWith(data, UTF32_LITTLE_ENDIAN_MARK, 4)) {
            tried = STRING_ENCODING_UTF32;
            // The mark is passed on with the rest of the data. If this decode fails, decoded stays
            // false and the candidates below still get their turn.
            decoded = decode(data, tried, text);
        } else if (startsWith(data, UTF16_BIG_ENDIAN_MARK, 2) || startsWith(data, UTF16_LITTLE_ENDIAN_MARK, 2)) {
            tried = STRING_ENCODING_UNICODE;
            decoded = decode(data, tried, text);
        }
    }
    // The order is the preference, as the first success wins. UTF-8 leads because its multi-byte
    // sequences have a strict form, while a single-byte encoding tried earlier could accept the
    // same bytes as wrong characters.
    static const StringEncoding CANDIDATES[] = {STRING_ENCODING_UTF8, STRING_ENCODING_MAC_OS_ROMAN,
                                                STRING_ENCODING_WINDOWS_CP1252, STRING_ENCODING_ASCII};
    // Does not run at all when a marked buffer has decoded, so tried keeps the encoding chosen by
    // the mark.
    for (size_t i = 0; !decoded && i < sizeof CANDIDATES / sizeof CANDIDATES[0]; ++i) {
        tried = CANDIDATES[i];
        decoded = decode(data, tried, text);
    }
    if (detected != nullptr) {
        *detected = tried;
    }
    // Checks decoded rather than text, because a failed last attempt may have left something in
    // text.
    return decoded ? text : std::string();
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
