/*
 * Checks power-of-two rounding and arc geometry with tables of inputs and expected results. The
 * sweep and arc tests share one convention: a clockwise sweep is positive, an anticlockwise one
 * negative, and equal start and end angles mean a full turn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "com/tessarine/core/MathUtils.h"

using com::tessarine::core::MathUtils;

TEST(MathUtilsTest, NextPowerOfTwo) {
    // Zero and exact powers stay as they are, other values round up. The last row, 2^40 + 1 to
    // 2^41, fails if the work is done in 32 bits.
    const struct {
        uint64 value;
        uint64 expected;
    } cases[] = {{0, 0}, {1, 1}, {3, 4}, {16, 16}, {17, 32}, {1000, 1024}, {(1ULL << 40) + 1, 1ULL << 41}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, MathUtils::nextPot(c.value)) << c.value;
    }
}

TEST(MathUtilsTest, SweepsLieWithinATurnInTheirDirection) {
    const double pi = M_PI;
    // Whole extra turns drop out, so 0 to 5π/2 sweeps π/2. The row that ends 5e-5 past its start
    // shows that nearly equal angles count as a full turn, not as a tiny sweep.
    const struct {
        double start;
        double end;
        int anticlockwise;
        double expected;
    } cases[] = {
        {0, pi / 2, 0, pi / 2},
        {0, pi / 2, 1, -3 * pi / 2},
        {0, 0, 0, 2 * pi},
        {0, 0, 1, -2 * pi},
        {0, 2 * pi, 1, -2 * pi},
        {0, 2 * pi, 0, 2 * pi},
        {1, 1 + 5e-5, 0, 2 * pi},
        {pi / 2, 0, 0, 3 * pi / 2},
        {pi / 2, 0, 1, -pi / 2},
        {0, 5 * pi / 2, 0, pi / 2},
        // Far beyond a few turns the angles still reduce, without counting turns one by one.
        {0, 1e12 * 2 * pi + pi / 2, 0, std::fmod(1e12 * 2 * pi + pi / 2, 2 * pi)},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.expected, MathUtils::sweepAngle(c.start, c.end, c.anticlockwise), 1e-9)
            << c.start << " to " << c.end << (c.anticlockwise ? " anticlockwise" : " clockwise");
    }
    // NaN has to pass through as NaN instead of being reduced to some angle.
    EXPECT_TRUE(std::isnan(MathUtils::sweepAngle(0, NAN, 0)));
}

TEST(MathUtilsTest, AnglesInArcs) {
    const double pi = M_PI;
    // Both ends belong to the clockwise arc from 0 to π/2, while the anticlockwise one does not
    // contain its start at 0.
    const struct {
        double angle;
        double start;
        double end;
        int anticlockwise;
        bool expected;
    } cases[] = {
        {pi / 4, 0, pi / 2, 0, true},   {pi, 0, pi / 2, 0, false},     {0, 0, pi / 2, 0, true},
        {pi, 0, pi / 2, 1, true},       {pi / 4, 0, pi / 2, 1, false}, {0, 0, pi / 2, 1, false},
        {0, 0, 0, 1, true},             {pi / 2, 0, pi / 2, 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, MathUtils::isAngleInArc(c.angle, c.start, c.end, c.anticlockwise))
            << c.angle << " in " << c.start << " to " << c.end << (c.anticlockwise ? " anticlockwise" : "");
    }
}
