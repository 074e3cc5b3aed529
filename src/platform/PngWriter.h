#ifndef PLATFORM_PNGWRITER_H
#define PLATFORM_PNGWRITER_H

#include <cstddef>
#include <string>
#include <vector>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class PngWriter
 Writes pixels to a PNG file, 8 bits a channel: RGBA (32 bits a pixel, with
 straight, not premultiplied, alpha) or RGB (24 bits, opaque).
*/
class PngWriter {
public:
    /*! How the given pixels are laid out, and so what the file holds. */
    enum Layout { RGBA = 4, RGB = 3 };

    /*!
     Writes height rows of width pixels of the layout (4 or 3 bytes each), the
     top row first, to the file at path, replacing it whole (a reader never
     sees half a file). Answers false, with the reason in error, when the size
     is empty or does not match the pixels' length, or the file cannot be
     written; the old file, or no file, is left then.
    */
    static bool write(const std::string& path, uint32 width, uint32 height, const uint8* pixels, std::size_t length,
                      Layout layout, std::string& error);

    /*! RGBA pixels, as GLSurface::readPixels gives them. */
    static bool write(const std::string& path, uint32 width, uint32 height, const std::vector<uint8>& rgbaPixels,
                      std::string& error);
};

} // namespace platform

#endif
