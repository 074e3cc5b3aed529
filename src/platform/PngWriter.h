#ifndef PLATFORM_PNGWRITER_H
#define PLATFORM_PNGWRITER_H

#include <string>
#include <vector>

#include "com/tessarine/core/Types.h"

namespace platform {

/*!
 @class PngWriter
 Writes RGBA pixels to a PNG file (8 bits a channel, with alpha).
*/
class PngWriter {
public:
    /*!
     Writes height rows of width RGBA pixels, 4 bytes each, the top row
     first (as GLSurface::readPixels gives them), to the file at path,
     replacing it. Answers false, with the reason in error, when the size is
     empty or does not match the pixels, or the file cannot be written; no
     partial file is left behind then.
    */
    static bool write(const std::string& path, uint32 width, uint32 height, const std::vector<uint8>& rgbaPixels,
                      std::string& error);
};

} // namespace platform

#endif
