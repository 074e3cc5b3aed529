#ifndef COM_TESSARINE_CORE_PATH_ARCSEGMENT_H
#define COM_TESSARINE_CORE_PATH_ARCSEGMENT_H

#include "com/tessarine/core/path/LinearMap.h"
#include "com/tessarine/core/path/PathSegment.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

/*!
 @class ArcSegment
 A circular arc: a centre, a radius, a start angle and a signed sweep
 (radians; positive turns from +x towards +y), with its direction.

 An arc drawn through a transform that does not keep circles circles is
 given that transform's linear part as its shape: its points are then the
 centre plus the shape's image of the circle's, an elliptical arc, whose
 angles, sweep and direction are those of its own (user) space. Its
 orientation is the direction it has on the screen.
*/
class ArcSegment : public PathSegment {
public:
    /*! The most points one arc flattens into, however long it is. */
    static const int32 MAXIMUM_FLATTENED_POINTS = 8192;

    /*! The flattening step taken when the one given is not a positive finite length: the contexts' default. */
    static constexpr float32 DEFAULT_ARC_STEP = 20.0f;

    /*! A circular arc, or with a shape other than the identity an elliptical one (see above). */
    ArcSegment(float32 cx, float32 cy, float32 radius, float32 startAngle, float32 sweep, bool clockwise,
               const LinearMap& shape = LinearMap());
    ~ArcSegment() override;

    /*! Re-initialises the segment in place, as the constructor does. */
    void init(float32 cx, float32 cy, float32 radius, float32 startAngle, float32 sweep, bool clockwise,
              const LinearMap& shape = LinearMap());

    /*!
     Derives the end points, the length (radius × |sweep| for a circular arc,
     the length of a fine polyline through an elliptical one) and the box
     from the stored parameters.
    */
    void setup();

    const Point3D& getEndSegmentPoint() const override;
    const Point3D& getStartSegmentPoint() const override;
    void getPosition(Point3D& out, float32 t) const override;
    void getPositionFromLength(Point3D& out, float32 distance) const override;
    /*!
     n points at the parameters 0, 1/n, ... (n - 1)/n, n being the length
     divided by arcStep but at least 8 per started quarter turn and at most
     MAXIMUM_FLATTENED_POINTS. An elliptical arc counts the length of the
     circular arc its shape stretches most (radius × largest stretch ×
     |sweep|), so that it is as smooth where it bends most as that one is.
     An arcStep that is not a positive finite number counts as
     DEFAULT_ARC_STEP; an arc with a coordinate, radius or angle that is not
     finite gives no points.
    */
    void getContour(std::vector<Point3D>& out, float32 arcStep) const override;
    /*! setup. */
    void updatePath() override;
    int32 getType() const override;
    SPPathSegment clone() const override;
    /*! WINDING_CLOCKWISE or WINDING_ANTICLOCKWISE by the arc's direction on the screen. */
    int32 getWindingRule() const override;
    void centerAtAABB(float32 x, float32 y) override;

private:
    /*! The number of points getContour makes with arcStep. */
    int32 countFlattenedPoints(float32 arcStep) const;

    /*! True when the angle (radians) lies within the arc. */
    bool containsAngle(float32 angle) const;

    /*! The point of the arc's circle (or ellipse) at the angle. */
    void pointAt(float32 angle, Point3D& out) const;

    /*! The box of a circular arc: its end points and the extremes of its circle that it passes. */
    void uniteCircleExtremes();
    /*! The same for an elliptical arc, whose extremes lie at the angles where the shape's x or y turns. */
    void uniteEllipseExtremes();
    /*! The length of a polyline through the elliptical arc, 8 points per started quarter turn. */
    float32 ellipticalLength() const;

    Point3D start;
    Point3D end;
    Point3D center;
    float32 radius;
    float32 startAngle;
    float32 sweep;
    bool clockwise;
    // The identity for a circular arc.
    LinearMap shape;
    bool elliptical;
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
