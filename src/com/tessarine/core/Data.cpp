/*
 * Holds a byte buffer that is either owned or borrowed. The owner flag, set at construction,
 * decides whether release frees the memory. The destructor goes through release as well, so both
 * paths follow one rule.
 */
#include "com/tessarine/core/Data.h"

#include <cstring>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::Data)

namespace com {
namespace tessarine {
namespace core {

Data::Data(void* source, uint32 length, bool copy) : bytes(nullptr), length(length), owner(copy) {
    // A null source with length 0 is accepted: copying then allocates a zero-length array, and
    // borrowing stores null.
    if (source == nullptr && length != 0) {
        QPLX_THROW(NullPointerException, "The given source cannot be null.");
    }
    if (copy) {
        bytes = new uint8[length];
        if (length != 0) {
            std::memcpy(bytes, source, length);
        }
    } else {
        bytes = static_cast<uint8*>(source);
    }
}

Data::Data(uint32 length) : bytes(new uint8[length]), length(length), owner(true) {
}

Data::Data(const std::string& text)
    : bytes(new uint8[text.size()]), length(static_cast<uint32>(text.size())), owner(true) {
    if (!text.empty()) {
        std::memcpy(bytes, text.data(), text.size());
    }
}

Data::~Data() {
    release();
}

SPData Data::New(const std::string& text) {
    return std::make_shared<Data>(text);
}

std::string Data::toString() const {
    // With length 0 the pointer may be null, as after release, so it is not read.
    return length == 0 ? std::string() : std::string(reinterpret_cast<const char*>(bytes), length);
}

uint8* Data::getBytes() const {
    return bytes;
}

uint32 Data::getLength() const {
    return length;
}

void Data::release() {
    if (owner && bytes != nullptr) {
        delete[] bytes;
    }
    // Resetting the fields keeps the destructor from freeing the same bytes again after an
    // explicit release.
    owner = false;
    bytes = nullptr;
    length = 0;
}

} // namespace core
} // namespace tessarine
} // namespace com
