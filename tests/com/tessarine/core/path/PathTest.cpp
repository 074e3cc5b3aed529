/*
 * Builds paths through canvas-style drawing calls and checks what they turn into: contours and
 * their kinds, boxes, point lists, tessellations and printed script. The early tests follow two
 * pieces of state, the orientation and whether the path is general, which it becomes when its
 * shapes stop being rectangles or circles of one direction. The later ones follow results that are
 * kept between calls, such as point lists and tessellations, which a copy must not share although
 * it does share the matrix. Order matters within a test, because asking for a result can fill a
 * cache or lower its changed flag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/path/Path.h"

using com::tessarine::core::Point3D;
using com::tessarine::core::Rectangle;
using com::tessarine::core::TransformationMatrix;
using com::tessarine::core::path::ArcSegment;
using com::tessarine::core::path::Contour;
using com::tessarine::core::path::Path;
using com::tessarine::core::path::PathSegment;
using com::tessarine::core::path::PointList;
using com::tessarine::core::path::TessellationData;

namespace {

// Rounded to float this is slightly more than 2 pi, by about 1.7e-7, so an arc from 0 to turn does
// not stop short of a full circle.
const float turn = static_cast<float>(2 * M_PI);

std::vector<int> kindsOf(const Path& path) {
    std::vector<int> kinds;
    for (const Contour* contour : path.getContours()) {
        kinds.push_back(contour->getType());
    }
    return kinds;
}

// Counts drawn segments only. A point that a contour has merely recorded, as after a lone moveTo,
// adds nothing, which lets the tests tell recording from drawing.
std::size_t segmentCount(const Path& path) {
    std::size_t count = 0;
    for (const Contour* contour : path.getContours()) {
        count += contour->getSegments().size();
    }
    return count;
}

void expectBox(const Rectangle& box, float x, float y, float width, float height) {
    EXPECT_FLOAT_EQ(x, box.origin.x);
    EXPECT_FLOAT_EQ(y, box.origin.y);
    EXPECT_FLOAT_EQ(width, box.size.width);
    EXPECT_FLOAT_EQ(height, box.size.height);
}

} // namespace

TEST(PathTest, RectanglesOfOneOrientationKeepThePathSimple) {
    Path path;
    path.beginPath();
    path.rect(0, 0, 10, 10);
    path.rect(20, 0, 10, 10);
    EXPECT_EQ((std::vector<int>{PathSegment::CONTOUR_RECT, PathSegment::CONTOUR_RECT}), kindsOf(path));
    EXPECT_EQ(PathSegment::WINDING_CLOCKWISE, path.getOrientation());
    EXPECT_FALSE(path.isGeneral());
    expectBox(path.getBoundingBox(), 0, 0, 30, 10);
    // Half the line width is added on each side: with 4, the left edge goes from 0 to -2 and the
    // width from 30 to 34.
    expectBox(path.getStrokeBoundingBox(4), -2, -2, 34, 14);

    // A negative width makes the first edge run towards -x, which turns the rectangle the other
    // way. Mixed directions make the path general, but the orientation stays that of the first
    // shape.
    path.rect(40, 0, -10, 10);
    EXPECT_TRUE(path.isGeneral());
    EXPECT_EQ(PathSegment::WINDING_CLOCKWISE, path.getOrientation());

    // beginPath clears both, and reuses the pooled contours.
    const Contour* first = path.getContours()[0];
    path.beginPath();
    EXPECT_FALSE(path.isGeneral());
    EXPECT_EQ(PathSegment::WINDING_NONE, path.getOrientation());
    EXPECT_EQ(first, path.getCurrentContour());
    EXPECT_EQ(1u, path.getContours().size());
}

TEST(PathTest, ArcsAloneInTheirContoursAreCircles) {
    Path path;
    path.arc(50, 50, 20, 0, turn, true);
    // One arc leaves two contours: the circle itself, and an empty one that waits for the next
    // shape. The second arc below fills that empty one and opens another, which is why the count
    // there is 3 and not 4.
    EXPECT_EQ((std::vector<int>{PathSegment::CONTOUR_CIRCLE, PathSegment::CONTOUR_CIRCLE}), kindsOf(path));
    EXPECT_TRUE(path.getCurrentContour()->getSegments().empty());
    EXPECT_FALSE(path.isGeneral());
    EXPECT_EQ(PathSegment::WINDING_CLOCKWISE, path.getOrientation());

    // Equal angles draw a full circle too; a second circle of the same direction keeps the path simple.
    path.arc(150, 50, 20, 1, 1, true);
    EXPECT_FALSE(path.isGeneral());
    EXPECT_EQ(3u, path.getContours().size());
    EXPECT_NEAR(turn * 20, path.getContours()[1]->getLength(), 1e-3);

    path.lineTo(0, 0);
    EXPECT_TRUE(path.isGeneral());
    EXPECT_EQ(PathSegment::CONTOUR, path.getCurrentContour()->getType());
    // The point after a circle is only recorded: nothing is drawn from it.
    EXPECT_TRUE(path.getCurrentContour()->getSegments().empty());

    // Each case breaks a single condition for a simple path. In the first both arcs turn the same
    // way, so only the moveTo can be the cause; in the second there is no moveTo, so only the
    // directions can be.
    const struct {
        const char* name;
        bool moveFirst;
        bool secondClockwise;
    } generalCases[] = {
        {"an arc joined to the point before it", true, true},
        {"arcs of both directions", false, false},
    };
    for (const auto& test : generalCases) {
        SCOPED_TRACE(test.name);
        Path other;
        if (test.moveFirst) {
            other.moveTo(5, 5);
        }
        other.arc(50, 50, 20, 0, 1, true);
        other.arc(150, 50, 20, 0, turn, test.secondClockwise);
        EXPECT_TRUE(other.isGeneral());
    }

    Path joined;
    joined.moveTo(5, 5);
    joined.arc(50, 50, 20, 0, 1, true);
    // The current point is joined to the start of the arc by a line, here from (5, 5) to (70, 50),
    // so the arc comes second and the contour no longer counts as a circle.
    ASSERT_EQ(2u, joined.getContours()[0]->getSegments().size());
    EXPECT_EQ(PathSegment::LINEAR, joined.getContours()[0]->getSegments()[0]->getType());
    EXPECT_EQ(PathSegment::CONTOUR, joined.getCurrentContour()->getType());
}

TEST(PathTest, ArcToRoundsTheCornerOrFallsBackToALine) {
    Path path;
    // Without a current point there is no first line to be tangent to. The corner (10, 0) is
    // recorded as the current point and nothing is drawn, yet the path already counts as general.
    path.arcTo(10, 0, 10, 10, 5);
    EXPECT_TRUE(path.isGeneral());
    EXPECT_EQ(0u, segmentCount(path));
    EXPECT_EQ(10.0f, path.getCurrentContour()->getCurrentPoint().x);
    EXPECT_EQ(0.0f, path.getCurrentContour()->getCurrentPoint().y);

    // In these cases no arc can be fitted, and a line to the first point given, the corner, takes
    // its place. The second point is ignored. Even a corner equal to the current point yields one
    // segment, of no length.
    const struct {
        const char* name;
        float x1, y1, x2, y2, radius;
    } straightCases[] = {
        {"collinear points turning back", 10, 0, 5, 0, 5},
        {"collinear points going on", 10, 0, 20, 0, 5},
        {"a radius of 0", 10, 0, 10, 10, 0},
        {"a negative radius", 10, 0, 10, 10, -1},
        {"the corner at the current point", 0, 0, 10, 10, 5},
        {"the corner repeated", 10, 0, 10, 0, 5},
    };
    for (const auto& test : straightCases) {
        SCOPED_TRACE(test.name);
        Path straight;
        straight.moveTo(0, 0);
        straight.arcTo(test.x1, test.y1, test.x2, test.y2, test.radius);
        ASSERT_EQ(1u, segmentCount(straight));
        EXPECT_EQ(PathSegment::LINEAR, straight.getCurrentContour()->getSegments()[0]->getType());
        EXPECT_EQ(test.x1, straight.getCurrentContour()->getCurrentPoint().x);
        EXPECT_EQ(test.y1, straight.getCurrentContour()->getCurrentPoint().y);
    }

    // Both turning directions end tangent to the second line, radius away from the corner.
    const struct {
        float y2;
        float endY;
    } corners[] = {{10, 5}, {-10, -5}};
    for (const auto& corner : corners) {
        Path rounded;
        rounded.moveTo(0, 0);
        rounded.arcTo(10, 0, 10, corner.y2, 5);
        const std::vector<PathSegment*>& segments = rounded.getCurrentContour()->getSegments();
        ASSERT_EQ(3u, segments.size());
        EXPECT_EQ(PathSegment::ARC, segments[2]->getType());
        EXPECT_FLOAT_EQ(5.0f, segments[0]->finalPointX());
        EXPECT_NEAR(10.0f, rounded.getCurrentContour()->getCurrentPoint().x, 1e-4);
        EXPECT_NEAR(corner.endY, rounded.getCurrentContour()->getCurrentPoint().y, 1e-4);
        EXPECT_NEAR(turn / 4 * 5, segments[2]->getLength(), 1e-4);
    }
}

TEST(PathTest, ClosePathStartsAContourWithoutACurrentPoint) {
    Path path;
    path.moveTo(0, 0);
    path.lineTo(10, 0);
    path.lineTo(10, 10);
    path.closePath();
    path.lineTo(20, 20);
    ASSERT_EQ(2u, path.getContours().size());
    EXPECT_TRUE(path.getContours()[0]->isClosed());
    // Two drawn lines and the one that closePath adds back to (0, 0) make three. The later lineTo
    // only records its point in the new contour.
    EXPECT_EQ(3u, path.getContours()[0]->getSegments().size());
    EXPECT_TRUE(path.getCurrentContour()->getSegments().empty());

    // A curve in the new contour starts where the closed one ended.
    Path curve;
    curve.moveTo(0, 0);
    curve.lineTo(10, 0);
    curve.lineTo(10, 10);
    curve.closePath();
    curve.quadraticCurveTo(5, 5, 20, 0);
    // Closing returns to the contour's start, so the curve begins at x = 0 and not at the 10 of
    // the last point drawn before closePath.
    EXPECT_EQ(0.0f, curve.getCurrentContour()->getStartSegmentPoint().x);
    // The first contour of a path starts at the origin.
    Path fresh;
    fresh.quadraticCurveTo(5, 5, 20, 0);
    EXPECT_EQ(0.0f, fresh.getCurrentContour()->getStartSegmentPoint().x);
    EXPECT_EQ(0.0f, fresh.getCurrentContour()->getStartSegmentPoint().y);
}

TEST(PathTest, BoxesOfEmptyAndBuiltPaths) {
    Path path;
    // A size of -1 by -1 marks a path without geometry, which sets it apart from a real box of no
    // size. A moveTo alone does not change that.
    expectBox(path.getBoundingBox(), 0, 0, -1, -1);
    path.moveTo(5, 5);
    expectBox(path.getBoundingBox(), 0, 0, -1, -1);
    path.lineTo(15, 25);
    path.moveTo(-5, 0);
    path.lineTo(0, 0);
    // The lines cover x from -5 to 15 and y from 0 to 25, hence 20 by 25. The point (5, 5) counts
    // now because a line starts there.
    expectBox(path.getBoundingBox(), -5, 0, 20, 25);
}

TEST(PathTest, PointsAreMappedThroughTheMatrixAtCallTime) {
    const auto matrix = std::make_shared<TransformationMatrix>();
    matrix->scale(2, 1);
    Path path;
    path.setMatrix(matrix);
    path.arc(50, 50, 20, 0, turn, true);
    // A scale of x alone stretches the circle into an ellipse 40 wide and 20 high around the mapped centre, whose
    // perimeter is about 193.8; it is flattened as a circle of radius 40 would be (under 16 steps of 20, so 8 points
    // a started quarter turn).
    const PathSegment* ellipse = path.getContours()[0]->getSegments()[0];
    EXPECT_NEAR(193.8f, ellipse->getLength(), 0.5f);
    std::vector<Point3D> points;
    ellipse->getContour(points, 20);
    EXPECT_EQ(40u, points.size());
    for (const Point3D& point : points) {
        // Dividing by the two radii turns the ellipse back into a unit circle, so a point that
        // lies off the curve in either direction shows up as a distance other than 1.
        EXPECT_NEAR(1.0f, std::hypot((point.x - 100.0f) / 40.0f, (point.y - 50.0f) / 20.0f), 1e-5);
    }
    expectBox(path.getBoundingBox(), 60, 30, 80, 40);
    // Stretched ten times, the arc bends where it is narrow as a circle of radius 200 does, and takes that circle's
    // 62 steps of 20 where its own length (about 812) would give 40.
    const auto stretch = std::make_shared<TransformationMatrix>();
    stretch->scale(10, 1);
    Path stretched;
    stretched.setMatrix(stretch);
    stretched.arc(0, 0, 20, 0, turn, true);
    points.clear();
    stretched.getContours()[0]->getSegments()[0]->getContour(points, 20);
    EXPECT_EQ(62u, points.size());

    // A mirroring matrix reverses the direction.
    const auto mirror = std::make_shared<TransformationMatrix>();
    mirror->scale(-1, 1);
    Path mirrored;
    mirrored.setMatrix(mirror);
    mirrored.arc(0, 0, 10, 0, 1, true);
    EXPECT_EQ(PathSegment::WINDING_ANTICLOCKWISE, mirrored.getOrientation());

    // A later change of the shared matrix applies to later calls only; the caller's strip is mapped in place.
    matrix->setAffine(1, 0, 0, 1, 100, 0);
    std::vector<Point3D> strip{Point3D(1, 2, 0), Point3D(3, 4, 7)};
    path.addLineStrip(strip);
    EXPECT_EQ(101.0f, strip[0].x);
    EXPECT_EQ(103.0f, strip[1].x);
    EXPECT_EQ(7.0f, strip[1].z);
    EXPECT_NEAR(60.0f, path.getContours()[0]->getBoundingBox().x, 1e-3);
}

// An arc through a matrix that stretches it without measure, or through numbers that are none, flattens into at most
// the bound on an arc's points, or into nothing; its stroke, round caps included, holds a bounded number of vertices.
TEST(PathTest, ArcsThroughHostileMatricesStayWithinTheBoundOnTheirPoints) {
    // The first three matrices are finite but extreme and may use the whole bound, plus one point.
    // The last two hold NAN or INFINITY, and their arcs must add no points.
    const struct {
        float a, b, c, d;
        std::size_t most;
    } cases[] = {
        {1e-9f, 0, 0, 1e9f, ArcSegment::MAXIMUM_FLATTENED_POINTS + 1},
        {1e30f, 0, 0, 1e29f, ArcSegment::MAXIMUM_FLATTENED_POINTS + 1},
        {1, 0, 1e38f, 1, ArcSegment::MAXIMUM_FLATTENED_POINTS + 1},
        {NAN, 0, 0, 2, 0},
        {2, 0, INFINITY, 1, 0},
    };
    for (const auto& c : cases) {
        // std::to_string prints six decimals, so 1e-9 appears as 0.000000 in the trace of the
        // first case.
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " + std::to_string(c.c) + " " +
                     std::to_string(c.d));
        const auto matrix = std::make_shared<TransformationMatrix>();
        matrix->setAffine(c.a, c.b, c.c, c.d, 0, 0);
        Path path;
        path.setMatrix(matrix);
        path.arc(16, 16, 8, 0, turn, true);
        path.moveTo(0, 0);
        // Unlike arc, arcTo has to work out its tangent points from the current point and the
        // corner, so extreme coordinates are tried on that calculation as well.
        path.arcTo(16, 0, 16, 16, 8);
        const auto lists = path.getPointLists();
        for (const auto& list : *lists) {
            EXPECT_LE(list->size(), c.most + 2);
        }
        const auto stroke =
            path.getStrokeTessellation(2, TessellationData::CAP_ROUND, TessellationData::JOIN_ROUND, nullptr,
                                       com::tessarine::core::path::LinearMap(c.a, c.b, c.c, c.d));
        // The limit grows with the points allowed above. For the matrices that are not finite,
        // most is 0 and it comes to 4 * 2 * 2 + 4 * 22 = 104 vertices.
        EXPECT_LE(stroke->getVertexCount(), 4 * 2 * (c.most + 2) + 4 * 22);
    }
}

TEST(PathTest, PointListsFollowTheContoursAndTheirChanges) {
    Path path;
    path.rect(0, 0, 10, 10);
    path.moveTo(50, 50);
    const auto lists = path.getPointLists();
    ASSERT_EQ(2u, lists->size());
    // Four corners and a return to the first make five points. The contour that only had a moveTo
    // still gets a list, an empty one, so lists and contours keep the same indices.
    EXPECT_EQ(5u, (*lists)[0]->size());
    EXPECT_TRUE((*lists)[1]->empty());
    EXPECT_EQ(lists, path.getPointLists());

    // A new render quality is only recorded until the geometry changes.
    path.setRenderQuality(40);
    EXPECT_TRUE(path.isRenderQualityChanged());
    EXPECT_EQ(2u, path.getPointLists()->size());
    path.lineTo(60, 60);
    // The address is taken before the lists are asked for again. Only the second contour has
    // changed, so the first must keep the very same list object while the second is filled with
    // its two points.
    const PointList* reused = (*lists)[0].get();
    EXPECT_EQ(reused, (*path.getPointLists())[0].get());
    EXPECT_EQ(2u, (*path.getPointLists())[1]->size());
}

TEST(PathTest, ACopyIsIndependentOfItsSource) {
    const auto matrix = std::make_shared<TransformationMatrix>();
    Path source;
    source.setMatrix(matrix);
    source.setFillStyle("red");
    source.setRenderQuality(5);
    source.moveTo(0, 0);
    source.lineTo(10, 0);
    source.lineTo(10, 10);
    // Fills the source's cache before the copy is made, so that the check below can tell whether
    // the copy took over the same lists.
    source.getPointLists();

    Path copy(source);
    EXPECT_TRUE(copy.isGeneral());
    EXPECT_EQ(2u, segmentCount(copy));
    EXPECT_NE(source.getContours()[0], copy.getContours()[0]);
    // Geometry is copied but settings are not: the fill style is empty again and the quality of 5
    // is back at the default.
    EXPECT_TRUE(copy.getFillStyle().empty());
    EXPECT_EQ(Path::DEFAULT_RENDER_QUALITY, copy.getRenderQuality());
    EXPECT_NE(source.getPointLists(), copy.getPointLists());
    EXPECT_EQ(3u, (*copy.getPointLists())[0]->size());

    // Building on the copy continues its current contour and leaves the source alone, and the other way round.
    copy.lineTo(0, 10);
    EXPECT_EQ(2u, segmentCount(source));
    EXPECT_EQ(3u, segmentCount(copy));
    // beginPath reuses the source's pooled contours, so a copy that pointed to them would lose its
    // three segments here.
    source.beginPath();
    source.rect(0, 0, 1, 1);
    EXPECT_EQ(3u, segmentCount(copy));
    EXPECT_EQ(4u, (*copy.getPointLists())[0]->size());

    // The matrix is shared.
    matrix->setAffine(1, 0, 0, 1, 100, 0);
    copy.moveTo(0, 0);
    EXPECT_EQ(100.0f, copy.getCurrentContour()->getCurrentPoint().x);
}

TEST(PathTest, ACopiedResultNamesNoBuffersAndIsToBeUploaded) {
    Path source;
    source.rect(0, 0, 10, 10);
    const auto fill = source.getFillTessellation(nullptr);
    const auto stroke = source.getStrokeTessellation(2, TessellationData::CAP_ROUND, 0, nullptr);
    // Plays the part of a renderer that has uploaded both results: the buffer names are set and
    // the changed flag is lowered. The loop copies shared pointers, so the edits reach the results
    // that the source keeps.
    for (const auto& result : {fill, stroke}) {
        result->getChunk(0).vertexBuffer = 7;
        result->getChunk(0).indexBuffer = 8;
        result->getChunk(0).indexBufferCapacity = 100;
        result->setChanged(false);
    }

    Path copy(source);
    const auto copiedFill = copy.getFillTessellation(nullptr);
    // The width, cap and join are the same as those asked of the source, so the result copied
    // along with the path can be used again.
    const auto copiedStroke = copy.getStrokeTessellation(2, TessellationData::CAP_ROUND, 0, nullptr);
    for (const auto& result : {copiedFill, copiedStroke}) {
        EXPECT_NE(fill, result);
        EXPECT_NE(stroke, result);
        EXPECT_EQ(0u, result->getChunk(0).vertexBuffer);
        EXPECT_EQ(0u, result->getChunk(0).indexBuffer);
        EXPECT_EQ(0u, result->getChunk(0).indexBufferCapacity);
    }
    // Reused, yet never uploaded: the first hand-out asks the renderer to upload them, the next does not.
    EXPECT_TRUE(copiedFill->isChanged());
    EXPECT_TRUE(copiedStroke->isChanged());
    // Asking again returns the same object but lowers its changed flag, so the two checks above
    // have to come before this call.
    EXPECT_EQ(copiedFill, copy.getFillTessellation(nullptr));
    EXPECT_FALSE(copiedFill->isChanged());
    EXPECT_EQ(fill->getVertexCount(), copiedFill->getVertexCount());
    EXPECT_EQ(stroke->getIndexCount(), copiedStroke->getIndexCount());
    EXPECT_EQ(fill->getChunk(0).vertices[2].x, copiedFill->getChunk(0).vertices[2].x);
}

TEST(PathTest, ExportsPrintThePathAsScript) {
    Path path;
    path.moveTo(1, 2);
    path.lineTo(3, 4);
    path.setFillStyle("red");
    path.setLineWidth("2");

    testing::internal::CaptureStdout();
    path.exportToCanvas();
    std::fflush(stdout);
    const std::string canvas = testing::internal::GetCapturedStdout();
    // Position 0 pins the output to its very start, with the styles printed before beginPath.
    EXPECT_EQ(0u, canvas.find("\nctx.fillStyle='red';\nctx.lineWidth='2';\nctx.beginPath();\nctx.moveTo(1.000000,"
                              "2.000000);\n"));
    EXPECT_NE(std::string::npos, canvas.find("ctx.fill();\n\n"));
    // A line width without a stroke style is printed, but it does not cause a stroke.
    EXPECT_EQ(std::string::npos, canvas.find("ctx.stroke();"));

    Path unstyled;
    unstyled.rect(0, 0, 1, 1);
    testing::internal::CaptureStdout();
    path.exportToPath();
    unstyled.exportToPath();
    std::fflush(stdout);
    const std::string script = testing::internal::GetCapturedStdout();
    // The number is read from the output and not assumed. The test relies only on the second
    // export being numbered one higher than the first.
    int first = -1;
    ASSERT_EQ(1, std::sscanf(script.c_str(), "/// Path: %d\n", &first));
    EXPECT_NE(std::string::npos, script.find("/// Path: " + std::to_string(first + 1) + "\n"));
    EXPECT_NE(std::string::npos, script.find("(function(p) {\n  var ctx= new Path();\n    ctx.beginPath();\n    "
                                             "ctx.moveTo(1.000000,2.000000);\n"));
    EXPECT_NE(std::string::npos, script.find("ctx.fillStyle='red';\n  p.push( ctx );\n})(paths);\n\n"));
    EXPECT_NE(std::string::npos, script.find("       ////// ----> contorno sin fill ni stroke.\n"));
}
