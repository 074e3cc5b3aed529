#ifndef COM_TESSARINE_CORE_GRAPHICS_IMAGEDATAREGION_H
#define COM_TESSARINE_CORE_GRAPHICS_IMAGEDATAREGION_H

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class ImageDataRegion
 The part of a pixel rectangle (x, y, width, height) that lies inside a
 drawing target of targetWidth × targetHeight pixels, for reading pixels back
 and writing them: script values reach here as unsigned numbers (negative
 ones huge), so all arithmetic is done in 64 bits.
*/
class ImageDataRegion {
public:
    ImageDataRegion(uint32 x, uint32 y, uint32 width, uint32 height, uint32 targetWidth, uint32 targetHeight);

    /*! Whether no pixel of the rectangle lies inside the target. */
    bool isEmpty() const { return insideWidth == 0 || insideHeight == 0; }

    /*!
     The bytes of width × height RGBA pixels, into byteCount; false when they do not fit 32 bits (the
     allocators' argument).
    */
    static bool byteCount(uint32 width, uint32 height, uint32& byteCount);

    /*! The inside part, in target pixels; it starts where the rectangle does (its corner is never left of or
     below the target's). */
    uint32 targetX = 0;
    uint32 targetY = 0;
    uint32 insideWidth = 0;
    uint32 insideHeight = 0;
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
