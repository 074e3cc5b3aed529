/*
 * Moves RGBA pixels between a bound OpenGL ES target and ImageData rows. A read scales the
 * rectangle if asked, checks its byte size, clears the storage and fills in only the part inside
 * the target. A write starts with prepareWrite, which clips and packs; its region and packed
 * pointer then go to writeBoundTexture or, for the screen, to uploadTemporary. That pointer may
 * lead into the ImageData or the caller's storage vector, so both must stay unchanged until the
 * upload returns.
 */
#include "com/tessarine/core/graphics/ImageDataTransfer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/MathUtils.h"
#include "com/tessarine/core/Texture2D.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

// Reads the inside part into a tightly packed buffer, then spreads its rows over pixels, whose
// rows are the full width long. Bytes outside the target are not touched, so the caller must clear
// them first.
void readInside(uint32 x, uint32 y, uint32 width, uint32 height, uint32 targetWidth, uint32 targetHeight,
                bool screen, uint8* pixels) {
    const ImageDataRegion region(x, y, width, height, targetWidth, targetHeight);
    if (region.isEmpty()) {
        return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(region.insideWidth) * 4;
    std::vector<uint8> inside(rowBytes * region.insideHeight);
    // Pack alignment is lasting GL state: a value of 8 left by other code would pad a row of 3
    // pixels from 12 to 16 bytes and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // glReadPixels counts rows from the bottom. On a screen 100 high, y 10 with 20 rows inside
    // gives readY 70, and output row 0 then comes from buffer row 19, framebuffer row 89.
    const GLint readY = screen ? static_cast<GLint>(targetHeight - region.targetY - region.insideHeight)
                               : static_cast<GLint>(region.targetY);
    glReadPixels(static_cast<GLint>(region.targetX), readY, static_cast<GLsizei>(region.insideWidth),
                 static_cast<GLsizei>(region.insideHeight), GL_RGBA, GL_UNSIGNED_BYTE, inside.data());
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (uint32 row = 0; row < region.insideHeight; ++row) {
        const uint32 sourceRow = screen ? region.insideHeight - 1 - row : row;
        std::memcpy(pixels + row * stride, inside.data() + sourceRow * rowBytes, rowBytes);
    }
}

} // namespace

// The limit is applied before the cast, because converting a float beyond the integer's range is
// undefined. 5 × 1.5 gives 7. The factor must not be negative.
uint32 ImageDataTransfer::scale(uint32 value, float32 factor) {
    return static_cast<uint32>(std::min(static_cast<float64>(value) * factor, 4294967295.0));
}

SPImageData ImageDataTransfer::read(uint32 x, uint32 y, uint32 width, uint32 height, bool scaled,
                                    float32 superSampling, GraphicsContext::ImageDataAllocator* allocator,
                                    uint32 targetWidth, uint32 targetHeight, bool screen) {
    bool wasScaled = false;
    if (scaled && superSampling != 1.0f && superSampling > 0.0f) {
        x = scale(x, superSampling);
        y = scale(y, superSampling);
        width = scale(width, superSampling);
        height = scale(height, superSampling);
        wasScaled = true;
    }
    uint32 byteCount = 0;
    // Checked after scaling, since a factor of 2 makes four times the bytes.
    if (!ImageDataRegion::byteCount(width, height, byteCount)) {
        QPLX_LOG_ERROR("Image data of %u x %u pixels is too large to read.", width, height);
        return std::make_shared<ImageData>(0, 0, nullptr, true);
    }
    uint8* pixels = allocator != nullptr ? allocator->allocate(byteCount) : new uint8[byteCount];
    if (pixels == nullptr) {
        QPLX_LOG_ERROR("No storage for image data of %u x %u pixels.", width, height);
        return std::make_shared<ImageData>(0, 0, nullptr, true);
    }
    // new[] leaves the bytes uninitialised, and readInside skips whatever lies outside the target.
    std::memset(pixels, 0, byteCount);
    readInside(x, y, width, height, targetWidth, targetHeight, screen, pixels);
    const SPImageData result = std::make_shared<ImageData>(width, height, pixels, true);
    result->scaled = wasScaled;
    return result;
}

const uint8* ImageDataTransfer::packInside(const ImageData& imageData, const ImageDataRegion& region,
                                           std::vector<uint8>& storage) {
    const std::size_t rowBytes = static_cast<std::size_t>(region.insideWidth) * 4;
    const std::size_t stride = static_cast<std::size_t>(imageData.width) * 4;
    // Equal row lengths mean that no columns were cut off. Rows cut at the bottom need no copy, as
    // an upload reads insideHeight rows from the start.
    if (rowBytes == stride) {
        return imageData.pixels;
    }
    storage.resize(rowBytes * region.insideHeight);
    for (uint32 row = 0; row < region.insideHeight; ++row) {
        std::memcpy(storage.data() + row * rowBytes, imageData.pixels + row * stride, rowBytes);
    }
    return storage.data();
}

bool ImageDataTransfer::prepareWrite(uint32 x, uint32 y, const ImageData& imageData, float32 scale,
                                     uint32 targetWidth, uint32 targetHeight, ImageDataRegion& region,
                                     const uint8*& packed, std::vector<uint8>& storage) {
    if (imageData.scaled && scale != 1.0f) {
        // Only the position is scaled: the width and height of scaled data already count
        // supersampled pixels. The class name is needed because the parameter scale hides the
        // method.
        x = ImageDataTransfer::scale(x, scale);
        y = ImageDataTransfer::scale(y, scale);
    }
    region = ImageDataRegion(x, y, imageData.width, imageData.height, targetWidth, targetHeight);
    if (region.isEmpty()) {
        // packed and storage are not set here, so a caller must not upload after false.
        return false;
    }
    packed = packInside(imageData, region, storage);
    return true;
}

// The bound texture must already have storage covering the region, since glTexSubImage2D replaces
// texels and allocates none.
void ImageDataTransfer::writeBoundTexture(const ImageDataRegion& region, const uint8* packed) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(region.targetX), static_cast<GLint>(region.targetY),
                    static_cast<GLsizei>(region.insideWidth), static_cast<GLsizei>(region.insideHeight), GL_RGBA,
                    GL_UNSIGNED_BYTE, packed);
}

TransformationMatrix ImageDataTransfer::screenFlip(uint32 height) {
    TransformationMatrix flip;
    // The order matters: a shift and a mirror do not commute, so swapping these calls would move
    // the picture by a different offset.
    flip.translate(0.0f, static_cast<float32>(height));
    flip.scale(1.0f, -1.0f);
    return flip;
}

SPTextureFrame ImageDataTransfer::uploadTemporary(const ImageDataRegion& region, const uint8* packed) {
    const SPTexture2D texture = std::make_shared<Texture2D>();
    // No pixels are passed yet because the sides from nextPot may be larger than the packed rows;
    // the Dimension2D keeps the region's real size. The upload below relies on this call leaving
    // the new texture bound.
    texture->initWithData(nullptr, Texture2D::PIXEL_FORMAT_RGBA8888,
                          static_cast<uint32>(MathUtils::nextPot(region.insideWidth)),
                          static_cast<uint32>(MathUtils::nextPot(region.insideHeight)),
                          Dimension2D(static_cast<float32>(region.insideWidth),
                                      static_cast<float32>(region.insideHeight)));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(region.insideWidth),
                    static_cast<GLsizei>(region.insideHeight), GL_RGBA, GL_UNSIGNED_BYTE, packed);
    return std::make_shared<TextureFrame>(texture);
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
