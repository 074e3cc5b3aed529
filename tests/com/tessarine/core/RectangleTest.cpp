/*
 * Checks the union of rectangles and the bounding box of a quad with small exact numbers. The
 * expected values are whole and small enough for float arithmetic to be exact, so plain equality
 * is used for them.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/Quad.h"
#include "com/tessarine/core/Rectangle.h"

using com::tessarine::core::Point2D;
using com::tessarine::core::Quad;
using com::tessarine::core::Rectangle;

TEST(RectangleTest, UnitesWithOtherRectanglesButNotEmptyOnes) {
    // In the second row the right and bottom edges stay at 15 while the origin moves to (0, -2),
    // giving 15 by 17. A zero or negative side makes a rectangle empty, and the union is then the
    // other rectangle.
    const struct {
        Rectangle first;
        Rectangle second;
        Rectangle expected;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {{5, 5, 10, 10}, {0, -2, 1, 1}, {0, -2, 15, 17}},
        {{0, 0, 10, 10}, {50, 50, 0, 10}, {0, 0, 10, 10}},
        {{0, 0, 0, 0}, {3, 4, 5, 6}, {3, 4, 5, 6}},
        {{1, 1, -5, 3}, {3, 4, 5, 6}, {3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        Rectangle united = c.first;
        united.unite(c.second);
        EXPECT_EQ(c.expected.origin.x, united.origin.x);
        EXPECT_EQ(c.expected.origin.y, united.origin.y);
        EXPECT_EQ(c.expected.size.width, united.size.width);
        EXPECT_EQ(c.expected.size.height, united.size.height);
    }
}

TEST(RectangleTest, QuadKeepsTheCornersAndBoundsThem) {
    Quad quad(Rectangle(1, 2, 3, 4));
    EXPECT_EQ(4.0f, quad.getP2().x);
    EXPECT_EQ(6.0f, quad.getP4().y);
    // The first corner becomes (-1, 10), then (0, 11) after the shift. It now sets the left and
    // bottom of the box, while the other corners set the right at 5 and the top at 3.
    quad.setP1(Point2D(-1, 10));
    quad.translate(1, 1);
    const Rectangle box = quad.getBoundingBox();
    EXPECT_EQ(0.0f, box.origin.x);
    EXPECT_EQ(3.0f, box.origin.y);
    EXPECT_EQ(5.0f, box.getMaxX());
    EXPECT_EQ(11.0f, box.getMaxY());
    EXPECT_FLOAT_EQ(5.0f, Point2D(3, 4).length());
}
