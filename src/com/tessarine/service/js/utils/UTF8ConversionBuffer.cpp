#include "com/tessarine/service/js/utils/UTF8ConversionBuffer.h"

#include <cstring>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

namespace {

// From this many characters on a string is first tried straight into its text, as though it were plain ASCII,
// as most large texts are (a saved game as JSON): it then costs one copy of itself instead of two.
const std::size_t DIRECT_FROM = 1 << 20;

// Whether length bytes are all ASCII; read eight at a time, as it runs over whole large texts.
bool isAscii(const char* text, std::size_t length) {
    uint64 any = 0;
    std::size_t i = 0;
    for (; i + sizeof any <= length; i += sizeof any) {
        uint64 word;
        std::memcpy(&word, text + i, sizeof word);
        any |= word;
    }
    for (; i < length; ++i) {
        any |= static_cast<unsigned char>(text[i]);
    }
    return (any & 0x8080808080808080ULL) == 0;
}

// How many UTF-16 units length bytes of UTF-8 hold: a 4-byte character takes two.
std::size_t utf16Length(const char* text, std::size_t length) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        units += (byte & 0xC0) != 0x80;
        units += byte >= 0xF0;
    }
    return units;
}

} // namespace

UTF8ConversionBuffer::UTF8ConversionBuffer() : bytes(new char[INITIAL_SIZE]), size(INITIAL_SIZE) {
}

void UTF8ConversionBuffer::ensureBufferCapacity(std::size_t maximumSize) {
    if (maximumSize + SLACK > size) {
        bytes.reset();
        bytes.reset(new char[maximumSize + SLACK]);
        size = maximumSize + SLACK;
    }
}

std::size_t UTF8ConversionBuffer::getSize() const {
    return size;
}

std::string UTF8ConversionBuffer::convert(JSStringRef string, LoneSurrogates surrogates) {
    if (string == nullptr) {
        return std::string();
    }
    const std::size_t length = JSStringGetLength(string);
    if (length >= DIRECT_FROM) {
        std::string text(length, '\0');
        // The NUL that ends what the engine writes goes where the text's own terminator is. A text cut short (at
        // a lone surrogate) is shorter; length bytes of ASCII alone are all of the string's characters.
        const std::size_t written = JSStringGetUTF8CString(string, &text[0], length + 1);
        if (written == length + 1 && isAscii(text.data(), length)) {
            return text;
        }
    }
    ensureBufferCapacity(JSStringGetMaximumUTF8CStringSize(string));
    // The engine's own conversion reads a string of 8-bit characters without widening it, but it stops at a
    // lone surrogate: when the characters it wrote fall short of the string's, the string is converted again
    // from its UTF-16 units. The count includes the terminating NUL; a NUL character inside is kept.
    const std::size_t written = JSStringGetUTF8CString(string, bytes.get(), size);
    const std::size_t converted = written > 0 ? written - 1 : 0;
    if (utf16Length(bytes.get(), converted) == length) {
        return std::string(bytes.get(), converted);
    }
    const std::size_t encoded = encodeUTF16AsUTF8(JSStringGetCharactersPtr(string), length, bytes.get(), surrogates);
    return std::string(bytes.get(), encoded);
}

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
