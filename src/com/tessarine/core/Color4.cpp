/*
 * Splits packed 0xRRGGBBAA colours into byte or float components, and routes CSS text through
 * parseCSSColor into that same split.
 */
#include "com/tessarine/core/Color4.h"

#include "com/tessarine/core/CSSColor.h"

namespace com {
namespace tessarine {
namespace core {

template <> void Color4<unsigned char>::setFromRGBA(uint32 packed) {
    // The narrowing cast keeps only the low 8 bits, so no mask is needed: 0x11223344 >> 16 is
    // 0x1122, stored as 0x22.
    r = static_cast<unsigned char>(packed >> 24);
    g = static_cast<unsigned char>(packed >> 16);
    b = static_cast<unsigned char>(packed >> 8);
    a = static_cast<unsigned char>(packed);
}

template <> void Color4<float>::setFromRGBA(uint32 packed) {
    // Here the mask is needed, because a float would take in the higher bytes too.
    r = static_cast<float>(((packed >> 24) & 0xFF) / 255.0);
    g = static_cast<float>(((packed >> 16) & 0xFF) / 255.0);
    b = static_cast<float>(((packed >> 8) & 0xFF) / 255.0);
    a = static_cast<float>((packed & 0xFF) / 255.0);
}

template <> bool Color4<unsigned char>::parseColor(const std::string& text) {
    uint32 packed = 0;
    if (!parseCSSColor(text, packed)) {
        return false;
    }
    setFromRGBA(packed);
    return true;
}

} // namespace core
} // namespace tessarine
} // namespace com
