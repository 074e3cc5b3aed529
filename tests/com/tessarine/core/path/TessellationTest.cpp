#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "com/tessarine/core/path/ConvexFill.h"
#include "com/tessarine/core/path/Path.h"
#include "com/tessarine/core/path/StrokeTessellator.h"
#include "com/tessarine/core/path/Tessellator.h"
#include "support/LogAssertions.h"
#include "support/TessellationAssertions.h"

using com::tessarine::core::Color4;
using com::tessarine::core::Point2D;
using com::tessarine::core::Point3D;
using com::tessarine::core::path::BREAK_MARKER_Z;
using com::tessarine::core::path::ConvexFill;
using com::tessarine::core::path::Path;
using com::tessarine::core::path::PointList;
using com::tessarine::core::path::PointLists;
using com::tessarine::core::path::SPTessellationData;
using com::tessarine::core::path::StrokeTessellator;
using com::tessarine::core::path::TessellationData;
using com::tessarine::core::path::Tessellator;
using pathtests::coveredArea;
using pathtests::triangleCount;
using pathtests::vertexAt;
using pathtests::WellFormed;

namespace {

const float turn = static_cast<float>(2 * M_PI);
const Color4<unsigned char> red(255, 0, 0, 255);
const Color4<unsigned char> blue(0, 0, 255, 255);

PointLists listsOf(const std::vector<std::vector<Point3D>>& lists) {
    PointLists result;
    for (const auto& list : lists) {
        result.push_back(std::make_shared<PointList>(list));
    }
    return result;
}

std::vector<Point3D> rectangle(float x, float y, float w, float h) {
    return {Point3D(x, y, 0), Point3D(x + w, y, 0), Point3D(x + w, y + h, 0), Point3D(x, y + h, 0), Point3D(x, y, 0)};
}

// A star polygon {points / step}: every edge crosses many others.
std::vector<Point3D> star(int points, int step, float radius) {
    std::vector<Point3D> result;
    for (int i = 0; i <= points; ++i) {
        const double angle = 2 * M_PI * (static_cast<long>(i) * step % points) / points;
        result.emplace_back(static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle)),
                            0.0f);
    }
    return result;
}

// A concave outline, and the same points with the break marker on every other one.
const std::vector<Point3D> outline{Point3D(0, 0, 0),   Point3D(40, 0, 0), Point3D(40, 40, 0),
                                   Point3D(20, 10, 0), Point3D(0, 40, 0), Point3D(-10, 20, 0)};

std::vector<Point3D> marked(std::vector<Point3D> points) {
    for (std::size_t i = 0; i < points.size(); i += 2) {
        points[i].z = BREAK_MARKER_Z;
    }
    return points;
}

bool sameTriangles(const TessellationData& a, const TessellationData& b) {
    if (a.getChunkCount() != b.getChunkCount()) {
        return false;
    }
    for (unsigned c = 0; c < a.getChunkCount(); ++c) {
        const auto& first = a.getChunk(c);
        const auto& second = b.getChunk(c);
        if (first.indices != second.indices || first.nextIndex != second.nextIndex) {
            return false;
        }
        for (unsigned i = 0; i < first.nextIndex; ++i) {
            if (vertexAt(first, i).x != vertexAt(second, i).x || vertexAt(first, i).y != vertexAt(second, i).y) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

TEST(TessellationTest, RectanglesAndCirclesFillWithoutTheGeneralTessellator) {
    Path path;
    path.rect(0, 0, 10, 10);
    const SPTessellationData rect = path.getFillTessellation(nullptr);
    ASSERT_EQ(1u, rect->getChunkCount());
    const auto& chunk = rect->getChunk(0);
    ASSERT_EQ(4u, chunk.vertices.size());
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3}), chunk.indices);
    EXPECT_EQ(10.0f, chunk.vertices[1].x);
    EXPECT_EQ(10.0f, chunk.vertices[2].y);
    EXPECT_TRUE(chunk.coloredVertices.empty());

    Path circle;
    circle.arc(0, 0, 50, 0, turn, true);
    ASSERT_EQ(41u, (*circle.getPointLists())[0]->size());
    const SPTessellationData fan = circle.getFillTessellation(&red);
    EXPECT_EQ(42u, fan->getVertexCount());
    EXPECT_EQ(40u, triangleCount(*fan));
    EXPECT_EQ(255, fan->getChunk(0).coloredVertices[5].color.r);
    EXPECT_NEAR(M_PI * 50 * 50, coveredArea(*fan), 0.02 * M_PI * 50 * 50);

    // A single arc is closed by its chord: a half disc.
    Path half;
    half.arc(0, 0, 50, 0, turn / 2, true);
    EXPECT_NEAR(M_PI * 50 * 50 / 2, coveredArea(*half.getFillTessellation(nullptr)), 0.02 * M_PI * 50 * 50 / 2);
}

