#ifndef COM_TESSARINE_CORE_PATH_PATHSEGMENT_H
#define COM_TESSARINE_CORE_PATH_PATHSEGMENT_H

#include <memory>
#include <vector>

#include "com/tessarine/core/Point3D.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/path/BoundingBox2D.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

class Contour;
class PathSegment;
typedef std::shared_ptr<PathSegment> SPPathSegment;

/*!
 @class PathSegment
 One piece of path geometry (a line, a Bézier curve, an arc, a rectangle, a
 strip of lines) or a whole contour of them. A segment keeps its points
 already mapped into drawing coordinates, knows its length and box, flattens
 itself into points and answers position queries. Main thread only.
*/
class PathSegment {
public:
    /*! The kind codes of getType. */
    enum Type : int32 {
        LINEAR = 0,
        QUADRATIC_BEZIER = 1,
        CUBIC_BEZIER = 2,
        ARC = 3,
        RECT = 4,
        CONTOUR = 6,
        CONTOUR_RECT = 7,
        CONTOUR_CIRCLE = 8,
        LINE_STRIP = 10
    };

    /*! The orientation codes of getWindingRule. */
    enum WindingRule : int32 { WINDING_NONE = 0, WINDING_CLOCKWISE = 1, WINDING_ANTICLOCKWISE = 2 };

    PathSegment();
    virtual ~PathSegment();

    /*! The last point. */
    virtual const Point3D& getEndSegmentPoint() const = 0;

    /*! The first point. */
    virtual const Point3D& getStartSegmentPoint() const = 0;

    /*!
     Writes x and y of the point at parameter t (z is left alone). A t outside
     [0, 1] is taken modulo 1 (1.25 is 0.25, -0.25 is 0.75).
    */
    virtual void getPosition(Point3D& out, float32 t) const = 0;

    /*! Writes x and y of the point at a distance along the segment. */
    virtual void getPositionFromLength(Point3D& out, float32 length) const = 0;

    /*!
     Appends the flattened points, all but the last one. arcStep is the
     length of path that one flattened step of an arc may cover.
    */
    virtual void getContour(std::vector<Point3D>& out, float32 arcStep) const = 0;

    /*! Recomputes the derived data (length, box, flattened points). */
    virtual void updatePath() = 0;

    /*! x of the first point. */
    virtual float32 initialPointX() const;

    /*! x of the last point. */
    virtual float32 finalPointX() const;

    /*! The kind code (Type). */
    virtual int32 getType() const = 0;

    /*! A deep copy. */
    virtual SPPathSegment clone() const = 0;

    /*! The orientation code (WindingRule); WINDING_NONE unless the kind has one. */
    virtual int32 getWindingRule() const;

    /*! Moves every stored point and the box by (-x, -y). */
    virtual void centerAtAABB(float32 x, float32 y) = 0;

    /*! Debug printing of the segment as script source on standard output; nothing unless the kind prints. */
    virtual void exportToZEMB() const;
    virtual void exportToCanvas() const;
    virtual void exportToPath() const;

    /*! The contour the segment was added to (not owned), null before. */
    Contour* getOwner() const;
    void setOwner(Contour* owner);

    float32 getLength() const;
    const BoundingBox2D& getBoundingBox() const;

protected:
    /*! t taken into [0, 1] as getPosition does: values outside by their fractional part, negatives plus 1. */
    static float32 wrapParameter(float32 t);

    /*! The parameter of a distance along a segment of the given length; 0 when the length is not positive. */
    static float32 parameterOfLength(float32 distance, float32 length);

    /*! Adds (dx, dy) to x and y of point. */
    static void translatePoint(Point3D& point, float32 dx, float32 dy);

    /*! The distance between the x-y positions of two points. */
    static float32 distanceBetween(const Point3D& a, const Point3D& b);

    Contour* owner;
    float32 length;
    BoundingBox2D boundingBox;
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
