#include "com/tessarine/service/js/utils/UTF8ConversionBuffer.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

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

std::string UTF8ConversionBuffer::convert(JSStringRef string) {
    if (string == nullptr) {
        return std::string();
    }
    ensureBufferCapacity(JSStringGetMaximumUTF8CStringSize(string));
    // The count includes the terminating NUL; a NUL character inside the string is kept.
    const std::size_t written = JSStringGetUTF8CString(string, bytes.get(), size);
    return written > 1 ? std::string(bytes.get(), written - 1) : std::string();
}

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
