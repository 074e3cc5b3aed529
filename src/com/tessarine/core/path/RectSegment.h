#ifndef COM_TESSARINE_CORE_PATH_RECTSEGMENT_H
#define COM_TESSARINE_CORE_PATH_RECTSEGMENT_H

#include "com/tessarine/core/path/PathSegment.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

/*!
 @class RectSegment
 A closed rectangle, axis-aligned or transformed: four corners in drawing
 order, its end point being the first corner again.
*/
class RectSegment : public PathSegment {
public:
    RectSegment(float32 x0, float32 y0, float32 x1, float32 y1, float32 x2, float32 y2, float32 x3, float32 y3);
    ~RectSegment() override;

    /*! Re-initialises the segment in place, as the constructor does. */
    void reset(float32 x0, float32 y0, float32 x1, float32 y1, float32 x2, float32 y2, float32 x3, float32 y3);

    /*! The fifth point: the first corner again. */
    const Point3D& getEndSegmentPoint() const override;
    const Point3D& getStartSegmentPoint() const override;
    /*!
     Along the perimeter p0, p1, p2, p3, p0, whose edges take the fractions
     width, height, width, height of the length (the box's sides).
    */
    void getPosition(Point3D& out, float32 t) const override;
    void getPositionFromLength(Point3D& out, float32 distance) const override;
    /*! The four corners. */
    void getContour(std::vector<Point3D>& out, float32 arcStep) const override;
    /*! The box of the corners, the length 2 × (width + height), the orientation. */
    void updatePath() override;
    int32 getType() const override;
    SPPathSegment clone() const override;
    /*!
     WINDING_CLOCKWISE when the first edge runs towards +x (or towards +y when
     it is vertical), else WINDING_ANTICLOCKWISE.
    */
    int32 getWindingRule() const override;
    void centerAtAABB(float32 x, float32 y) override;

private:
    Point3D p0;
    Point3D p1;
    Point3D p2;
    Point3D p3;
    Point3D p4;
    bool clockwise;
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