TEST(TessellationTest, GeneralFillsFollowTheNonzeroRule) {
    Path path;
    path.rect(0, 0, 10, 10);
    path.rect(15, 0, -10, 10);
    ASSERT_TRUE(path.isGeneral());
    const SPTessellationData result = path.getFillTessellation(nullptr);
    EXPECT_TRUE(WellFormed(*result));
    // The overlap's windings cancel: a hole.
    EXPECT_NEAR(100.0, coveredArea(*result), 1e-3);

    const struct {
        const char* name;
        std::vector<std::vector<Point3D>> lists;
        double area;
    } cases[] = {
        {"windings adding up", {rectangle(0, 0, 10, 10), rectangle(5, 0, 10, 10)}, 150},
        {"a reversed hole", {rectangle(0, 0, 10, 10), rectangle(7, 3, -4, 4)}, 84},
        {"a self-crossing star", {star(5, 2, 1)}, 1.12},
        {"lists of fewer than two points are left out", {{Point3D(50, 50, 0)}, rectangle(0, 0, 2, 2)}, 4},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TessellationData fill;
        Tessellator::getTessellator().tessellateFill(listsOf(test.lists), fill, nullptr);
        EXPECT_TRUE(WellFormed(fill));
        EXPECT_NEAR(test.area, coveredArea(fill), 0.01);
    }

    // Fills accumulate in one result, coloured when asked.
    TessellationData both;
    Tessellator::getTessellator().tessellateFill(listsOf({rectangle(0, 0, 1, 1)}), both, &red);
    Tessellator::getTessellator().tessellateFill(listsOf({rectangle(5, 5, 1, 1)}), both, &red);
    EXPECT_TRUE(WellFormed(both));
    EXPECT_NEAR(2.0, coveredArea(both), 1e-6);
    EXPECT_TRUE(both.getChunk(0).vertices.empty());
}

// Paths drop contours with points that are not finite before they get here, so the tessellator is given one
// directly to make it fail.
TEST(TessellationTest, TessellatorErrorsAreLoggedAndTheFillGoesOn) {
    const PointLists lists =
        listsOf({{Point3D(0, 0, 0), Point3D(std::numeric_limits<float>::infinity(), 0, 0), Point3D(0, 10, 0)}});
    TessellationData result;
    testing::internal::CaptureStdout();
    Tessellator::getTessellator().tessellateFill(lists, result, nullptr);
    std::fflush(stdout);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR", "Tessellation Error: 100155"));
    EXPECT_NE(std::string::npos, log.find("Invoked in tessError line"));
    EXPECT_TRUE(WellFormed(result));
}

