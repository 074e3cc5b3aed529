#include "com/tessarine/core/graphics/PaintedArea.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using com::tessarine::core::Rectangle;
using com::tessarine::core::graphics::PaintedArea;

namespace {

void paint(PaintedArea& area, float32 x, float32 y, float32 width, float32 height) {
    const float32 corners[8] = {x, y, x + width, y, x, y + height, x + width, y + height};
    ASSERT_TRUE(area.add(corners, 4));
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

} // namespace

// The pieces of a level cached in a large canvas: they never overlap (an overlap draws twice), they hold every texel
// a filtered sample takes from what was painted, and they leave out the sea between the islands that one rectangle
// around them all would draw.
TEST(PaintedAreaTest, ThePiecesHoldWhatWasPaintedOnceAndLeaveOutTheSeaBetween) {
    PaintedArea area(2048, 2048);
    EXPECT_TRUE(area.getPieces().empty()) << "nothing painted";

    const Rectangle islands[] = {Rectangle(96, 1600, 640, 448), Rectangle(960, 1800, 320, 248),
                                 Rectangle(16, 16, 16, 16), Rectangle(1500.5f, 900.25f, 40, 3),
                                 Rectangle(736, 1824, 224, 16)};
    for (const Rectangle& island : islands) {
        paint(area, island.origin.x, island.origin.y, island.size.width, island.size.height);
    }
    const std::vector<Rectangle>& pieces = area.getPieces();
    ASSERT_GT(pieces.size(), 1u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            EXPECT_FALSE(overlap(pieces[i], pieces[j])) << i << " and " << j;
        }
    }
    // Two texels beyond each island's edges: the pixel around a drawing and a bilinear sample's reach.
    for (const Rectangle& island : islands) {
        const float32 left = island.origin.x - 2.0f, right = island.getMaxX() + 2.0f;
        const float32 top = island.origin.y - 2.0f, bottom = island.getMaxY() + 2.0f;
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
    const Rectangle reached = area.getReachedBounds();
    EXPECT_LT(areaOf(pieces), 0.25f * reached.size.width * reached.size.height);

    area.clear();
    EXPECT_TRUE(area.isEmpty());
    EXPECT_TRUE(area.getPieces().empty());
}

// Paint scattered over every other cell would take a quad for each: past a bound the rectangle around it all is
// drawn instead. Points that are not finite add nothing, and paint off the target leaves nothing to draw.
TEST(PaintedAreaTest, ScatteredPaintIsDrawnAsOneRectangleAndOddPointsAreRefused) {
    PaintedArea area(1024, 1024);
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
    const float32 notFinite[4] = {0.0f, 0.0f, std::numeric_limits<float32>::infinity(), 5.0f};
    EXPECT_FALSE(small.add(notFinite, 2));
    EXPECT_TRUE(small.isEmpty());
    paint(small, -500, -500, 10, 10);
    EXPECT_FALSE(small.isEmpty());
    EXPECT_TRUE(small.getPieces().empty());
    paint(small, 60, 60, 10, 10);
    ASSERT_EQ(1u, small.getPieces().size());
    EXPECT_TRUE(holds(small.getPieces()[0], 58.0f, 58.0f)) << "the reach beyond the paint on the target";
}
