#ifndef COM_TESSARINE_CORE_GRAPHICS_GRADIENTRASTERIZER_H
#define COM_TESSARINE_CORE_GRAPHICS_GRADIENTRASTERIZER_H

#include <vector>

#include "com/tessarine/core/graphics/Gradient.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class GradientRasterizer
 Turns a gradient into SIDE × SIDE premultiplied RGBA pixels, rows from the
 top of the gradient's drawing rectangle. A lookup table from quantised
 position to stop segment makes the colour of each pixel one lookup; the
 table and the pixel buffer are shared scratch, so this is main thread only.
*/
class GradientRasterizer {
public:
    /*! The side of a gradient texture in pixels. */
    static const uint32 SIDE = 64;
    /*! The entries of the position table: positions 0 to 1 in steps of 1 / (TABLE_SIZE − 1). */
    static const uint32 TABLE_SIZE = 1000;

    /*!
     The stops the pixels are coloured from: sorted by offset (equal ones
     keep their order), offsets limited to 0 to 1 (NaN counts as 0), with
     copies of the first and last stops at 0 and 1 where they are missing.
     For a radial gradient whose radii are both above 0, positions are
     measured to the larger circle: the stops are moved into the range from
     the smaller circle to the larger one, and the first or last colour
     fills the rest. Empty for a gradient without stops.
    */
    static std::vector<Gradient::ColorStop> normalizedStops(const Gradient& gradient);

    /*!
     The pixels of gradient (which has stops), SIDE × SIDE × 4 bytes, valid
     until the next call. Linear: each pixel takes the position of its point
     of the drawing rectangle along p0 to p1 (transparent when p0 = p1).
     Radial: the position grows with the distance from the texture's centre
     and reaches 1 where the drawing rectangle puts the larger circle
     (transparent when the end radius is 0).
    */
    static const uint8* rasterize(const Gradient& gradient);
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