TEST(TessellationTest, StrokesWidenEverySegmentWithAJointAndCaps) {
    const struct {
        const char* name;
        int cap;
        unsigned vertices;
        unsigned triangles;
    } cases[] = {
        {"butt caps", TessellationData::CAP_BUTT, 8, 6},
        {"square caps draw nothing more", TessellationData::CAP_SQUARE, 8, 6},
        {"round caps", TessellationData::CAP_ROUND, 52, 46},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Path path;
        path.moveTo(0, 0);
        path.lineTo(10, 0);
        path.lineTo(10, 10);
        const SPTessellationData stroke = path.getStrokeTessellation(2, test.cap, 0, nullptr);
        EXPECT_EQ(test.vertices, stroke->getVertexCount());
        EXPECT_EQ(test.triangles, triangleCount(*stroke));
        EXPECT_TRUE(WellFormed(*stroke));
    }

    Path quad;
    quad.moveTo(0, 0);
    quad.lineTo(10, 0);
    const auto& vertices = quad.getStrokeTessellation(4, 0, 0, nullptr)->getChunk(0).vertices;
    ASSERT_EQ(4u, vertices.size());
    // A = start + (dy, -dx)·w/2/len, B = start - that, C and D likewise at the end.
    EXPECT_EQ(-2.0f, vertices[0].y);
    EXPECT_EQ(2.0f, vertices[1].y);
    EXPECT_EQ(10.0f, vertices[2].x);
    EXPECT_EQ(-2.0f, vertices[2].y);

    // A first point repeated points the first cap towards +x: its middle rim vertex is at (r, 0).
    Path repeated;
    repeated.moveTo(0, 0);
    repeated.lineTo(0, 0);
    repeated.lineTo(0, 10);
    const auto& chunk = repeated.getStrokeTessellation(4, TessellationData::CAP_ROUND, 0, nullptr)->getChunk(0);
    EXPECT_NEAR(2.0f, chunk.vertices[11].x, 1e-5);
    EXPECT_NEAR(0.0f, chunk.vertices[11].y, 1e-5);
    // The repeated point adds no quad.
    EXPECT_EQ(4u + 2 * 22, chunk.vertices.size());
}

TEST(TessellationTest, UnchangedPathsReuseTheirResults) {
    Path path;
    path.rect(0, 0, 10, 10);
    const SPTessellationData fill = path.getFillTessellation(&red);
    EXPECT_TRUE(fill->isChanged());
    EXPECT_EQ(fill, path.getFillTessellation(&red));
    EXPECT_FALSE(fill->isChanged());

    // A new colour rewrites the vertices, which must then be uploaded again.
    EXPECT_EQ(fill, path.getFillTessellation(&blue));
    EXPECT_EQ(255, fill->getChunk(0).coloredVertices[3].color.b);
    EXPECT_EQ(0, fill->getChunk(0).coloredVertices[3].color.r);
    EXPECT_TRUE(fill->isChanged());

    // A change of the path rebuilds into the same result.
    path.rect(20, 0, 5, 5);
    EXPECT_EQ(fill, path.getFillTessellation(&blue));
    EXPECT_EQ(8u, fill->getVertexCount());

    const struct {
        float width;
        int cap;
        int join;
        bool rebuilt;
    } strokes[] = {
        {2, 0, 0, true}, {3, 0, 0, true}, {3, 0, 0, false}, {3, 1, 0, true}, {3, 1, 2, true}, {3, 1, 2, false},
    };
    SPTessellationData first;
    for (const auto& stroke : strokes) {
        SCOPED_TRACE(stroke.width + 10 * stroke.cap + 100 * stroke.join);
        const SPTessellationData result = path.getStrokeTessellation(stroke.width, stroke.cap, stroke.join, nullptr);
        EXPECT_EQ(stroke.rebuilt, result->isChanged());
        EXPECT_EQ(stroke.width, result->getWidth());
        if (first) {
            EXPECT_EQ(first, result);
        }
        first = result;
    }
}

