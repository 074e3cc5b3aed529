#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "com/tessarine/core/path/BezierSegment.h"

using com::tessarine::core::Point3D;
using com::tessarine::core::path::BezierSegment;
using com::tessarine::core::path::PathSegment;

namespace {

// The flattened points, the end point included.
std::vector<Point3D> flatten(const BezierSegment& curve) {
    std::vector<Point3D> points;
    curve.getContour(points, 20.0f);
    points.push_back(curve.getEndSegmentPoint());
    return points;
}

void expectPoint(const Point3D& point, float x, float y) {
    EXPECT_FLOAT_EQ(x, point.x);
    EXPECT_FLOAT_EQ(y, point.y);
}

} // namespace

TEST(BezierSegmentTest, FlatCurvesGiveOnlyThePointsTheyNeed) {
    // Inner control points strictly between the end points: the end points alone.
    const std::vector<Point3D> straight = flatten(BezierSegment(0, 0, 1, 0, 2, 0, 3, 0));
    ASSERT_EQ(2u, straight.size());
    expectPoint(straight[0], 0, 0);
    expectPoint(straight[1], 3, 0);

    // Four equal points: p0, the second inner control point, p3.
    const std::vector<Point3D> dot = flatten(BezierSegment(5, 5, 5, 5, 5, 5, 5, 5));
    ASSERT_EQ(3u, dot.size());

    // A control point beyond the end on the chord's line is kept as a corner.
    const std::vector<Point3D> overshoot = flatten(BezierSegment(0, 0, 10.3f, 0, 10, 0));
    ASSERT_EQ(3u, overshoot.size());
    expectPoint(overshoot[1], 10.3f, 0);

    const std::vector<Point3D> quadraticStraight = flatten(BezierSegment(0, 0, 5, 0, 10, 0));
    EXPECT_EQ(2u, quadraticStraight.size());
}

TEST(BezierSegmentTest, CurvedSegmentsStayCloseToTheCurve) {
    const BezierSegment curves[] = {BezierSegment(0, 0, 0, 100, 100, 100, 100, 0),
                                    BezierSegment(0, 0, 50, 100, 100, 0)};
    for (const BezierSegment& curve : curves) {
        const std::vector<Point3D> points = flatten(curve);
        SCOPED_TRACE(testing::Message() << "kind " << curve.getType());
        EXPECT_GT(points.size(), 8u);
        EXPECT_LT(points.size(), 200u);
        expectPoint(points.front(), 0, 0);
        expectPoint(points.back(), 100, 0);
        // The length is the polyline's, close to the curve's own (measured in fine steps).
        float curveLength = 0.0f;
        Point3D previous = points.front();
        for (int i = 1; i <= 10000; ++i) {
            Point3D next;
            curve.getPosition(next, static_cast<float>(i) / 10000.0f);
            curveLength += std::hypot(next.x - previous.x, next.y - previous.y);
            previous = next;
        }
        EXPECT_NEAR(curveLength, curve.getLength(), curveLength * 0.002f);
        EXPECT_EQ(0.0f, curve.getBoundingBox().x);
        EXPECT_EQ(100.0f, curve.getBoundingBox().width);
        EXPECT_GT(curve.getBoundingBox().height, 49.0f);
    }
    EXPECT_EQ(PathSegment::CUBIC_BEZIER, curves[0].getType());
    EXPECT_EQ(PathSegment::QUADRATIC_BEZIER, curves[1].getType());
}

TEST(BezierSegmentTest, SubdivisionStopsSilentlyAtItsDepthLimit) {
    // A control point that is not a number never passes the flatness test.
    const std::vector<Point3D> undefined = flatten(BezierSegment(0, 0, NAN, 1, 2, 2, 3, 0));
    expectPoint(undefined.front(), 0, 0);
    expectPoint(undefined.back(), 3, 0);

    // Too large to flatten within 16 levels: whatever the levels gave, between the two ends.
    const std::vector<Point3D> huge = flatten(BezierSegment(0, 0, 0, 1e9f, 1e9f, 1e9f, 1e9f, 0));
    expectPoint(huge.front(), 0, 0);
    expectPoint(huge.back(), 1e9f, 0);
    EXPECT_LE(huge.size(), (1u << 17) + 2);
}

TEST(BezierSegmentTest, ReinitialisesInPlaceAndPositions) {
    BezierSegment curve(0, 0, 1, 0, 2, 0, 3, 0);
    curve.init(0, 0, 10, 20, 20, 0);
    EXPECT_EQ(PathSegment::QUADRATIC_BEZIER, curve.getType());
    Point3D middle(0, 0, 7);
    curve.getPosition(middle, 0.5f);
    expectPoint(middle, 10, 10);
    EXPECT_EQ(7.0f, middle.z);
    expectPoint(curve.getControlPoint(1), 10, 20);
    expectPoint(curve.getControlPoint(2), 20, 0);
    expectPoint(curve.getControlPoint(9), 0, 0);

    curve.init(0, 0, 0, 10, 10, 10, 10, 0);
    curve.getPosition(middle, 0.5f);
    expectPoint(middle, 5, 7.5f);
    expectPoint(curve.getControlPoint(3), 10, 0);
}
