/*
 * Formats, trims and hashes text, and converts bytes to and from percent and Base64 form. The
 * functions keep no state between calls. Both decoders look characters up through helpers that
 * answer -1 for a byte outside their digits: the Base64 decoder stops there, while the percent
 * decoder copies the "%" as it stands. Formatting, Base64 encoding and hashing log a missing input
 * and answer as for an empty one.
 */
#include "com/tessarine/core/util/StringUtils.h"

#include <cstdarg>
#include <limits>
#include <vector>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/util/TextFormat.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::util::StringUtils)

namespace com {
namespace tessarine {
namespace core {
namespace util {

namespace {

// The C locale's white space, spelled out so that the process's locale and
// the signedness of char can never change the answer.
bool isCWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The value of a Base64 character, or -1 for any other byte (ASCII ranges
// spelled out for the same reason as above).
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    // Padding lands here too: "=" gives -1, which ends the loop in base64Decode.
    return -1;
}

// The value of a hexadecimal digit, or -1 for any other byte.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::string StringUtils::format(const char* format, ...) {
    // Checked here because formatTextV passes the pointer straight to vsnprintf, where a null
    // format is undefined behaviour.
    if (format == nullptr) {
        QPLX_LOG_ERROR("No format text was given; the result is empty.");
        return std::string();
    }
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatTextV(format, arguments);
    va_end(arguments);
    return text;
}

std::string StringUtils::rtrim(const std::string& text) {
    // One past the last character kept; text of white space alone brings it down to 0 and gives
    // the empty text.
    std::string::size_type end = text.size();
    while (end > 0 && isCWhiteSpace(text[end - 1])) {
        --end;
    }
    return text.substr(0, end);
}

std::string StringUtils::percentEncode(const std::string& text, bool (*keep)(unsigned char byte)) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char character : text) {
        // Through unsigned char, since a negative char shifted right would index before the start
        // of HEX. Byte 0xE9 gives digits 14 and 9, so "%E9".
        const unsigned char byte = static_cast<unsigned char>(character);
        if (keep(byte)) {
            encoded += character;
        } else {
            encoded += '%';
            encoded += HEX[byte >> 4];
            encoded += HEX[byte & 0x0F];
        }
    }
    return encoded;
}

// Steps back from the end to the last byte that is not a continuation byte (10xxxxxx) and compares
// the length its high bits announce with the bytes present. For 'a', 0xE2, 0x82 it stops at index
// 1, needs 3 bytes, finds 2 and returns 1.
size_t StringUtils::completeUTF8Length(const char* bytes, size_t length) {
    size_t start = length;
    // A character is at most 4 bytes: look back over at most 3 continuation bytes for its first byte.
    for (size_t back = 0; back < 4 && start > 0; ++back) {
        --start;
        const unsigned char byte = static_cast<unsigned char>(bytes[start]);
        if ((byte & 0xC0) != 0x80) {
            const size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return length - start < needed ? start : length;
        }
    }
    // No first byte within reach: the input is empty or malformed, and all of it is passed on, as
    // waiting for more bytes could not complete it.
    return length;
}

std::string StringUtils::percentDecode(const std::string& text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        // The length test comes before the digit tests, so a "%" or "%4" at the end is copied
        // unchanged.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            // With the loop's own step this passes all three characters. Decoded output is not
            // scanned again: "%2541" becomes "%41", not "A".
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::string StringUtils::base64Encode(const SPData& data) {
    if (!data) {
        QPLX_LOG_ERROR("No data was given to encode in Base64; the result is empty.");
        return std::string();
    }
    const uint8* bytes = data->getBytes();
    const uint32 length = data->getLength();
    std::string text;
    // Four characters for each group of three bytes, rounded up: 4 bytes reserve 8. The cast comes
    // before the addition so that, where size_t is wider, a length near the uint32 maximum does
    // not wrap.
    text.reserve((static_cast<size_t>(length) + 2) / 3 * 4);
    uint32 index = 0;
    for (; index + 3 <= length; index += 3) {
        const uint32 group = (bytes[index] << 16) | (bytes[index + 1] << 8) | bytes[index + 2];
        text += BASE64_ALPHABET[(group >> 18) & 0x3F];
        text += BASE64_ALPHABET[(group >> 12) & 0x3F];
        text += BASE64_ALPHABET[(group >> 6) & 0x3F];
        text += BASE64_ALPHABET[group & 0x3F];
    }
    const uint32 left = length - index;
    if (left > 0) {
        // The absent bytes count as zero bits. A single byte 0x41 makes the group 0x410000, whose
        // top two sextets are both 16, giving "QQ==".
        const uint32 group = (bytes[index] << 16) | (left == 2 ? bytes[index + 1] << 8 : 0);
        text += BASE64_ALPHABET[(group >> 18) & 0x3F];
        text += BASE64_ALPHABET[(group >> 12) & 0x3F];
        text += left == 2 ? BASE64_ALPHABET[(group >> 6) & 0x3F] : '=';
        text += '=';
    }
    return text;
}

SPData StringUtils::base64Decode(const std::string& text) {
    std::vector<uint8> bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    uint32 group = 0;
    int count = 0;
    for (char c : text) {
        const int value = base64Value(c);
        if (value < 0) {
            break;
        }
        // Each character adds six low bits, so four of them fill the 24 bits that are split into
        // three bytes.
        group = (group << 6) | static_cast<uint32>(value);
        if (++count == 4) {
            bytes.push_back(static_cast<uint8>(group >> 16));
            bytes.push_back(static_cast<uint8>(group >> 8));
            bytes.push_back(static_cast<uint8>(group));
            group = 0;
            count = 0;
        }
    }
    // A partial group: the missing characters are zero bits, and n characters
    // carry n - 1 whole bytes.
    if (count > 1) {
        // Moves the bits to where a full group would have them. "QQ" leaves 16 * 64 + 16 = 1040;
        // shifted by 12 that is 0x410000, and the top byte is 0x41.
        group <<= 6 * (4 - count);
        bytes.push_back(static_cast<uint8>(group >> 16));
        if (count == 3) {
            bytes.push_back(static_cast<uint8>(group >> 8));
        }
    }
    // Must precede the narrowing cast below, which would otherwise silently cut the size.
    if (bytes.size() > std::numeric_limits<uint32>::max()) {
        QPLX_LOG_ERROR("The Base64 text decodes to more bytes than a Data can hold; the result is empty.");
        return std::make_shared<Data>(0u);
    }
    return std::make_shared<Data>(bytes.data(), static_cast<uint32>(bytes.size()), true);
}

// Mixes whole 8-byte blocks into the state, then the remaining bytes, then scrambles the result.
// The seed, multiplier, shift and byte order all shape the value, so changing one changes the keys
// and file names derived from it.
uint64 murmurHash64(const char* bytes, uint32 length) {
    const uint64 multiplier = 0xC6A4A7935BD1E995ULL;
    const int shift = 47;
    const uint64 seed = 0x0000876543234567ULL;
    if (bytes == nullptr && length > 0) {
        QPLX_LOG_ERROR("No bytes were given to hash with a length of %u; hashing no bytes instead.", length);
        // Set before the length enters the starting state, so the result equals the hash of empty
        // input.
        length = 0;
    }
    // Unsigned bytes matter: a negative char would sign-extend and set all the higher bits when
    // widened.
    const uint8* data = reinterpret_cast<const uint8*>(bytes);

    uint64 h = seed ^ (static_cast<uint64>(length) * multiplier);
    const uint32 blocks = length / 8;
    for (uint32 block = 0; block < blocks; ++block) {
        // Assembled byte by byte: little-endian on every host, and no unaligned loads.
        uint64 k = 0;
        for (int i = 0; i < 8; ++i) {
            k |= static_cast<uint64>(data[block * 8 + i]) << (8 * i);
        }
        k *= multiplier;
        k ^= k >> shift;
        k *= multiplier;
        h ^= k;
        h *= multiplier;
    }
    const uint32 left = length % 8;
    if (left > 0) {
        // For 11 bytes there is one block, and the tail is the 3 bytes from index 8.
        const uint8* tail = data + blocks * 8;
        for (uint32 i = 0; i < left; ++i) {
            h ^= static_cast<uint64>(tail[i]) << (8 * i);
        }
        h *= multiplier;
    }
    // Lets the high bits reach the low ones, which the multiplications alone carry only upward.
    h ^= h >> shift;
    h *= multiplier;
    h ^= h >> shift;
    return h;
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
