#include "com/tessarine/core/graphics/PaintedArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using com::tessarine::core::Rectangle;
using com::tessarine::core::graphics::PaintedArea;
using com::tessarine::core::graphics::VertexExtent;

namespace {

const float32 INF = std::numeric_limits<float32>::infinity();
const float32 NOT_A_NUMBER = std::numeric_limits<float32>::quiet_NaN();

void paint(PaintedArea& area, float32 x, float32 y, float32 width, float32 height) {
    area.add(VertexExtent(x, y, x + width, y + height));
}

bool overlap(const Rectangle& a, const Rectangle& b) {
    return a.origin.x < b.getMaxX() && b.origin.x < a.getMaxX() && a.origin.y < b.getMaxY() && b.origin.y < a.getMaxY();
}

bool holds(const Rectangle& piece, float32 x, float32 y) {
    return x >= piece.origin.x && x < piece.getMaxX() && y >= piece.origin.y && y < piece.getMaxY();
}

float32 areaOf(const std::vector<Rectangle>& pieces) {
    float32 sum = 0.0f;
    for (const Rectangle& piece : pieces) {
        sum += piece.size.width * piece.size.height;
    }
    return sum;
}

// Whether every texel of a target of width × height that a filtered sample takes from (two beyond the painted box:
// the pixel around a drawing and a bilinear sample's reach) lies in a piece.
void expectHeld(const std::vector<Rectangle>& pieces, const Rectangle& painted, float32 width, float32 height) {
    const float32 left = std::max(painted.origin.x - 2.0f, 0.0f), right = std::min(painted.getMaxX() + 2.0f, width);
    const float32 top = std::max(painted.origin.y - 2.0f, 0.0f), bottom = std::min(painted.getMaxY() + 2.0f, height);
    for (float32 x = left; x < right; x += 0.5f) {
        for (float32 y : {top, bottom - 0.01f}) {
            bool held = false;
            for (const Rectangle& piece : pieces) {
                held = held || holds(piece, x, y);
            }
            EXPECT_TRUE(held) << x << ", " << y;
        }
    }
}

const Rectangle ISLANDS[] = {Rectangle(96, 1600, 640, 448), Rectangle(960, 1800, 320, 248), Rectangle(16, 16, 16, 16),
                             Rectangle(1500.5f, 900.25f, 40, 3), Rectangle(736, 1824, 224, 16)};

} // namespace

// The pieces of a level cached in a large canvas, drawn from before it was painted: they never overlap (an overlap
// draws twice), they hold every texel a filtered sample takes from what was painted, and they leave out the sea
// between the islands that one rectangle around them all would draw.
TEST(PaintedAreaTest, ThePiecesHoldWhatWasPaintedOnceAndLeaveOutTheSeaBetween) {
    PaintedArea area(2048, 2048);
    EXPECT_TRUE(area.getPieces().empty()) << "nothing painted";

    for (const Rectangle& island : ISLANDS) {
        paint(area, island.origin.x, island.origin.y, island.size.width, island.size.height);
    }
    const std::vector<Rectangle>& pieces = area.getPieces();
    ASSERT_GT(pieces.size(), 1u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            EXPECT_FALSE(overlap(pieces[i], pieces[j])) << i << " and " << j;
        }
    }
    for (const Rectangle& island : ISLANDS) {
        expectHeld(pieces, island, 2048, 2048);
    }
    const Rectangle reached = area.getReachedBounds();
    EXPECT_LT(areaOf(pieces), 0.25f * reached.size.width * reached.size.height);

    area.clear();
    EXPECT_TRUE(area.isEmpty());
    EXPECT_TRUE(area.getPieces().empty());
}

// Each piece as "x y width height", in order.
std::string describe(const std::vector<Rectangle>& pieces) {
    std::string text;
    for (const Rectangle& piece : pieces) {
        text += std::to_string(piece.origin.x) + " " + std::to_string(piece.origin.y) + " " +
                std::to_string(piece.size.width) + " " + std::to_string(piece.size.height) + "; ";
    }
    return text;
}

