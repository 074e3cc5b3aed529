/*
 * Checks how ArcSegment flattens a circular arc into points and what it answers about its end,
 * length, bounding box and winding rule. The table of point counts goes through flattenedCount,
 * which keeps only the size of the result, and the test after it looks at the points themselves.
 * Angles are in radians, and a positive sweep from the right goes towards +y.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "com/tessarine/core/path/ArcSegment.h"

using com::tessarine::core::Point3D;
using com::tessarine::core::path::ArcSegment;
using com::tessarine::core::path::PathSegment;

namespace {

std::size_t flattenedCount(const ArcSegment& arc, float arcStep) {
    std::vector<Point3D> points;
    arc.getContour(points, arcStep);
    return points.size();
}

const float quarter = static_cast<float>(M_PI / 2);
const float turn = static_cast<float>(2 * M_PI);

} // namespace

TEST(ArcSegmentTest, FlattensByLengthOrByStartedQuarterTurns) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A whole turn counts as five started quarter turns, hence 8 * 5 = 40, and a sweep of 0.1 as
    // one, hence 8. The larger count does not simply win: radius 500 at step 100 gives 3141.6 /
    // 100 = 31 although the quarter turns would give 40.
    const struct {
        float radius;
        float sweep;
        float arcStep;
        std::size_t expected;
    } cases[] = {
        {50, quarter, 20, 16},  // 78.5 / 20 = 3: 8 per started quarter turn, two started.
        {50, turn, 20, 40},     // 314 / 20 = 15.
        {50, -quarter, 20, 16}, // Either direction.
        {50, 0.1f, 20, 8},
        {500, turn, 20, 157}, // Long enough: by length.
        {500, turn, 100, 31},
        // A step that is not a positive finite length (an unconfigured quality) counts as 20.
        {50, turn, 0, 40},
        {50, turn, -5, 40},
        {50, turn, nan, 40},
        {50, turn, inf, 40},
        // Bounded however long the arc; nothing for an arc that is not finite.
        {1e9f, turn, 20, ArcSegment::MAXIMUM_FLATTENED_POINTS},
        {1e-9f, 1e9f, 20, ArcSegment::MAXIMUM_FLATTENED_POINTS},
        {inf, turn, 20, 0},
        {nan, turn, 20, 0},
        {50, nan, 20, 0},
        {50, inf, 20, 0},
    };
    for (const auto& c : cases) {
        // The direction flag follows the sign of the sweep; a sweep that is not a number compares
        // false and is passed as anticlockwise.
        const ArcSegment arc(10, 10, c.radius, 0, c.sweep, c.sweep >= 0);
        EXPECT_EQ(c.expected, flattenedCount(arc, c.arcStep))
            << "radius " << c.radius << ", sweep " << c.sweep << ", step " << c.arcStep;
    }
}

TEST(ArcSegmentTest, FlattenedPointsLieOnTheArcFromItsStart) {
    const ArcSegment arc(10, 20, 50, 0, quarter, true);
    std::vector<Point3D> points;
    arc.getContour(points, 20);
    ASSERT_EQ(16u, points.size());
    EXPECT_FLOAT_EQ(60.0f, points[0].x);
    EXPECT_FLOAT_EQ(20.0f, points[0].y);
    for (const Point3D& point : points) {
        EXPECT_NEAR(50.0f, std::hypot(point.x - 10, point.y - 20), 1e-3f);
        EXPECT_EQ(0.0f, point.z);
    }
    // A quarter turn from the right towards +y ends at (10, 20 + 50), and its length is 50 * pi /
    // 2 = 78.54.
    EXPECT_NEAR(10.0f, arc.getEndSegmentPoint().x, 1e-4f);
    EXPECT_NEAR(70.0f, arc.getEndSegmentPoint().y, 1e-4f);
    EXPECT_NEAR(78.54f, arc.getLength(), 1e-2f);
}

TEST(ArcSegmentTest, BoxTakesTheExtremesTheArcPasses) {
    // The last row runs from 45 to 135 degrees: x spans -7.07 to 7.07, and y reaches from 7.07 to
    // the extreme at 10, a height of 2.93. The end points alone would give a height of zero.
    const struct {
        float start;
        float sweep;
        bool clockwise;
        float x, y, width, height;
    } cases[] = {
        // From the right, clockwise (towards +y) through the bottom to the left: the bottom extreme.
        {0, static_cast<float>(M_PI), true, -10, 0, 20, 10},
        // The same ends anticlockwise pass the top instead.
        {0, static_cast<float>(-M_PI), false, -10, -10, 20, 10},
        {0, turn, true, -10, -10, 20, 20},
        {quarter / 2, quarter, true, -7.0710678f, 7.0710678f, 14.142136f, 2.9289322f},
    };
    for (const auto& c : cases) {
        const ArcSegment arc(0, 0, 10, c.start, c.sweep, c.clockwise);
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", sweep " << c.sweep);
        EXPECT_NEAR(c.x, arc.getBoundingBox().x, 1e-4f);
        EXPECT_NEAR(c.y, arc.getBoundingBox().y, 1e-4f);
        EXPECT_NEAR(c.width, arc.getBoundingBox().width, 1e-4f);
        EXPECT_NEAR(c.height, arc.getBoundingBox().height, 1e-4f);
        EXPECT_EQ(c.clockwise ? PathSegment::WINDING_CLOCKWISE : PathSegment::WINDING_ANTICLOCKWISE,
                  arc.getWindingRule());
    }
}
