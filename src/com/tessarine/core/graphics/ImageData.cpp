/*
 * Keeps the given pixel pointer without copying it, so storage it does not own must outlive its
 * use here.
 */
#include "com/tessarine/core/graphics/ImageData.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

ImageData::ImageData(uint32 width, uint32 height, uint8* pixels, bool ownsPixels)
    : width(width), height(height), pixels(pixels), scaled(false), ownsPixels(ownsPixels) {
}

ImageData::~ImageData() {
    if (ownsPixels) {
        // An empty result holds null, which delete[] ignores.
        delete[] pixels;
    }
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
