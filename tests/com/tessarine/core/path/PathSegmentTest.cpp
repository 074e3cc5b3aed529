/*
 * Exercises the path segment kinds and the bounding box they report, using small shapes whose
 * answers can be worked out by hand. Positions are asked for both by parameter, where 1 is the
 * whole length, and by plain distance, and both have to wrap past the end in the same way. The
 * last test holds the segment kinds to one contract through the shared base pointer: clone, move
 * the clone, then compare it with a source that must have stayed put.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "com/tessarine/core/path/ArcSegment.h"
#include "com/tessarine/core/path/BezierSegment.h"
#include "com/tessarine/core/path/BoundingBox2D.h"
#include "com/tessarine/core/path/LineStripSegment.h"
#include "com/tessarine/core/path/LinearSegment.h"
#include "com/tessarine/core/path/RectSegment.h"

using com::tessarine::core::Point3D;
using com::tessarine::core::path::ArcSegment;
using com::tessarine::core::path::BezierSegment;
using com::tessarine::core::path::BoundingBox2D;
using com::tessarine::core::path::LinearSegment;
using com::tessarine::core::path::LineStripSegment;
using com::tessarine::core::path::PathSegment;
using com::tessarine::core::path::RectSegment;
using com::tessarine::core::path::SPPathSegment;

namespace {

// The far corner is compared as origin plus size, so a box that updates its width but leaves x2
// behind fails here.
void expectBox(const BoundingBox2D& box, float x, float y, float width, float height) {
    EXPECT_FLOAT_EQ(x, box.x);
    EXPECT_FLOAT_EQ(y, box.y);
    EXPECT_FLOAT_EQ(width, box.width);
    EXPECT_FLOAT_EQ(height, box.height);
    EXPECT_FLOAT_EQ(x + width, box.x2);
    EXPECT_FLOAT_EQ(y + height, box.y2);
}

} // namespace

TEST(PathSegmentTest, BoundingBoxesGrowFromEmpty) {
    BoundingBox2D box;
    EXPECT_TRUE(box.isEmpty());
    box.unite(5, 6);
    expectBox(box, 5, 6, 0, 0);
    EXPECT_FALSE(box.isEmpty());
    // The left edge moves from 5 to -1, giving a width of 6, while y stays 6 and the height is 10
    // - 6 = 4. Had the first point been joined to the origin instead of replacing the empty box, y
    // would be 0.
    box.unite(-1, 10);
    expectBox(box, -1, 6, 6, 4);

    // An empty box has its corners at the origin: uniting it takes the origin in.
    BoundingBox2D far;
    far.unite(10, 10);
    far.unionRectangle(BoundingBox2D());
    expectBox(far, 0, 0, 10, 10);

    // Argument and target are one object here, so the union must give the right result even when
    // the fields it reads are those it writes.
    far.unionRectangle(far);
    expectBox(far, 0, 0, 10, 10);
    far.reset();
    EXPECT_TRUE(far.isEmpty());
    EXPECT_EQ(0.0f, far.x2);
    EXPECT_EQ(0.0f, far.y);
}

TEST(PathSegmentTest, PositionsWrapTheParameterIntoOneTurn) {
    const LinearSegment line(0, 0, 100, 0);
    // Whole turns are dropped: 1.25 becomes 0.25 and gives 25, and -0.25 becomes 0.75 and gives
    // 75. Exactly 1 is the exception and stays at the end, 100, while 2 goes back to the start.
    const struct {
        float t;
        float x;
    } cases[] = {{0.5f, 50}, {1.25f, 25}, {-0.25f, 75}, {1.0f, 100}, {2.0f, 0}, {0.0f, 0}};
    for (const auto& c : cases) {
        Point3D point;
        line.getPosition(point, c.t);
        EXPECT_FLOAT_EQ(c.x, point.x) << "t " << c.t;
    }
    Point3D point;
    line.getPositionFromLength(point, 30);
    EXPECT_FLOAT_EQ(30.0f, point.x);
    line.getPositionFromLength(point, 130);
    EXPECT_NEAR(30.0f, point.x, 1e-4f);

    // A segment of no length answers its start rather than dividing by nothing.
    const LinearSegment dot(4, 5, 4, 5);
    dot.getPositionFromLength(point, 3);
    EXPECT_EQ(4.0f, point.x);
    EXPECT_EQ(5.0f, point.y);
}

TEST(PathSegmentTest, RectanglesWalkTheirPerimeterAndKnowTheirOrientation) {
    const RectSegment rect(0, 0, 40, 0, 40, 10, 0, 10);
    EXPECT_EQ(100.0f, rect.getLength());
    expectBox(rect.getBoundingBox(), 0, 0, 40, 10);
    EXPECT_EQ(PathSegment::WINDING_CLOCKWISE, rect.getWindingRule());
    // With a perimeter of 100, t times 100 is the distance walked. For 0.45 that is 45: the first
    // side uses up 40, and the other 5 lead down the second side to (40, 5).
    const struct {
        float t;
        float x, y;
    } cases[] = {{0.2f, 20, 0}, {0.45f, 40, 5}, {0.7f, 20, 10}, {0.95f, 0, 5}, {1.0f, 0, 0}, {1.2f, 20, 0}};
    for (const auto& c : cases) {
        Point3D point;
        rect.getPosition(point, c.t);
        EXPECT_NEAR(c.x, point.x, 1e-4f) << "t " << c.t;
        EXPECT_NEAR(c.y, point.y, 1e-4f) << "t " << c.t;
    }
    Point3D point;
    rect.getPositionFromLength(point, 145);
    EXPECT_NEAR(40.0f, point.x, 1e-4f);
    EXPECT_NEAR(5.0f, point.y, 1e-4f);

    std::vector<Point3D> corners;
    rect.getContour(corners, 20);
    // The contour lists each corner once and does not repeat the first; index 2 is the corner
    // opposite the start.
    ASSERT_EQ(4u, corners.size());
    EXPECT_EQ(0.0f, rect.getEndSegmentPoint().x);
    EXPECT_EQ(40.0f, corners[2].x);

    // A vertical first edge: clockwise when it runs towards +y.
    EXPECT_EQ(PathSegment::WINDING_CLOCKWISE, RectSegment(0, 0, 0, 10, 40, 10, 40, 0).getWindingRule());
    EXPECT_EQ(PathSegment::WINDING_ANTICLOCKWISE, RectSegment(40, 0, 0, 0, 0, 10, 40, 10).getWindingRule());
}

TEST(PathSegmentTest, LineStripsKeepTheirPointsAndTheirBoxButHaveNoLengthOrPosition) {
    const LineStripSegment strip(Point3D(1, 1, 0), {Point3D(2, 2, 0), Point3D(3, 3, 9), Point3D(4, 4, 0)});
    EXPECT_EQ(0.0f, strip.getLength());
    EXPECT_EQ(1.0f, strip.getBoundingBox().x);
    EXPECT_EQ(1.0f, strip.getBoundingBox().y);
    EXPECT_EQ(3.0f, strip.getBoundingBox().width);
    EXPECT_EQ(3.0f, strip.getBoundingBox().height);
    std::vector<Point3D> points;
    strip.getContour(points, 20);
    // Of the strip's four points the contour holds the first three, up to the one with z 9. The
    // last is had from getEndSegmentPoint.
    ASSERT_EQ(3u, points.size());
    EXPECT_EQ(9.0f, points[2].z);
    EXPECT_EQ(4.0f, strip.getEndSegmentPoint().x);
    EXPECT_EQ(PathSegment::WINDING_NONE, strip.getWindingRule());

    Point3D untouched(7, 8, 9);
    strip.getPosition(untouched, 0.5f);
    strip.getPositionFromLength(untouched, 1);
    EXPECT_EQ(7.0f, untouched.x);
    EXPECT_EQ(8.0f, untouched.y);
}

TEST(PathSegmentTest, EveryKindClonesDeeplyAndMovesToItsBox) {
    const std::vector<SPPathSegment> segments = {
        std::make_shared<LinearSegment>(10, 20, 30, 40),
        std::make_shared<BezierSegment>(10, 20, 50, 60, 30, 40),
        std::make_shared<BezierSegment>(10, 20, 50, 60, 0, 90, 30, 40),
        std::make_shared<ArcSegment>(30, 40, 20, 0, 1, true),
        std::make_shared<RectSegment>(10, 20, 30, 20, 30, 40, 10, 40),
        std::make_shared<LineStripSegment>(Point3D(10, 20, 0), std::vector<Point3D>{Point3D(30, 40, 0)}),
    };
    for (const SPPathSegment& segment : segments) {
        SCOPED_TRACE(testing::Message() << "kind " << segment->getType());
        const SPPathSegment copy = segment->clone();
        ASSERT_NE(segment, copy);
        EXPECT_EQ(segment->getType(), copy->getType());
        EXPECT_EQ(segment->getLength(), copy->getLength());
        const float startX = segment->initialPointX();
        const float endX = segment->finalPointX();

        // The arguments are subtracted from the coordinates, so a shape whose box starts at (10,
        // 20) ends up with its box at the origin.
        copy->centerAtAABB(10, 20);
        EXPECT_FLOAT_EQ(startX - 10, copy->initialPointX());
        EXPECT_FLOAT_EQ(endX - 10, copy->finalPointX());
        EXPECT_FLOAT_EQ(segment->getBoundingBox().x - 10, copy->getBoundingBox().x);
        EXPECT_FLOAT_EQ(segment->getBoundingBox().width, copy->getBoundingBox().width);
        // The source did not move.
        EXPECT_EQ(startX, segment->initialPointX());

        std::vector<Point3D> original;
        std::vector<Point3D> moved;
        segment->getContour(original, 20);
        copy->getContour(moved, 20);
        ASSERT_EQ(original.size(), moved.size());
        for (std::size_t i = 0; i < original.size(); ++i) {
            EXPECT_NEAR(original[i].y - 20, moved[i].y, 1e-4f) << "point " << i;
        }
    }
}
