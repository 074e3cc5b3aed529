/*
 * Builds contours through their drawing calls and checks the segments, current point, length,
 * bounding box, time table, flattened points and exported script that result. A drawing call
 * continues from the current point the previous one left, so the order of calls decides which
 * segments exist. drawEveryKind supplies the same mixed shape to the reset and clone tests, which
 * compare it before and after. The export methods print to standard output, so exported captures
 * that and hands it back as text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "com/tessarine/core/path/Contour.h"

using com::tessarine::core::Point3D;
using com::tessarine::core::path::Contour;
using com::tessarine::core::path::PathSegment;
using com::tessarine::core::path::SPContour;
using com::tessarine::core::path::SPPathSegment;

namespace {

// Draws a frame's worth of geometry: every kind of segment once.
void drawEveryKind(Contour& contour) {
    // The arc has its centre at (0, 50), radius 50 and starts at a quarter turn, so it begins at
    // (0, 100), where the cubic curve ends.
    contour.setCurrentPoint(0, 0);
    contour.lineTo(100, 0);
    contour.quadraticCurveTo(150, 50, 100, 100);
    contour.bezierCurveTo(80, 120, 20, 120, 0, 100);
    contour.addArc(0, 50, 50, static_cast<float>(M_PI / 2), static_cast<float>(M_PI), true);
    contour.addLineStrip({Point3D(10, 10, 0), Point3D(20, 20, 0)});
    contour.addRect(200, 200, 210, 200, 210, 210, 200, 210);
}

// Takes a pointer to a const member function without parameters, so one helper serves the three
// export methods.
std::string exported(const Contour& contour, void (Contour::*exportMethod)() const) {
    testing::internal::CaptureStdout();
    (contour.*exportMethod)();
    // Moves what stdout still buffers into the capture before it is read.
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(ContourTest, BuildsSegmentsFromTheCurrentPoint) {
    Contour contour;
    EXPECT_EQ(PathSegment::CONTOUR, contour.getType());
    // Without a current point a line has nowhere to start: it only sets the point and adds no
    // segment.
    contour.lineTo(10, 10);
    EXPECT_TRUE(contour.getSegments().empty());
    EXPECT_TRUE(contour.hasCurrentPoint());

    // From (10, 10) to (40, 50) is 30 across and 40 down, so the length is exactly 50.
    contour.lineTo(40, 50);
    ASSERT_EQ(1u, contour.getSegments().size());
    EXPECT_EQ(50.0f, contour.getLength());
    EXPECT_EQ(&contour, contour.getSegments()[0]->getOwner());

    // An arc after a current point starts with a line to its start.
    contour.addArc(100, 50, 10, 0, static_cast<float>(M_PI), true);
    ASSERT_EQ(3u, contour.getSegments().size());
    EXPECT_EQ(PathSegment::LINEAR, contour.getSegments()[1]->getType());
    EXPECT_EQ(110.0f, contour.getSegments()[1]->finalPointX());
    EXPECT_NEAR(90.0f, contour.getCurrentPoint().x, 1e-4f);
    // With lines beside the arc the contour answers no winding, whereas the one below that holds
    // just an arc answers the arc's.
    EXPECT_EQ(PathSegment::WINDING_NONE, contour.getWindingRule());

    std::vector<Point3D> points;
    contour.getContour(points, 20);
    EXPECT_EQ(10.0f, points.front().x);
    EXPECT_NEAR(90.0f, points.back().x, 1e-4f);
    // The line, the line to the arc, 24 arc points (half a turn, short), the end.
    EXPECT_EQ(27u, points.size());

    Contour alone;
    alone.addArc(0, 0, 10, 0, 1, false);
    EXPECT_EQ(1u, alone.getSegments().size());
    EXPECT_EQ(PathSegment::WINDING_ANTICLOCKWISE, alone.getWindingRule());

    // A contour continuing from another: its curves start at the coordinates, a line only sets the point.
    Contour next;
    next.setCurrentPointCoordinates(5, 6);
    EXPECT_FALSE(next.hasCurrentPoint());
    next.quadraticCurveTo(7, 8, 9, 10);
    EXPECT_EQ(5.0f, next.getStartSegmentPoint().x);
    EXPECT_EQ(6.0f, next.getStartSegmentPoint().y);
    EXPECT_TRUE(next.hasCurrentPoint());
    Contour following;
    following.setCurrentPointCoordinates(5, 6);
    following.lineTo(9, 10);
    EXPECT_TRUE(following.getSegments().empty());

    Contour rect;
    // A contour made of one rectangle reports its own type, and its flattened form repeats the
    // first corner after the four, which closes the outline.
    rect.addRect(0, 0, 10, 0, 10, 10, 0, 10);
    EXPECT_EQ(PathSegment::CONTOUR_RECT, rect.getType());
    EXPECT_EQ(0.0f, rect.getCurrentPoint().x);
    std::vector<Point3D> corners;
    rect.getContour(corners, 20);
    ASSERT_EQ(5u, corners.size());
    EXPECT_EQ(0.0f, corners[4].x);
    EXPECT_EQ(0.0f, corners[4].y);
}

TEST(ContourTest, ClosesOnlyWithTwoSegmentsAndWithoutARedundantLine) {
    Contour one;
    one.setCurrentPoint(0, 0);
    one.lineTo(10, 0);
    // One segment is too few to close: the call changes neither the flag nor the segments.
    one.closePath();
    EXPECT_FALSE(one.isClosed());
    EXPECT_EQ(1u, one.getSegments().size());

    Contour open;
    open.setCurrentPoint(0, 0);
    open.lineTo(10, 0);
    open.lineTo(10, 10);
    open.closePath();
    EXPECT_TRUE(open.isClosed());
    // The two lines drawn and the one closePath adds from (10, 10) back to the start.
    ASSERT_EQ(3u, open.getSegments().size());
    EXPECT_EQ(0.0f, open.getCurrentPoint().x);

    Contour back;
    back.setCurrentPoint(0, 0);
    back.lineTo(10, 0);
    back.lineTo(0, 0);
    // The last line already ends at the start point, so closing sets the flag without adding a
    // line of zero length.
    back.closePath();
    EXPECT_TRUE(back.isClosed());
    EXPECT_EQ(2u, back.getSegments().size());
}

TEST(ContourTest, StripsAloneHaveNoLengthAndTheBoxOfTheirPoints) {
    Contour contour;
    contour.addLineStrip({Point3D(50, 60, 0), Point3D(70, 80, 0)});
    contour.addLineStrip({Point3D(90, 95, 0)});
    // An empty strip adds no segment, which leaves the two counted below.
    contour.addLineStrip({});
    ASSERT_EQ(2u, contour.getSegments().size());
    EXPECT_EQ(0.0f, contour.getLength());
    EXPECT_EQ(50.0f, contour.getBoundingBox().x);
    EXPECT_EQ(60.0f, contour.getBoundingBox().y);
    // The box spans the points of both strips: 90 - 50 = 40 wide and 95 - 60 = 35 high.
    EXPECT_EQ(40.0f, contour.getBoundingBox().width);
    EXPECT_EQ(35.0f, contour.getBoundingBox().height);
    // The total length is zero, so a share worked out as 0 / 0 would not be a number; the entry
    // must hold 0.
    EXPECT_EQ(0.0f, contour.getTimeTable()[1].fraction);
    EXPECT_EQ(90.0f, contour.getCurrentPoint().x);

    std::vector<Point3D> points;
    contour.getContour(points, 20);
    // The first point became the current one, so the strip starts there twice.
    ASSERT_EQ(4u, points.size());
    EXPECT_EQ(50.0f, points[1].x);
    EXPECT_EQ(90.0f, points.back().x);

    // Starts away from the origin so that the zeros below show the call wrote to it. A contour
    // without length answers the origin for a distance.
    Point3D position(1, 1, 0);
    contour.getPositionFromLength(position, 5);
    EXPECT_EQ(0.0f, position.x);
    EXPECT_EQ(0.0f, position.y);
}

TEST(ContourTest, AnswersPositionsThroughItsTimeTable) {
    Contour contour;
    contour.setCurrentPoint(0, 0);
    contour.lineTo(100, 0);
    contour.lineTo(100, 100);
    ASSERT_EQ(2u, contour.getTimeTable().size());
    // Two lines of 100 each share a length of 200, so the second starts at 100 / 200 = 0.5 and
    // takes the other half.
    EXPECT_EQ(0.5f, contour.getTimeTable()[1].start);
    EXPECT_EQ(0.5f, contour.getTimeTable()[1].fraction);

    // Times outside 0 to 1 wrap around: 1.25 counts as 0.25, which is 50 of 200 along and gives
    // (50, 0), and -0.25 counts as 0.75. Exactly 1 does not wrap to the start but answers the end
    // point.
    const struct {
        float t;
        float x, y;
    } byTime[] = {{0.25f, 50, 0}, {0.75f, 100, 50}, {1.25f, 50, 0}, {-0.25f, 100, 50}, {1.0f, 100, 100}};
    for (const auto& c : byTime) {
        Point3D point;
        contour.getPosition(point, c.t);
        EXPECT_FLOAT_EQ(c.x, point.x) << "t " << c.t;
        EXPECT_FLOAT_EQ(c.y, point.y) << "t " << c.t;
    }

    // Distances wrap by the total length of 200: 250 counts as 50, and -50 as 150, which lies 150
    // - 100 = 50 down the second line.
    const struct {
        float distance;
        float x, y;
    } byLength[] = {{50, 50, 0}, {150, 100, 50}, {250, 50, 0}, {-50, 100, 150 - 100}};
    for (const auto& c : byLength) {
        Point3D point;
        contour.getPositionFromLength(point, c.distance);
        EXPECT_FLOAT_EQ(c.x, point.x) << "distance " << c.distance;
        EXPECT_FLOAT_EQ(c.y, point.y) << "distance " << c.distance;
    }

    // An empty contour has no segment to look up, and both calls overwrite the point with the
    // origin.
    Contour empty;
    Point3D point(5, 5, 0);
    empty.getPositionFromLength(point, 10);
    EXPECT_EQ(0.0f, point.x);
    EXPECT_EQ(0.0f, point.y);
    empty.getPosition(point, 0.5f);
    EXPECT_EQ(0.0f, point.x);
}

TEST(ContourTest, ResetReusesEverySegmentObject) {
    Contour contour;
    drawEveryKind(contour);
    contour.closePath();
    // A copy of the pointers, because reset empties the contour's own list.
    const std::vector<PathSegment*> first = contour.getSegments();
    const float length = contour.getLength();
    // The six drawing calls, the line leading to the arc and the line that closes the path.
    ASSERT_EQ(8u, first.size());

    contour.reset();
    EXPECT_TRUE(contour.getSegments().empty());
    EXPECT_TRUE(contour.getTimeTable().empty());
    EXPECT_FALSE(contour.hasCurrentPoint());
    EXPECT_FALSE(contour.isClosed());
    EXPECT_EQ(PathSegment::CONTOUR, contour.getType());
    EXPECT_EQ(0.0f, contour.getLength());
    EXPECT_TRUE(contour.getBoundingBox().isEmpty());

    drawEveryKind(contour);
    contour.closePath();
    // Compares addresses, not contents: the same objects must come back in the same order. That
    // holds because the second drawing makes the same calls as the first.
    EXPECT_EQ(first, contour.getSegments());
    // Exact equality is meant: any length left over from before the reset would show here.
    EXPECT_EQ(length, contour.getLength());
}

TEST(ContourTest, ClonesShareNothingWithTheirSource) {
    const std::unique_ptr<Contour> source(new Contour());
    drawEveryKind(*source);
    source->closePath();
    const SPContour copy = std::static_pointer_cast<Contour>(source->clone());

    ASSERT_EQ(source->getSegments().size(), copy->getSegments().size());
    for (std::size_t i = 0; i < copy->getSegments().size(); ++i) {
        EXPECT_NE(source->getSegments()[i], copy->getSegments()[i]);
        // Each copied segment must name the copy as its owner; a pointer to the source would
        // dangle once the source is gone.
        EXPECT_EQ(copy.get(), copy->getSegments()[i]->getOwner());
    }
    EXPECT_EQ(source->getType(), copy->getType());
    EXPECT_EQ(source->getLength(), copy->getLength());
    EXPECT_EQ(source->isClosed(), copy->isClosed());
    EXPECT_EQ(source->getBoundingBox().width, copy->getBoundingBox().width);

    // Taken while the source still has its shape, as the reference for the copy after the source
    // is reset.
    std::vector<Point3D> expected;
    source->getContour(expected, 20);

    // The copy outlives its source and moves on its own.
    source->reset();
    source->lineTo(-1, -1);
    std::vector<Point3D> points;
    copy->getContour(points, 20);
    ASSERT_EQ(expected.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(expected[i].x, points[i].x) << "point " << i;
    }
    Point3D middle;
    // The first line runs 100 units from the origin, so a distance of 50 lies half way along it.
    copy->getPositionFromLength(middle, 50);
    EXPECT_FLOAT_EQ(50.0f, middle.x);
}

TEST(ContourTest, ExportsItselfAsScriptSource) {
    Contour contour;
    // With nothing drawn, one export writes a script comment and the other writes nothing.
    EXPECT_EQ("\n\n// empty path!!!.\n", exported(contour, &Contour::exportToZEMB));
    EXPECT_EQ("", exported(contour, &Contour::exportToCanvas));

    contour.setCurrentPoint(1, 2);
    contour.lineTo(3, 4);
    contour.bezierCurveTo(5, 6, 7, 8, 9, 10);

    const std::string zemb = exported(contour, &Contour::exportToZEMB);
    int number = -1;
    // The number goes on from export to export, so it is read from the output rather than
    // expected. This keeps the test independent of what was exported before it.
    ASSERT_EQ(1, std::sscanf(zemb.c_str(), "  var path%d=", &number)) << zemb;
    const std::string n = std::to_string(number);
    EXPECT_EQ("  var path" + n +
                  "= new ZEMB.Path();\n"
                  "    path" +
                  n +
                  ".beginPath(1.000000,2.000000)\n"
                  "    .addLineTo( 3.000000,4.000000 )\n"
                  "    .addCubicTo( 5.000000,6.000000, 7.000000,8.000000, 9.000000,10.000000 )\n"
                  "    .endPath();\n",
              zemb);
    // Every exported contour takes the next number.
    EXPECT_NE(std::string::npos,
              exported(contour, &Contour::exportToZEMB).find("var path" + std::to_string(number + 1) + "="));

    EXPECT_EQ("ctx.moveTo(1.000000,2.000000);\n"
              "  ctx.lineTo(3.000000,4.000000);\n"
              "  ctx.bezierCurveTo(5.000000,6.000000,7.000000,8.000000,9.000000,10.000000);\n",
              exported(contour, &Contour::exportToCanvas));
    // Differs from the canvas text only in the four spaces before moveTo.
    EXPECT_EQ("    ctx.moveTo(1.000000,2.000000);\n"
              "  ctx.lineTo(3.000000,4.000000);\n"
              "  ctx.bezierCurveTo(5.000000,6.000000,7.000000,8.000000,9.000000,10.000000);\n",
              exported(contour, &Contour::exportToPath));

    Contour curves;
    curves.setCurrentPoint(0, 0);
    curves.quadraticCurveTo(1, 2, 3, 4);
    curves.addArc(0, 0, 1, 0, 1, true);
    curves.addRect(0, 0, 1, 0, 1, 1, 0, 1);
    // After the curve comes only the line to the arc's start at (1, 0); the arc and the rectangle
    // themselves write nothing here.
    EXPECT_EQ("ctx.moveTo(0.000000,0.000000);\n"
              "  ctx.quadraticCurveTo(1.000000,2.000000,3.000000,4.000000);\n"
              "  ctx.lineTo(1.000000,0.000000);\n",
              exported(curves, &Contour::exportToCanvas));
    // Looks for the one line of the curve, since the header before it carries the running number.
    EXPECT_NE(
        std::string::npos,
        exported(curves, &Contour::exportToZEMB).find("    .addQuadricTo( 1.000000,2.000000, 3.000000,4.000000 )\n"));
}
