#ifndef TESTS_SUPPORT_PNGFILES_H
#define TESTS_SUPPORT_PNGFILES_H

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "com/tessarine/core/Types.h"

namespace testsupport {

/*! A PNG file decoded to RGBA rows, the top row first; width 0 when it could not be read. */
struct PngImage {
    uint32 width = 0;
    uint32 height = 0;
    std::vector<uint8> rgba;

    /*! The pixel at x, y (y from the top) as 0xRRGGBBAA. */
    uint32 pixel(uint32 x, uint32 y) const {
        const uint8* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return (uint32(p[0]) << 24) | (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | uint32(p[3]);
    }
};

/*! Reads a PNG file with libpng, independently of the code under test. */
inline PngImage readPng(const std::string& path) {
    PngImage result;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return result;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return result;
    }
    result.width = image.width;
    result.height = image.height;
    result.rgba.swap(pixels);
    return result;
}

} // namespace testsupport

#endif
