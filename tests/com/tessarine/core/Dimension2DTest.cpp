/*
 * Checks that Dimension2D starts at zero, keeps the sides it is given, counts as empty unless both
 * are positive, and prints them compactly.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/core/Dimension2D.h"

using com::tessarine::core::Dimension2D;

TEST(Dimension2DTest, StartsAtZeroAndKeepsItsSides) {
    const Dimension2D empty;
    EXPECT_EQ(0.0f, empty.width);
    EXPECT_EQ(0.0f, empty.height);

    const Dimension2D size(3.0f, 4.5f);
    EXPECT_EQ(3.0f, size.width);
    EXPECT_EQ(4.5f, size.height);
}

TEST(Dimension2DTest, IsEmptyWhenEitherSideIsNotPositive) {
    // One side at or below zero is enough to be empty, while 0.001 by 0.001 is not: no tolerance
    // rounds small sides down to zero.
    const struct {
        float32 width;
        float32 height;
        bool empty;
    } cases[] = {
        {0.0f, 0.0f, true},  {0.0f, 5.0f, true},  {5.0f, 0.0f, true},
        {-1.0f, 5.0f, true}, {5.0f, -0.5f, true}, {0.001f, 0.001f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.empty, Dimension2D(c.width, c.height).isEmpty()) << c.width << " by " << c.height;
    }
}

TEST(Dimension2DTest, PrintsEachSideWithoutTrailingZeros) {
    EXPECT_EQ("(width = 3, height = 4.5)", Dimension2D(3.0f, 4.5f).toString());
    EXPECT_EQ("(width = 0, height = -2)", Dimension2D(0.0f, -2.0f).toString());
    // Six significant digits are printed, so 1234567 becomes 1.23457e+06.
    EXPECT_EQ("(width = 1.23457e+06, height = 0.1)", Dimension2D(1234567.0f, 0.1f).toString());
}
