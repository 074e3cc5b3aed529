/*
 * Writes RGB or RGBA pixels from memory to a PNG file through libpng. The sizes are checked before
 * the file is opened, then libpng writes to the replacement's stream, and commit is reached only
 * when that succeeded.
 */
#include "platform/PngWriter.h"

#include <png.h>

#include <cstring>
#include <limits>

#include "platform/FileReplacement.h"

namespace platform {

bool PngWriter::write(const std::string& path, uint32 width, uint32 height, const uint8* pixels, std::size_t length,
                      Layout layout, std::string& error) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width == 0 || height == 0) {
        error = "An image of " + size + " pixels cannot be written to " + path;
        return false;
    }
    // The layout's value serves as its bytes per pixel. At 4 bytes, 24 bytes are 6 pixels: 6 / 2
    // gives height 3 for width 2, with no remainder. Without the remainder test, 7 pixels would
    // pass as 2x3 too.
    const std::size_t bytesPerPixel = layout;
    // The pixel count is checked by division, which cannot overflow as a product of the sides could.
    if (pixels == nullptr || length % bytesPerPixel != 0 || length / bytesPerPixel / width != height ||
        length / bytesPerPixel % width != 0) {
        error = "The pixels given for " + path + " (" + std::to_string(length) + " bytes) are not an " +
                (layout == RGBA ? "RGBA" : "RGB") + " image of " + size + " pixels";
        return false;
    }
    // The row's byte count must fit a signed 32-bit number: at 4 bytes per pixel, 536870911 is the
    // widest. Widening before the product avoids a 32-bit wrap.
    if (static_cast<std::size_t>(width) * bytesPerPixel > static_cast<std::size_t>(std::numeric_limits<png_int_32>::max())) {
        error = "An image of " + size + " pixels is too wide for a PNG file";
        return false;
    }
    FileReplacement file(path);
    if (!file.open(error)) {
        return false;
    }
    png_image image;
    // libpng needs the fields not set below, its opaque pointer among them, to be zero.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = layout == RGBA ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // A stride of 0 means rows packed one after the other, the first row at the top.
    if (png_image_write_to_stdio(&image, file.stream(), 0, pixels, 0, nullptr) == 0) {
        error = "The PNG file " + path + " cannot be written: " + image.message;
        png_image_free(&image);
        return false;
    }
    return file.commit(error);
}

bool PngWriter::write(const std::string& path, uint32 width, uint32 height, const std::vector<uint8>& rgbaPixels,
                      std::string& error) {
    return write(path, width, height, rgbaPixels.data(), rgbaPixels.size(), RGBA, error);
}

} // namespace platform
