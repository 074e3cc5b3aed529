#ifndef COM_TESSARINE_CORE_PATH_BEZIERSEGMENT_H
#define COM_TESSARINE_CORE_PATH_BEZIERSEGMENT_H

#include "com/tessarine/core/path/PathSegment.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

/*!
 @class BezierSegment
 A quadratic (control points p0, p1, p2) or cubic (p0 to p3) Bézier curve,
 flattened by recursive subdivision until each piece is within half a unit
 of a straight line (at most 16 levels deep).
*/
class BezierSegment : public PathSegment {
public:
    /*! A quadratic curve. */
    BezierSegment(float32 x0, float32 y0, float32 x1, float32 y1, float32 x2, float32 y2);
    /*! A cubic curve. */
    BezierSegment(float32 x0, float32 y0, float32 x1, float32 y1, float32 x2, float32 y2, float32 x3, float32 y3);
    ~BezierSegment() override;

    /*! Re-initialises the segment in place as a quadratic curve. */
    void init(float32 x0, float32 y0, float32 x1, float32 y1, float32 x2, float32 y2);
    /*! Re-initialises the segment in place as a cubic curve. */
    void init(float32 x0, float32 y0, float32 x1, float32 y1, float32 x2, float32 y2, float32 x3, float32 y3);

    const Point3D& getEndSegmentPoint() const override;
    const Point3D& getStartSegmentPoint() const override;
    void getPosition(Point3D& out, float32 t) const override;
    void getPositionFromLength(Point3D& out, float32 distance) const override;
    /*! The flattened points but the last. */
    void getContour(std::vector<Point3D>& out, float32 arcStep) const override;
    /*! Flattens the curve again: p0, the points the subdivision asks for, the last control point. */
    void updatePath() override;
    int32 getType() const override;
    SPPathSegment clone() const override;
    void centerAtAABB(float32 x, float32 y) override;
    /*! "    .addQuadricTo( %f,%f, %f,%f )\n" or "    .addCubicTo( %f,%f, %f,%f, %f,%f )\n". */
    void exportToZEMB() const override;
    /*! "  ctx.quadraticCurveTo(%f,%f,%f,%f);\n" or "  ctx.bezierCurveTo(%f,%f,%f,%f,%f,%f);\n". */
    void exportToCanvas() const override;

    /*! p1, p2 or p3 for index 1, 2 or 3; p0 for any other index. */
    const Point3D& getControlPoint(int32 index) const;

private:
    void subdivideQuadratic(float32 x1, float32 y1, float32 x2, float32 y2, float32 x3, float32 y3, int32 level);
    void subdivideCubic(float32 x1, float32 y1, float32 x2, float32 y2, float32 x3, float32 y3, float32 x4,
                        float32 y4, int32 level);
    void addPoint(float32 x, float32 y);

    std::vector<Point3D> points;
    bool cubic;
    Point3D p0;
    Point3D p1;
    Point3D p2;
    Point3D p3;
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
