#ifndef COM_TESSARINE_CORE_GRAPHICS_QUADCROP_H
#define COM_TESSARINE_CORE_GRAPHICS_QUADCROP_H

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/QuadEdges.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class QuadCrop
 Cuts a textured quad down to the part that samples a given rectangle of its
 texture: the source and, in proportion, the destination. What drawing a
 render target in pieces (PaintedArea) crops each piece's quad with.
*/
class QuadCrop {
public:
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
     nothing is left to draw, and for a source that cannot be cropped: one
     of no width or height (as a float: thinner than a float's step at its
     place), or flipped; the caller draws such a source whole, once.
    */
    static bool crop(const Rectangle& kept, float32 textureWidth, float32 textureHeight, QuadEdges& source,
                     QuadEdges& destination);

    /*! Whether crop can crop source: it has a width and a height, and is not flipped. */
    static bool canCrop(const QuadEdges& source);
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
