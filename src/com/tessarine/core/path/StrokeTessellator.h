#ifndef COM_TESSARINE_CORE_PATH_STROKETESSELLATOR_H
#define COM_TESSARINE_CORE_PATH_STROKETESSELLATOR_H

#include <cstddef>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Point3D.h"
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
*/
class StrokeTessellator {
public:
    /*!
     Appends the stroke of every point list of at least two points. color
     (four bytes) or null: coloured vertices or positions only.
    */
    static void tessellateStroke(const PointLists& pointLists, TessellationData& result, float32 width, int32 cap,
                                 int32 join, const Color4<unsigned char>* color);

    /*!
     A round cap at to, spanning the half-plane away from from (towards +x
     when the two points are equal); nothing unless cap is CAP_ROUND. 22
     vertices, 20 triangles.
    */
    static void addRoundCap(TessellationData& result, const Point3D& from, const Point3D& to, int32 cap,
                            const Color4<unsigned char>* color, float32 width);

private:
    /*! The line through points [begin, end), with its caps; fewer than two points draw nothing. */
    static void strokeLine(const PointList& points, std::size_t begin, std::size_t end, TessellationData& result,
                           float32 width, int32 cap, const Color4<unsigned char>* color);
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
