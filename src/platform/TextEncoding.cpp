#include "platform/TextEncoding.h"

#include <cerrno>
#include <iconv.h>

namespace platform {

namespace {

const char* iconvName(TextEncoding::Charset charset) {
    switch (charset) {
    case TextEncoding::ASCII:
        return "ASCII";
    case TextEncoding::UTF8:
        return "UTF-8";
    case TextEncoding::ISO_LATIN_1:
        return "ISO-8859-1";
    case TextEncoding::ISO_LATIN_2:
        return "ISO-8859-2";
    case TextEncoding::JAPANESE_EUC:
        return "EUC-JP";
    case TextEncoding::SHIFT_JIS:
        return "CP932";
    case TextEncoding::ISO_2022_JP:
        return "ISO-2022-JP";
    case TextEncoding::WINDOWS_CP1250:
        return "CP1250";
    case TextEncoding::WINDOWS_CP1251:
        return "CP1251";
    case TextEncoding::WINDOWS_CP1252:
        return "CP1252";
    case TextEncoding::WINDOWS_CP1253:
        return "CP1253";
    case TextEncoding::WINDOWS_CP1254:
        return "CP1254";
    case TextEncoding::MAC_OS_ROMAN:
        return "MACINTOSH";
    case TextEncoding::UTF16:
    case TextEncoding::UTF16_LE:
        return "UTF-16LE";
    case TextEncoding::UTF16_BE:
        return "UTF-16BE";
    case TextEncoding::UTF32:
    case TextEncoding::UTF32_LE:
        return "UTF-32LE";
    case TextEncoding::UTF32_BE:
        return "UTF-32BE";
    }
    return "";
}

// Runs one whole conversion. iconv reports an invalid sequence (EILSEQ) and
// a sequence cut off by the end of the input (EINVAL) alike as failures here.
bool convert(const char* from, const char* to, const char* input, size_t length, std::string& output) {
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    std::string result;
    char chunk[4096];
    char* in = const_cast<char*>(input);
    size_t inLeft = length;
    bool converted = true;
    while (converted && inLeft > 0) {
        char* out = chunk;
        size_t outLeft = sizeof chunk;
        const size_t status = iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(chunk, static_cast<size_t>(out - chunk));
        // A signal handled meanwhile (the script engine's collector stops threads with one) may leave EINTR in
        // errno: the conversion goes on where it stood, as it does when the chunk is full.
        if (status == static_cast<size_t>(-1) && errno != E2BIG && errno != EINTR) {
            converted = false;
        }
    }
    if (converted) {
        // Back to the initial shift state, which stateful targets (ISO-2022-JP) must write out.
        char* out = chunk;
        size_t outLeft = sizeof chunk;
        converted = iconv(converter, nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1);
        result.append(chunk, static_cast<size_t>(out - chunk));
    }
    iconv_close(converter);
    if (converted) {
        output.swap(result);
    }
    return converted;
}

} // namespace

bool TextEncoding::decode(const uint8* bytes, size_t length, Charset charset, std::string& text) {
    if (bytes == nullptr && length > 0) {
        return false;
    }
    if (length == 0) {
        text.clear();
        return true;
    }
    if (charset == UTF8) {
        // iconv passes values above U+10FFFF and 5-byte forms through, so UTF-8 is checked here.
        if (!isValidUTF8(bytes, length)) {
            return false;
        }
        text.assign(reinterpret_cast<const char*>(bytes), length);
        return true;
    }
    // The marked forms read and drop their byte-order mark here, so that the
    // order without one does not depend on the C library's choice.
    if (charset == UTF16 && length >= 2) {
        if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
            return decode(bytes + 2, length - 2, UTF16_BE, text);
        }
        if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
            return decode(bytes + 2, length - 2, UTF16_LE, text);
        }
    }
    if (charset == UTF32 && length >= 4) {
        if (bytes[0] == 0x00 && bytes[1] == 0x00 && bytes[2] == 0xFE && bytes[3] == 0xFF) {
            return decode(bytes + 4, length - 4, UTF32_BE, text);
        }
        if (bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0x00 && bytes[3] == 0x00) {
            return decode(bytes + 4, length - 4, UTF32_LE, text);
        }
    }
    return convert(iconvName(charset), "UTF-8", reinterpret_cast<const char*>(bytes), length, text);
}

bool TextEncoding::encode(const std::string& text, Charset charset, std::string& bytes) {
    const uint8* utf8 = reinterpret_cast<const uint8*>(text.data());
    if (!isValidUTF8(utf8, text.size())) {
        return false;
    }
    if (charset == UTF8) {
        bytes = text;
        return true;
    }
    return convert("UTF-8", iconvName(charset), text.data(), text.size(), bytes);
}

bool TextEncoding::isValidUTF8(const uint8* bytes, size_t length) {
    size_t index = 0;
    while (index < length) {
        const uint8 lead = bytes[index];
        if (lead < 0x80) {
            ++index;
            continue;
        }
        size_t size;
        uint32 value;
        uint32 smallest;
        if ((lead & 0xE0) == 0xC0) {
            size = 2;
            value = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            size = 3;
            value = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            size = 4;
            value = lead & 0x07;
            smallest = 0x10000;
        } else {
            return false;
        }
        if (length - index < size) {
            return false;
        }
        for (size_t i = 1; i < size; ++i) {
            const uint8 continuation = bytes[index + i];
            if ((continuation & 0xC0) != 0x80) {
                return false;
            }
            value = (value << 6) | (continuation & 0x3F);
        }
        if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        index += size;
    }
    return true;
}

} // namespace platform
