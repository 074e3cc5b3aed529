/*
 * Owns one buffer of 8-bit pixels and converts it between layouts. The size of a pixel follows
 * from hasAlpha, so the operations that add or drop alpha must change buffer and flag together.
 * New buffers go through replacePixels, which frees the old one, and the destructor frees the
 * last.
 */
#include "com/tessarine/core/Image.h"

#include <utility>

#include <algorithm>
#include <cstring>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/io/FileSystem.h"

QPLX_REGISTER_CLASS(com::tessarine::core::Image)

namespace com {
namespace tessarine {
namespace core {

Image::Image()
    : width(0), height(0), bitsPerComponent(0), format(0), pixels(nullptr), hasAlpha(false), premultiplied(false) {
}

Image::~Image() {
    delete[] pixels;
}

// Missing data is passed on as null with length 0 for initWithBytes to refuse. Sides of 0 only
// suit encoded files, which bring their own size.
bool Image::initWithData(const SPData& data, int32 format, int64 maxPixels) {
    return initWithBytes(data ? data->getBytes() : nullptr, data ? data->getLength() : 0, format, 0, 0, 8, maxPixels);
}

int32 Image::getImageFormat(const SPData& data) {
    if (!data) {
        return FORMAT_OTHER;
    }
    switch (io::FileSystem::getFileType(data)) {
    case io::FileSystem::FILE_FORMAT_JPEG:
        return FORMAT_JPEG;
    case io::FileSystem::FILE_FORMAT_PNG:
        return FORMAT_PNG;
    case io::FileSystem::FILE_FORMAT_GIF:
        return FORMAT_GIF;
    default:
        return FORMAT_OTHER;
    }
}

void Image::setData(uint8* pixels, int16 width, int16 height, bool hasAlpha, bool premultiplied) {
    replacePixels(pixels);
    this->width = width;
    this->height = height;
    this->hasAlpha = hasAlpha;
    this->premultiplied = premultiplied;
    bitsPerComponent = 8;
    format = FORMAT_RAW;
}

// With alpha 128, a colour of 64 becomes 64 / (128 / 255) = 127.5, cut to 127, and one of 200
// would give 398, so it is held at 255.
void Image::unpremultiply(uint8* rgba, std::size_t count) {
    for (std::size_t i = 0; i < count * 4; i += 4) {
        const uint8 alpha = rgba[i + 3];
        if (alpha == 255) {
            continue;
        }
        const float32 coverage = alpha / 255.0f;
        for (std::size_t c = 0; c < 3; ++c) {
            uint8& component = rgba[i + c];
            if (alpha == 0) {
                // Nothing to divide by: a colour under no coverage can only have been 0, or saturates.
                component = component == 0 ? 0 : 255;
                continue;
            }
            const float32 value = component / coverage;
            component = value > 255.0f ? 255 : static_cast<uint8>(value);
        }
    }
}

void Image::unpremultiplyAlpha() {
    if (!hasAlpha || !premultiplied) {
        return;
    }
    if (pixels != nullptr) {
        // The sides are signed: a negative one would turn into a huge count when cast, so it
        // counts as 0.
        unpremultiply(pixels, static_cast<std::size_t>(std::max<int16>(width, 0)) * std::max<int16>(height, 0));
    }
    // Cleared even without pixels, and it keeps a second call from dividing the colours again.
    premultiplied = false;
}

void Image::removeAlphaChannel() {
    if (!hasAlpha) {
        return;
    }
    if (pixels != nullptr) {
        const std::size_t count = static_cast<std::size_t>(std::max<int16>(width, 0)) * std::max<int16>(height, 0);
        uint8* rgb = new uint8[count * 3];
        for (std::size_t i = 0; i < count; ++i) {
            std::memcpy(rgb + i * 3, pixels + i * 4, 3);
        }
        // The old buffer is freed here, so the copy must be complete by now.
        replacePixels(rgb);
    }
    hasAlpha = false;
}

void Image::addAlphaChannel() {
    if (hasAlpha) {
        return;
    }
    if (pixels != nullptr) {
        const std::size_t count = static_cast<std::size_t>(std::max<int16>(width, 0)) * std::max<int16>(height, 0);
        uint8* rgba = new uint8[count * 4];
        for (std::size_t i = 0; i < count; ++i) {
            std::memcpy(rgba + i * 4, pixels + i * 3, 3);
            // At full alpha, straight and premultiplied colours are equal, so the premultiplied
            // flag can stay as it is.
            rgba[i * 4 + 3] = 255;
        }
        replacePixels(rgba);
    }
    hasAlpha = true;
}

void Image::flipVertically() {
    if (pixels == nullptr || height <= 1 || width <= 0) {
        return;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * bytesPerPixel();
    // Swaps rows from both ends inwards. With height 5, rows 0 and 4 and then 1 and 3 change
    // places, and row 2 stays.
    for (int32 row = 0; row < height / 2; ++row) {
        std::swap_ranges(pixels + row * stride, pixels + (row + 1) * stride, pixels + (height - 1 - row) * stride);
    }
}

// The pixel operations never adjust the charge: after removeAlphaChannel it keeps its amount until
// another is held.
void Image::holdCharge(util::MemoryBudget::Charge&& newCharge) {
    charge = std::move(newCharge);
}

uint64 Image::getChargedBytes() const {
    return charge.getBytes();
}

int16 Image::getWidth() const {
    return width;
}

int16 Image::getHeight() const {
    return height;
}

int32 Image::getBitsPerComponent() const {
    return bitsPerComponent;
}

int32 Image::getFormat() const {
    return format;
}

uint8* Image::getPixels() const {
    return pixels;
}

bool Image::getHasAlpha() const {
    return hasAlpha;
}

bool Image::isPremultiplied() const {
    return premultiplied;
}

void Image::replacePixels(uint8* newPixels) {
    // Handing back the buffer already held must not free it, or pixels would dangle.
    if (newPixels != pixels) {
        delete[] pixels;
        pixels = newPixels;
    }
}

std::size_t Image::bytesPerPixel() const {
    return hasAlpha ? 4 : 3;
}

} // namespace core
} // namespace tessarine
} // namespace com
