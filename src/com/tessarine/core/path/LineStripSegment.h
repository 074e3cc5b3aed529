#ifndef COM_TESSARINE_CORE_PATH_LINESTRIPSEGMENT_H
#define COM_TESSARINE_CORE_PATH_LINESTRIPSEGMENT_H

#include "com/tessarine/core/path/PathSegment.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

/*!
 @class LineStripSegment
 Straight lines through a list of points, the third coordinate of each kept
 as given (the fill marks breaks with it). A strip has no length and answers
 no position queries; its box holds its points.
*/
class LineStripSegment : public PathSegment {
public:
    /*! The strip start, points[0], points[1], ... */
    LineStripSegment(const Point3D& start, const std::vector<Point3D>& points);
    ~LineStripSegment() override;

    /*! Replaces the whole list in place, as the constructor does. */
    void init(const Point3D& start, const std::vector<Point3D>& points);

    const Point3D& getEndSegmentPoint() const override;
    const Point3D& getStartSegmentPoint() const override;
    /*! Writes nothing. */
    void getPosition(Point3D& out, float32 t) const override;
    /*! Writes nothing. */
    void getPositionFromLength(Point3D& out, float32 distance) const override;
    /*! All points but the last. */
    void getContour(std::vector<Point3D>& out, float32 arcStep) const override;
    /*! The box of the points; the length stays 0. */
    void updatePath() override;
    int32 getType() const override;
    SPPathSegment clone() const override;
    void centerAtAABB(float32 x, float32 y) override;

private:
    std::vector<Point3D> points;
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
