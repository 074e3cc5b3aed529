#ifndef COM_TESSARINE_CORE_GRAPHICS_TEXTUREPADDING_H
#define COM_TESSARINE_CORE_GRAPHICS_TEXTUREPADDING_H

#include <vector>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class TexturePadding
 A picture or canvas whose sides are not powers of two lies in the corner of
 a larger texture, and linear filtering at its last column and row takes
 half of each sample from the texels just past it. Those texels are made
 copies of the last column and row (the corner too), which is what sampling
 clamped to the picture's edge reads: drawn scaled or at a fraction of a
 pixel, the picture keeps its edges. One texel is enough, as 2D drawing
 samples no smaller levels. Where content fills a side, nothing lies past it
 on that side and nothing is copied.
*/
class TexturePadding {
public:
    /*!
     In memory: texels holds textureHeight rows of textureWidth texels of
     bytesPerTexel bytes, the picture's contentWidth × contentHeight in its
     first rows and columns.
    */
    static void extend(uint8* texels, uint32 bytesPerTexel, uint32 contentWidth, uint32 contentHeight,
                       uint32 textureWidth, uint32 textureHeight);

    /*!
     In GL: reads the bound framebuffer, whose colour is the RGBA8 texture
     bound on the active unit, and writes into that texture, through texels,
     which the caller keeps from one call to the next (a canvas drawn every
     frame has its padding filled every frame). The GL context current,
     main thread only.
    */
    static void extendBoundTarget(uint32 contentWidth, uint32 contentHeight, uint32 textureWidth,
                                  uint32 textureHeight, std::vector<uint8>& texels);
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
