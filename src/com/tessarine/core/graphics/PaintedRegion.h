#ifndef COM_TESSARINE_CORE_GRAPHICS_PAINTEDREGION_H
#define COM_TESSARINE_CORE_GRAPHICS_PAINTEDREGION_H

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class PaintedRegion
 The rectangle of a render target outside which it holds only transparent
 black, and what drawing the target elsewhere may leave out because of it. A
 software GL pays for every pixel a quad covers, blended or not: a canvas
 drawn onto the page or onto another canvas costs its whole size however
 little of it a game painted, as a text overlay or a half-empty layer does.
*/
class PaintedRegion {
public:
    /*!
     @method around
     The whole-pixel rectangle holding count device-space points (x, y
     pairs) and a pixel around them, which multisampling and filtering may
     reach. False when a coordinate is not finite.
    */
    static bool around(const float32* points, uint32 count, Rectangle& bounds);

    /*!
     @method crop
     Crops an image's source rectangle (sx, sy, sw, sh, in the pixels of a
     texture of textureWidth × textureHeight) to the texels a filtered
     sample may take from painted, and its destination (dx, dy, dw, dh) with
     it, so that the smaller quad draws every pixel the whole one draws other
     than with transparent black. A side of painted at the texture's edge is
     not cropped: sampling clamps to the edge texel there. False when
     nothing is left to draw. A source of no width or height is left as it
     is.
    */
    static bool crop(const Rectangle& painted, float32 textureWidth, float32 textureHeight, float32& sx, float32& sy,
                     float32& sw, float32& sh, float32& dx, float32& dy, float32& dw, float32& dh);
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
