#ifndef COM_TESSARINE_CORE_PATH_TESSELLATOR_H
#define COM_TESSARINE_CORE_PATH_TESSELLATOR_H

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Point2D.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/path/PointLists.h"
#include "com/tessarine/core/path/TessellationData.h"
#include "com/tessarine/core/path/VertexStore.h"

class GLUtesselator;

namespace com {
namespace tessarine {
namespace core {
namespace path {

/*!
 @class Tessellator
 Fills any path through the GLU polygon tessellator: nonzero winding,
 tolerance 0.5, every contour projected onto the drawing plane (the normal
 is (0, 0, 1), so the z that a point list carries does not tilt the plane).
 GLU hands back triangles, strips and fans; they are appended to the result
 as indexed triangles, strips as (n - 2, n - 1, n) and fans as (hub,
 previous, n), without alternating the order (nothing is culled).

 One tessellator serves the process; it needs no GL context. Main thread
 only: the tessellator, its vertex store and its pool of vertices made where
 edges cross are not locked.
*/
class Tessellator {
public:
    /*! The process-wide tessellator, made on first use and kept for the process's life. */
    static Tessellator& getTessellator();

    /*!
     Appends the fill of the point lists to result: every list of more than
     one point is a contour. color (four bytes) or null: coloured vertices or
     positions only. GLU errors are logged as "Tessellation Error: %d" and
     keep the triangles made so far.
    */
    void tessellateFill(const PointLists& pointLists, TessellationData& result, const Color4<unsigned char>* color);

private:
    struct Callbacks;
    friend struct Callbacks;

    Tessellator();
    ~Tessellator();
    Tessellator(const Tessellator&) = delete;
    Tessellator& operator=(const Tessellator&) = delete;

    void initTessellator();
    void beginPrimitive(int32 type);
    void addVertex(const float64* coordinates);
    uint32 addPrimitiveVertex(const Point2D& point);

    GLUtesselator* tessellator;
    // The polygon being tessellated: its result and colour.
    TessellationData* result;
    const Color4<unsigned char>* color;
    // The primitive GLU is delivering, and the vertices a later triangle of
    // it refers to, which a new chunk repeats.
    int32 primitiveType;
    uint32 primitiveVertices;
    Point2D hub;
    Point2D previous;
    Point2D beforePrevious;
    uint32 hubIndex;
    uint32 previousIndex;
    uint32 beforePreviousIndex;
    // The coordinates handed to GLU and the ones it makes where edges cross:
    // GLU keeps pointers to both until the polygon ends.
    VertexStore vertexStore;
    VertexStore combinePool;
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