// A canvas is drawn as the cells it painted however early it painted them: its pieces are the same when it is first
// drawn before its paint, between its drawings, after each or only after them all, and after a whole clear. Two dots
// at opposite corners and one between are three small pieces, not the box around them, on a small canvas of any
// shape (one of a few cells) as on a large one.
TEST(PaintedAreaTest, ThePiecesAreTheCellsPaintedHoweverEarlyTheCanvasIsFirstDrawn) {
    const struct {
        uint32 width, height;
    } sizes[] = {{128, 128}, {256, 256}, {300, 100}, {1000, 60}, {257, 257}, {2048, 2048}};
    for (const auto& size : sizes) {
        const float32 width = static_cast<float32>(size.width), height = static_cast<float32>(size.height);
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const std::vector<Rectangle> dots = {Rectangle(0, 0, 2, 2), Rectangle(width - 2, height - 2, 2, 2),
                                             Rectangle(width / 2, 1, 6, 3)};
        PaintedArea drawnLast(size.width, size.height);
        for (const Rectangle& dot : dots) {
            paint(drawnLast, dot.origin.x, dot.origin.y, dot.size.width, dot.size.height);
        }
        const std::vector<Rectangle> pieces = drawnLast.getPieces();
        for (const Rectangle& dot : dots) {
            expectHeld(pieces, dot, width, height);
        }
        const Rectangle reached = drawnLast.getReachedBounds();
        EXPECT_LT(areaOf(pieces), 0.25f * reached.size.width * reached.size.height);

        // Drawn first before the drawing of that index, or after each drawing (dots.size() + 1).
        for (std::size_t drawnFirst = 0; drawnFirst <= dots.size() + 1; ++drawnFirst) {
            SCOPED_TRACE("drawn first before drawing " + std::to_string(drawnFirst));
            PaintedArea area(size.width, size.height);
            for (std::size_t i = 0; i < dots.size(); ++i) {
                if (i == drawnFirst || drawnFirst > dots.size()) {
                    area.getPieces();
                }
                paint(area, dots[i].origin.x, dots[i].origin.y, dots[i].size.width, dots[i].size.height);
            }
            EXPECT_EQ(describe(pieces), describe(area.getPieces()));
            area.clear();
            EXPECT_TRUE(area.getPieces().empty());
            for (const Rectangle& dot : dots) {
                paint(area, dot.origin.x, dot.origin.y, dot.size.width, dot.size.height);
            }
            EXPECT_EQ(describe(pieces), describe(area.getPieces())) << "after a whole clear";
        }
    }
}

// Paint scattered over every other cell would take a quad for each: past a bound the rectangle around it all is
// drawn instead. Paint off the target leaves nothing to draw, and the reach beyond paint at an edge stays.
TEST(PaintedAreaTest, ScatteredPaintIsDrawnAsOneRectangleAndPaintOffTheTargetAsNothing) {
    PaintedArea area(1024, 1024);
    area.getPieces();
    for (float32 y = 0; y < 1024; y += 32) {
        for (float32 x = 0; x < 1024; x += 32) {
            paint(area, x + 3, y + 3, 1, 1);
        }
    }
    ASSERT_EQ(1u, area.getPieces().size());
    const Rectangle reached = area.getReachedBounds();
    EXPECT_EQ(reached.origin.x, area.getPieces()[0].origin.x);
    EXPECT_EQ(reached.size.width, area.getPieces()[0].size.width);

    PaintedArea small(64, 64);
    paint(small, -500, -500, 10, 10);
    EXPECT_TRUE(small.isEmpty());
    EXPECT_TRUE(small.getPieces().empty());
    paint(small, 60, 60, 10, 10);
    ASSERT_EQ(1u, small.getPieces().size());
    EXPECT_TRUE(holds(small.getPieces()[0], 58.0f, 58.0f)) << "the reach beyond the paint on the target";
}