TEST(TessellationTest, MarkedPointsStartLinesOfTheirOwn) {
    std::vector<Point3D> pairs{Point3D(0, 0, BREAK_MARKER_Z),  Point3D(10, 0, 0),
                               Point3D(0, 10, BREAK_MARKER_Z), Point3D(10, 10, 0),
                               Point3D(0, 20, BREAK_MARKER_Z), Point3D(10, 20, 0)};
    const struct {
        const char* name;
        std::vector<Point3D> extra;
    } cases[] = {
        {"three pairs", {}},
        {"a trailing marked point is dropped", {Point3D(50, 50, BREAK_MARKER_Z)}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<Point3D> points = pairs;
        points.insert(points.end(), test.extra.begin(), test.extra.end());
        Path path;
        path.addLines(points);
        const SPTessellationData stroke = path.getStrokeTessellation(2, TessellationData::CAP_ROUND, 0, nullptr);
        // Each pair: one quad and two caps; no joints between the pairs.
        EXPECT_EQ(3u * (4 + 2 * 22), stroke->getVertexCount());
        EXPECT_EQ(3u * (2 + 2 * 20), triangleCount(*stroke));
        EXPECT_NEAR(3 * (20 + M_PI), coveredArea(*stroke), 0.1);
    }

    // Points after a pair go on as a line from the pair's second point.
    TessellationData result;
    StrokeTessellator::tessellateStroke(
        listsOf({{Point3D(0, 0, BREAK_MARKER_Z), Point3D(10, 0, 0), Point3D(10, 10, 0), Point3D(0, 10, 0)}}), result, 2,
        TessellationData::CAP_BUTT, 0, nullptr);
    EXPECT_EQ(3u * 4, result.getVertexCount());
    EXPECT_EQ(2u + 4 + 2, triangleCount(result));
}

TEST(TessellationTest, FaultsLongStrokesAndFansAreSplitIntoChunks) {
    // 20,000 segments: 80,000 vertices, more than 16-bit indices reach.
    std::vector<Point3D> zigzag;
    for (int i = 0; i <= 20000; ++i) {
        zigzag.emplace_back(static_cast<float>(i), static_cast<float>(i % 2 * 10), 0.0f);
    }
    Path path;
    path.addLineStrip(zigzag);
    const SPTessellationData stroke = path.getStrokeTessellation(1, TessellationData::CAP_BUTT, 0, nullptr);
    ASSERT_EQ(2u, stroke->getChunkCount());
    EXPECT_TRUE(WellFormed(*stroke));
    // Two triangles a quad and two a joint, as the walk draws them unsplit.
    EXPECT_EQ(20000u * 2 + 19999u * 2, triangleCount(*stroke));
    // The second chunk starts with the far edge of the first one's last quad.
    const auto& first = stroke->getChunk(0);
    const auto& second = stroke->getChunk(1);
    EXPECT_EQ(TessellationData::MAX_CHUNK_VERTICES, first.nextIndex);
    EXPECT_EQ(first.vertices[first.nextIndex - 2].x, second.vertices[0].x);
    EXPECT_EQ(first.vertices[first.nextIndex - 1].y, second.vertices[1].y);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 1, 2, 3}),
              std::vector<uint16_t>(second.indices.begin(), second.indices.begin() + 6));

    // A fan of 70,000 points repeats its hub and its last point in the next chunk.
    PointList circle;
    for (int i = 0; i <= 70000; ++i) {
        const double angle = 2 * M_PI * i / 70000;
        circle.emplace_back(static_cast<float>(100 * std::cos(angle)), static_cast<float>(100 * std::sin(angle)), 0.0f);
    }
    circle.back() = circle.front();
    TessellationData fan;
    ConvexFill::fillCircleContour(circle, fan, &red);
    ASSERT_EQ(2u, fan.getChunkCount());
    EXPECT_TRUE(WellFormed(fan));
    EXPECT_EQ(70000u, triangleCount(fan));
    EXPECT_NEAR(M_PI * 100 * 100, coveredArea(fan), 1.0);

    // The general tessellator's primitives are split the same way.
    std::vector<Point3D> outlineOfCircle(circle.begin(), circle.end());
    Path general;
    general.addLineStrip(outlineOfCircle);
    const SPTessellationData fill = general.getFillTessellation(nullptr);
    EXPECT_LT(1u, fill->getChunkCount());
    EXPECT_TRUE(WellFormed(*fill));
    EXPECT_NEAR(M_PI * 100 * 100, coveredArea(*fill), 1.0);
}

