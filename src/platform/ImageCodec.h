#ifndef PLATFORM_IMAGECODEC_H
#define PLATFORM_IMAGECODEC_H

#include <cstddef>
#include <memory>
#include <string>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class ImageCodec
 Decodes PNG, JPEG and GIF files to pixels of 4 bytes, and writes JPEG
 files. Any thread; each call stands alone.
*/
class ImageCodec {
public:
    /*! A decoded picture. */
    struct Pixels {
        uint32 width = 0;
        uint32 height = 0;
        /*!
         Whether the source can be transparent (an alpha channel, a PNG's
         transparent colours, a GIF's transparent index). The pixels are R, G,
         B, A premultiplied then; otherwise R, G, B and 255.
        */
        bool hasAlpha = false;
        /*!
         width × height pixels, 4 bytes each, the top row first; allocated
         with new[], so that an image can take it over as it is.
        */
        std::unique_ptr<uint8[]> rgba;
    };

    /*!
     Decodes the PNG, JPEG or GIF file in bytes (told apart by their leading
     bytes; a GIF gives its first frame on its logical screen). Answers false,
     with the reason in error and pixels untouched, for any other data,
     damaged or cut-short data, a side of 0 or above maxSide, more than
     maxPixels pixels (a GIF's screen or first frame), or too little memory.
     The size is checked before any pixel is allocated, so a small file
     declaring a huge picture costs nothing.
    */
    static bool decode(const uint8* bytes, std::size_t length, uint32 maxSide, uint64 maxPixels, Pixels& pixels,
                       std::string& error);

    /*!
     The sides of the PNG, JPEG or GIF file in bytes (a GIF's logical
     screen), read from its header alone: nothing of its pixels is decoded
     or allocated. Answers false, with the reason in error, for any other
     data or a header that cannot be read.
    */
    static bool readSize(const uint8* bytes, std::size_t length, uint32& width, uint32& height, std::string& error);

    /*!
     Writes height rows of width RGB pixels (3 bytes each, the top row first)
     as a JPEG file of the given quality (1 to 100) at path, replacing it
     whole. Answers false, with the reason in error, when the size does not
     match the pixels or the file cannot be written; the old file, or no
     file, is left then.
    */
    static bool writeJpeg(const std::string& path, uint32 width, uint32 height, const uint8* rgbPixels,
                          std::size_t length, int quality, std::string& error);
};

} // namespace platform

#endif
