#include "platform/PngWriter.h"

#include <png.h>

#include <cstring>
#include <limits>

namespace platform {

bool PngWriter::write(const std::string& path, uint32 width, uint32 height, const std::vector<uint8>& rgbaPixels,
                      std::string& error) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width == 0 || height == 0) {
        error = "An image of " + size + " pixels cannot be written to " + path;
        return false;
    }
    // The pixel count is checked by division, which cannot overflow as a product of the sides could.
    if (rgbaPixels.size() % 4 != 0 || rgbaPixels.size() / 4 / width != height || rgbaPixels.size() / 4 % width != 0) {
        error = "The pixels given for " + path + " (" + std::to_string(rgbaPixels.size()) +
                " bytes) are not an RGBA image of " + size + " pixels";
        return false;
    }
    if (static_cast<size_t>(width) * 4 > static_cast<size_t>(std::numeric_limits<png_int_32>::max())) {
        error = "An image of " + size + " pixels is too wide for a PNG file";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    // A stride of 0 means rows packed one after the other, the first row at the top.
    if (png_image_write_to_file(&image, path.c_str(), 0, rgbaPixels.data(), 0, nullptr) == 0) {
        // libpng removes the file it could not finish.
        error = "The PNG file " + path + " cannot be written: " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace platform
