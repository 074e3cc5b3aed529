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
 render target in pieces (PaintedArea) crops each piece's quad with, and
 what keeps an image's drawing inside the image.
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

    /*!
     @method cropToImage
     The quad that draws the source rectangle of an image of imageWidth ×
     imageHeight pixels into the destination rectangle, as a canvas draws it:
     each rectangle is the one between its corners (a negative size moves
     its origin and flips nothing), and the source is cut to the image, the
     destination in the same proportion, so that no pixel past the image's
     edge is drawn (an image's texture holds more than the image: its sides
     are powers of two). False when nothing is to be drawn: a source or a
     destination of no width or height as given, a source wholly past the
     image's edge, or an edge that is not a finite number. A source thinner
     than a float's step at its place is drawn as it is when it lies in the
     image.
    */
    static bool cropToImage(float32 imageWidth, float32 imageHeight, const Rectangle& source,
                            const Rectangle& destination, QuadEdges& sourceEdges, QuadEdges& destinationEdges);

    /*! Whether crop can crop source: it has a width and a height, and is not flipped. */
    static bool canCrop(const QuadEdges& source);
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
