#ifndef COM_TESSARINE_CORE_PATH_STROKETESSELLATOR_H
#define COM_TESSARINE_CORE_PATH_STROKETESSELLATOR_H

#include <cstddef>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Point3D.h"
#include "com/tessarine/core/path/LinearMap.h"
#include "com/tessarine/core/path/PointLists.h"
#include "com/tessarine/core/path/TessellationData.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

/*!
 @class StrokeTessellator
 Widens polylines into triangles. Every segment becomes a quad of the line
 width; consecutive quads of a line are joined by two triangles from the
 previous quad's far edge to the next one's near edge, whatever the join
 asked for (the join only decides whether a cached stroke can be reused).
 Round caps are half discs of 20 triangles; butt and square caps add
 nothing. A point equal to the one before it is skipped.

 A point whose z is BREAK_MARKER_Z starts a separate line drawn with the
 point after it only, with caps of its own and no joints; a marked point
 that ends its list has no partner and is dropped. The points after a pair
 go on as a line from the pair's second point.

 The pen is the linear part of the transform the width is measured in: the
 identity for a width in the points' own space; any other makes every
 offset and cap the pen's image of the one a line of that width has in the
 pen's own space, so that a line under an uneven scale or a skew is as wide
 as its direction there makes it. A pen that flattens the plane strokes
 nothing that can be seen.
*/
class StrokeTessellator {
public:
    /*!
     Appends the stroke of every point list of at least two points. color
     (four bytes) or null: coloured vertices or positions only.
    */
    static void tessellateStroke(const PointLists& pointLists, TessellationData& result, float32 width, int32 cap,
                                 int32 join, const Color4<unsigned char>* color, const LinearMap& pen = LinearMap());

    /*!
     A round cap at to, spanning the half-plane away from from (towards +x
     when the two points are equal); nothing unless cap is CAP_ROUND. 22
     vertices, 20 triangles. Through a pen the half disc is the pen's image
     of the one in its own space.
    */
    static void addRoundCap(TessellationData& result, const Point3D& from, const Point3D& to, int32 cap,
                            const Color4<unsigned char>* color, float32 width, const LinearMap& pen = LinearMap());

private:
    /*! The line through points [begin, end), with its caps; fewer than two points draw nothing. */
    static void strokeLine(const PointList& points, std::size_t begin, std::size_t end, TessellationData& result,
                           float32 width, int32 cap, const Color4<unsigned char>* color, const LinearMap& pen);

    /*! addRoundCap through a pen other than the identity. */
    static void addPenCap(TessellationData& result, const Point3D& from, const Point3D& to,
                          const Color4<unsigned char>* color, float32 width, const LinearMap& pen);
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