// The bounds are whole pixels clamped to the target, each side kept on its own: a drawing reaching far off the
// target (in float, -1e8 swallows anything below 8 and -1e30 everything) leaves the other sides, and what other
// drawings reached, to the pixel. What is not known (a coordinate that is not a number) marks the whole target; a
// target of no width or height holds nothing.
TEST(PaintedAreaTest, FarCoordinatesSwallowNothingAndUnknownOnesMarkTheWholeTarget) {
    const struct Case {
        const char* name;
        std::vector<VertexExtent> drawings;
        uint32 width, height;
        Rectangle bounds;
        // What the drawings paint on the target, which the pieces must hold.
        std::vector<Rectangle> painted;
    } cases[] = {
        {"a rectangle",
         {VertexExtent(10.5f, 20, 40.5f, 25)},
         256,
         256,
         Rectangle(9, 19, 33, 7),
         {Rectangle(10.5f, 20, 30, 5)}},
        {"a fill to y = -1e30",
         {VertexExtent(100, -1e30f, 110, 50)},
         256,
         256,
         Rectangle(99, 0, 12, 51),
         {Rectangle(100, 0, 10, 50)}},
        {"a fill to y = -1e8",
         {VertexExtent(100, -1e8f, 110, 50)},
         256,
         256,
         Rectangle(99, 0, 12, 51),
         {Rectangle(100, 0, 10, 50)}},
        {"a sliver to x = -1e8 beside a square",
         {VertexExtent(196, 40, 226, 70), VertexExtent(-1e8f, 50, 10, 51)},
         256,
         256,
         Rectangle(0, 39, 227, 32),
         {Rectangle(196, 40, 30, 30), Rectangle(0, 50, 10, 1)}},
        {"a sliver to x = -1e30 beside a square",
         {VertexExtent(-1e30f, 50, 10, 51), VertexExtent(197, 40, 227, 70)},
         256,
         256,
         Rectangle(0, 39, 228, 32),
         {Rectangle(197, 40, 30, 30), Rectangle(0, 50, 10, 1)}},
        {"past every side",
         {VertexExtent(-1e38f, -INF, 1e38f, INF)},
         256,
         128,
         Rectangle(0, 0, 256, 128),
         {Rectangle(0, 0, 256, 128)}},
        {"off the far sides", {VertexExtent(300, 300, 1e30f, INF)}, 256, 256, Rectangle(), {}},
        {"not a number",
         {VertexExtent(5, 5, 6, 6), VertexExtent(NOT_A_NUMBER, 5, 6, 6)},
         256,
         64,
         Rectangle(0, 0, 256, 64),
         {Rectangle(0, 0, 256, 64)}},
        {"on a target of no width",
         {VertexExtent(-5, 0, 5, 5), VertexExtent(NOT_A_NUMBER, 0, 0, 0)},
         0,
         64,
         Rectangle(),
         {}},
        {"on a target of no height", {VertexExtent(0, 0, 5, 5)}, 64, 0, Rectangle(), {}},
    };
    for (const Case& c : cases) {
        for (const bool drawnFromFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (drawnFromFirst ? ", drawn from first" : ""));
            PaintedArea area(c.width, c.height);
            if (drawnFromFirst) {
                area.getPieces();
            }
            for (const VertexExtent& drawing : c.drawings) {
                area.add(drawing);
            }
            const Rectangle bounds = area.getBounds();
            EXPECT_EQ(c.bounds.origin.x, bounds.origin.x);
            EXPECT_EQ(c.bounds.origin.y, bounds.origin.y);
            EXPECT_EQ(c.bounds.size.width, bounds.size.width);
            EXPECT_EQ(c.bounds.size.height, bounds.size.height);
            EXPECT_EQ(c.bounds.size.isEmpty(), area.getPieces().empty());
            for (const Rectangle& painted : c.painted) {
                expectHeld(area.getPieces(), painted, static_cast<float32>(c.width), static_cast<float32>(c.height));
            }
        }
    }
}
