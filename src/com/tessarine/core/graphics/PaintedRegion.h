#ifndef COM_TESSARINE_CORE_GRAPHICS_PAINTEDREGION_H
#define COM_TESSARINE_CORE_GRAPHICS_PAINTEDREGION_H

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/QuadEdges.h"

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
    /*! The pixels beyond a drawing's points that multisampling and antialiasing may touch. */
    static constexpr float32 PIXEL_AROUND = 1.0f;
    /*!
     A bilinear sample takes the two texels around it on each axis: one
     more than a texel beyond the painted texels, it takes none of them.
    */
    static constexpr float32 FILTER_REACH = 1.0f;

    /*!
     @method around
     The whole-pixel rectangle holding count device-space points (x, y
     pairs) and a pixel around them, which multisampling and filtering may
     reach. False when a coordinate is not finite.
    */
    static bool around(const float32* points, uint32 count, Rectangle& bounds);

    /*!
     @method crop
     Crops an image's source (in the pixels of a texture of textureWidth ×
     textureHeight) to kept, the texels a filtered sample may take from what
     was painted (as PaintedArea gives them), and its destination with it,
     so that the smaller quad draws every pixel the whole one draws other
     than with transparent black. A side of kept at or past the texture's
     edge is not cropped: sampling clamps to the edge texel there. A texel
     edge's destination is worked out alike whatever kept is, so pieces
     cropped from one quad meet without a gap or an overlap. False when
     nothing is left to draw. A source of no width or height, or flipped, is
     left as it is.
    */
    static bool crop(const Rectangle& kept, float32 textureWidth, float32 textureHeight, QuadEdges& source,
                     QuadEdges& destination);
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