TEST(TessellationTest, FaultsManyCrossingsKeepTheirVerticesInPlace) {
    // {101/50} crosses itself thousands of times: more vertices made by GLU than a block of the pool holds.
    const std::vector<Point3D> points = star(101, 50, 1000);
    TessellationData fill;
    Tessellator::getTessellator().tessellateFill(listsOf({points}), fill, nullptr);
    EXPECT_TRUE(WellFormed(fill));

    std::set<std::pair<float, float>> made;
    for (unsigned c = 0; c < fill.getChunkCount(); ++c) {
        for (const Point2D& vertex : fill.getChunk(c).vertices) {
            made.insert({vertex.x, vertex.y});
        }
    }
    for (const Point3D& point : points) {
        made.erase({point.x, point.y});
    }
    EXPECT_LT(1666u, made.size());
    // Nonzero covers the star's outline: 101 spikes of radius 1000 between inner corners of radius r.
    const double inner = 1000 * std::cos(M_PI * 50 / 101) / std::cos(M_PI * 49 / 101);
    EXPECT_NEAR(101 * 1000 * inner * std::sin(M_PI / 101), coveredArea(fill), 1e3);
}

TEST(TessellationTest, FaultsMarkedAndStripPathsFillLikeTheirTwins) {
    // The marker in z does not tilt the tessellator's plane.
    PointLists plain = listsOf({outline});
    PointLists withMarkers = listsOf({marked(outline)});
    TessellationData plainFill;
    TessellationData markedFill;
    Tessellator::getTessellator().tessellateFill(plain, plainFill, nullptr);
    Tessellator::getTessellator().tessellateFill(withMarkers, markedFill, nullptr);
    EXPECT_TRUE(sameTriangles(plainFill, markedFill));

    // A path made only of addLines fills like the same outline drawn with lineTo.
    std::vector<Point3D> lines = marked(outline);
    Path strips;
    strips.addLines(lines);
    EXPECT_TRUE(strips.isGeneral());
    Path twin;
    twin.moveTo(outline[0].x, outline[0].y);
    for (std::size_t i = 1; i < outline.size(); ++i) {
        twin.lineTo(outline[i].x, outline[i].y);
    }
    const double area = coveredArea(*twin.getFillTessellation(nullptr));
    EXPECT_NEAR(1200.0, area, 1e-3);
    EXPECT_NEAR(area, coveredArea(*strips.getFillTessellation(nullptr)), 1e-3);
}

// Numbers that are not finite reach paths from scripts unfiltered: a contour holding one is dropped whole, the
// finite contours beside it are drawn, and a stroke whose width is NaN or not positive draws nothing.
TEST(TessellationTest, FaultsNonFiniteContoursAndWidthsDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        float x;
        float y;
    } points[] = {{"NaN x", nan, 5}, {"infinite y", 5, inf}, {"negative infinity", -inf, 0}};
    for (const auto& bad : points) {
        SCOPED_TRACE(bad.what);
        Path path;
        path.moveTo(0, 0);
        path.lineTo(bad.x, bad.y);
        path.lineTo(10, 10);
        path.closePath();
        path.rect(20, 20, 10, 10);
        path.moveTo(40, 40);
        path.lineTo(50, 40);
        path.lineTo(50, 50);
        path.lineTo(bad.x, bad.y);
        EXPECT_NEAR(100.0, coveredArea(*path.getFillTessellation(nullptr)), 0.01);
        const SPTessellationData stroke = path.getStrokeTessellation(2.0f, 0, 0, nullptr);
        EXPECT_GT(stroke->getVertexCount(), 0u);
    }
    Path nanRect;
    nanRect.rect(nan, 0, 10, 10);
    EXPECT_EQ(0u, nanRect.getFillTessellation(nullptr)->getVertexCount());

    for (const float width : {nan, 0.0f, -3.0f, inf}) {
        SCOPED_TRACE(width);
        Path path;
        path.moveTo(0, 0);
        path.lineTo(10, 0);
        EXPECT_EQ(0u, path.getStrokeTessellation(width, 0, 0, nullptr)->getVertexCount());
    }
}
