#ifndef COM_TESSARINE_CORE_PATH_LINEARSEGMENT_H
#define COM_TESSARINE_CORE_PATH_LINEARSEGMENT_H

#include "com/tessarine/core/path/PathSegment.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

/*!
 @class LinearSegment
 A straight line from a start point to an end point.
*/
class LinearSegment : public PathSegment {
public:
    LinearSegment(float32 x0, float32 y0, float32 x1, float32 y1);
    ~LinearSegment() override;

    /*! Re-initialises the segment in place, as the constructor does. */
    void init(float32 x0, float32 y0, float32 x1, float32 y1);

    const Point3D& getEndSegmentPoint() const override;
    const Point3D& getStartSegmentPoint() const override;
    void getPosition(Point3D& out, float32 t) const override;
    void getPositionFromLength(Point3D& out, float32 distance) const override;
    /*! The start point. */
    void getContour(std::vector<Point3D>& out, float32 arcStep) const override;
    void updatePath() override;
    int32 getType() const override;
    SPPathSegment clone() const override;
    void centerAtAABB(float32 x, float32 y) override;
    /*! "    .addLineTo( %f,%f )\n" with the end point. */
    void exportToZEMB() const override;
    /*! "  ctx.lineTo(%f,%f);\n" with the end point. */
    void exportToCanvas() const override;

private:
    Point3D start;
    Point3D end;
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
