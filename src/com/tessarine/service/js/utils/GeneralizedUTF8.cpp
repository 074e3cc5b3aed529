#include "com/tessarine/service/js/utils/GeneralizedUTF8.h"

#include <cstdint>
#include <cstring>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

namespace {

const JSChar REPLACEMENT = 0xFFFD;

bool isHighSurrogate(unsigned unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(unsigned unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

char* writeThreeBytes(unsigned unit, char* out) {
    *out++ = static_cast<char>(0xE0 | (unit >> 12));
    *out++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (unit & 0x3F));
    return out;
}

} // namespace

std::size_t encodeUTF16AsUTF8(const JSChar* units, std::size_t count, char* out, LoneSurrogates surrogates) {
    char* const start = out;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned unit = units[i];
        if (unit < 0x80) {
            *out++ = static_cast<char>(unit);
        } else if (unit < 0x800) {
            *out++ = static_cast<char>(0xC0 | (unit >> 6));
            *out++ = static_cast<char>(0x80 | (unit & 0x3F));
        } else if (isHighSurrogate(unit) && i + 1 < count && isLowSurrogate(units[i + 1])) {
            const unsigned character = 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00);
            *out++ = static_cast<char>(0xF0 | (character >> 18));
            *out++ = static_cast<char>(0x80 | ((character >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (character & 0x3F));
        } else if ((isHighSurrogate(unit) || isLowSurrogate(unit)) && surrogates == LoneSurrogates::Replaced) {
            out = writeThreeBytes(REPLACEMENT, out);
        } else {
            out = writeThreeBytes(unit, out);
        }
    }
    return static_cast<std::size_t>(out - start);
}

namespace {

// Writes the units of length bytes at data from out on. A sequence that is no character (a byte that begins
// none, a character cut short, an overlong form, a value above U+10FFFF) becomes U+FFFD, and a lone surrogate's
// three-byte form reads as the surrogate; when wellFormedOnly, either of them ends the decoding instead, with
// false. out is left after the last unit written.
bool decodeInto(const unsigned char* data, std::size_t length, JSChar*& out, bool wellFormedOnly) {
    std::size_t i = 0;
    while (i < length) {
        // Runs of ASCII, the bulk of most texts, are widened eight bytes at a time.
        while (i + 8 <= length) {
            std::uint64_t word;
            std::memcpy(&word, data + i, sizeof word);
            if ((word & 0x8080808080808080ULL) != 0) {
                break;
            }
            for (std::size_t k = 0; k < 8; ++k) {
                out[k] = data[i + k];
            }
            out += 8;
            i += 8;
        }
        if (i >= length) {
            break;
        }
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            *out++ = lead;
            ++i;
            continue;
        }
        // The sequence's length and the range its second byte must lie in (no overlong forms, nothing above
        // U+10FFFF; after ED the surrogates' own forms unless only well-formed text is taken).
        std::size_t size = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            size = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            size = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED && wellFormedOnly ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            size = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        std::size_t taken = 1;
        bool whole = size > 0;
        unsigned character = size == 2 ? (lead & 0x1F) : size == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (; whole && taken < size; ++taken) {
            const unsigned char next = i + taken < length ? data[i + taken] : 0;
            const bool fits = i + taken < length && isContinuation(next) && (taken > 1 || (next >= low && next <= high));
            if (!fits) {
                whole = false;
                break;
            }
            character = (character << 6) | (next & 0x3F);
        }
        i += taken;
        if (!whole) {
            if (wellFormedOnly) {
                return false;
            }
            *out++ = REPLACEMENT;
        } else if (character >= 0x10000) {
            *out++ = static_cast<JSChar>(0xD800 + ((character - 0x10000) >> 10));
            *out++ = static_cast<JSChar>(0xDC00 + ((character - 0x10000) & 0x3FF));
        } else {
            *out++ = static_cast<JSChar>(character);
        }
    }
    return true;
}

} // namespace

std::size_t decodeUTF8IntoUTF16(const char* bytes, std::size_t length, JSChar* out) {
    JSChar* end = out;
    decodeInto(reinterpret_cast<const unsigned char*>(bytes), length, end, false);
    return static_cast<std::size_t>(end - out);
}

bool decodeWellFormedUTF8IntoUTF16(const char* bytes, std::size_t length, JSChar* out, std::size_t& count) {
    JSChar* end = out;
    if (!decodeInto(reinterpret_cast<const unsigned char*>(bytes), length, end, true)) {
        return false;
    }
    count = static_cast<std::size_t>(end - out);
    return true;
}

std::vector<JSChar> decodeUTF8AsUTF16(const char* bytes, std::size_t length) {
    std::vector<JSChar> units(length);
    units.resize(decodeUTF8IntoUTF16(bytes, length, units.data()));
    return units;
}

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
