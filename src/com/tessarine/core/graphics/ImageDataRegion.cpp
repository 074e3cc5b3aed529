/*
 * Clips a pixel rectangle to a drawing target and checks how many bytes a pixel block needs.
 */
#include "com/tessarine/core/graphics/ImageDataRegion.h"

#include <algorithm>

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

ImageDataRegion::ImageDataRegion(uint32 x, uint32 y, uint32 width, uint32 height, uint32 targetWidth,
                                 uint32 targetHeight) {
    // In 32 bits, x 4294967295 plus width 2 would wrap to 1 and seem to lie inside. For x 90,
    // width 20 and a target 100 wide, right is 100 and insideWidth 10.
    const uint64 right = std::min<uint64>(static_cast<uint64>(x) + width, targetWidth);
    const uint64 bottom = std::min<uint64>(static_cast<uint64>(y) + height, targetHeight);
    if (x >= right || y >= bottom) {
        // The members keep their zero defaults, which isEmpty reports.
        return;
    }
    targetX = x;
    targetY = y;
    insideWidth = static_cast<uint32>(right - x);
    insideHeight = static_cast<uint32>(bottom - y);
}

bool ImageDataRegion::byteCount(uint32 width, uint32 height, uint32& byteCount) {
    const uint64 bytes = static_cast<uint64>(width) * height * 4u;
    if (bytes > 0xFFFFFFFFull) {
        // 32768 × 32768 pixels come to 4294967296 bytes, one past the limit; byteCount is left as
        // it was.
        return false;
    }
    byteCount = static_cast<uint32>(bytes);
    return true;
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
