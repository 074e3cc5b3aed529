#ifndef COM_TESSARINE_CORE_GRAPHICS_IMAGEDATA_H
#define COM_TESSARINE_CORE_GRAPHICS_IMAGEDATA_H

#include <memory>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

class ImageData;
typedef std::shared_ptr<ImageData> SPImageData;

/*!
 @class ImageData
 Pixels read back from a drawing target: width × height RGBA pixels, rows in
 the order they were read. Frees its pixels (allocated with new[]) only when
 it owns them; storage from an ImageDataAllocator is not owned.
*/
class ImageData {
public:
    /*! scaled starts false. */
    ImageData(uint32 width, uint32 height, uint8* pixels, bool ownsPixels);
    ~ImageData();

    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    uint32 width;
    uint32 height;
    uint8* pixels;
    /*! The pixels were read at the supersampled resolution. */
    bool scaled;
    bool ownsPixels;
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
