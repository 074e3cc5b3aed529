#ifndef COM_TESSARINE_CORE_PATH_CONVEXFILL_H
#define COM_TESSARINE_CORE_PATH_CONVEXFILL_H

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/path/PointLists.h"
#include "com/tessarine/core/path/TessellationData.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

/*!
 @class ConvexFill
 The fast fills of a rectangle's or a circle's flattened contour, without
 the general tessellator: a path made only of rectangles and circles of one
 orientation is convex piece by piece. Triangles are appended to the result;
 color (four bytes) or null chooses coloured vertices or positions only.
*/
class ConvexFill {
public:
    /*! Two triangles over the first four points; fewer points add nothing. */
    static void fillRectangleContour(const PointList& points, TessellationData& result,
                                     const Color4<unsigned char>* color);

    /*!
     A fan from the midpoint of the first and the last point (the first point
     for a whole circle) over every point: covers a circle, or one arc closed
     by its chord. Fewer than three points add nothing.
    */
    static void fillCircleContour(const PointList& points, TessellationData& result,
                                  const Color4<unsigned char>* color);
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
