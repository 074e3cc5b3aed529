/*
 * Tests gradients at three levels: the values computed from a gradient (bounds, opacity,
 * normalised stops), the RGBA bytes that rasterize() writes for it, and the textures that
 * getTexture() caches. The pixel tests build a gradient with linear() or a radial constructor,
 * rasterize it and compare single pixels through pixelAt() and near(). The texture tests need the
 * fixture, which provides a GL application and empties the shared cache after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "com/tessarine/core/graphics/Gradient.h"
#include "com/tessarine/core/graphics/GradientRasterizer.h"
#include "support/HeadlessGLApplication.h"

using com::tessarine::core::Color4;
using com::tessarine::core::Point2D;
using com::tessarine::core::Rectangle;
using com::tessarine::core::SPTexture2D;
using com::tessarine::core::graphics::Gradient;
using com::tessarine::core::graphics::GradientRasterizer;

namespace {

const Color4<float> red(1, 0, 0, 1);
const Color4<float> green(0, 1, 0, 1);
const Color4<float> blue(0, 0, 1, 1);

struct Pixel {
    int r, g, b, a;
};

Pixel pixelAt(const uint8* pixels, uint32 column, uint32 row) {
    // Rows follow one another, four bytes to a pixel: with a side of 64, column 32 of row 16
    // starts at byte (16 × 64 + 32) × 4 = 4224.
    const uint8* p = pixels + (row * GradientRasterizer::SIDE + column) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Within one step of rounding of each channel.
::testing::AssertionResult near(const Pixel& expected, const Pixel& actual) {
    if (std::abs(expected.r - actual.r) > 1 || std::abs(expected.g - actual.g) > 1 ||
        std::abs(expected.b - actual.b) > 1 || std::abs(expected.a - actual.a) > 1) {
        return ::testing::AssertionFailure() << "(" << actual.r << "," << actual.g << "," << actual.b << ","
                                             << actual.a << ") is not (" << expected.r << "," << expected.g << ","
                                             << expected.b << "," << expected.a << ")";
    }
    return ::testing::AssertionSuccess();
}

// Red to blue at position t.
Pixel redToBlue(float t) {
    // The casts truncate, so t = 0.5 gives (127, 0, 127, 255); the tolerance in near() absorbs a
    // result that rounds to 128 instead.
    return {static_cast<int>((1 - t) * 255), 0, static_cast<int>(t * 255), 255};
}

Gradient linear(Point2D p0, Point2D p1, std::initializer_list<std::pair<float, Color4<float>>> stops) {
    Gradient gradient(p0, p1);
    for (const auto& stop : stops) {
        // Stops go in as listed, unsorted and with duplicates kept, because some tests depend on
        // passing them that way.
        gradient.addColorStop(stop.first, stop.second);
    }
    return gradient;
}

bool allTransparent(const uint8* pixels) {
    for (uint32 i = 0; i < GradientRasterizer::SIDE * GradientRasterizer::SIDE * 4; ++i) {
        if (pixels[i] != 0) {
            return false;
        }
    }
    return true;
}

TEST(GradientTest, AHorizontalGradientRunsAcrossTheColumnsOfItsSquare) {
    const Gradient gradient = linear({0, 0}, {64, 0}, {{0, red}, {1, blue}});
    // The axis has no height, yet the bounds are 64 high: a linear gradient is drawn on a square.
    const Rectangle bounds = gradient.getBounds();
    EXPECT_EQ(0.0f, bounds.origin.x);
    EXPECT_EQ(0.0f, bounds.origin.y);
    EXPECT_EQ(64.0f, bounds.size.width);
    EXPECT_EQ(64.0f, bounds.size.height);
    const uint8* pixels = GradientRasterizer::rasterize(gradient);
    // A pixel is sampled at its left edge, not its centre: column 63 lies at 63/64 and is expected
    // as (3, 0, 251, 255), just short of pure blue.
    for (uint32 column : {0u, 1u, 16u, 32u, 63u}) {
        for (uint32 row : {0u, 31u, 63u}) {
            EXPECT_TRUE(near(redToBlue(column / 64.0f), pixelAt(pixels, column, row))) << column << ", " << row;
        }
    }
}

TEST(GradientTest, ColoursStopsThatLeaveTheEndsOrShareAnOffset) {
    // Stops at 0.3 and 0.7 only: the first colour up to 0.3, the last from 0.7.
    const uint8* inner = GradientRasterizer::rasterize(linear({0, 0}, {64, 0}, {{0.3f, red}, {0.7f, blue}}));
    // Column 19 lies at 19/64 = 0.297, just before the first stop, and column 45 at 0.703, just
    // past the last. Column 32 is at 0.5, midway between the stops, so it is an even mix.
    EXPECT_TRUE(near({255, 0, 0, 255}, pixelAt(inner, 19, 0)));
    EXPECT_TRUE(near({255, 0, 0, 255}, pixelAt(inner, 0, 0)));
    EXPECT_TRUE(near({0, 0, 255, 255}, pixelAt(inner, 45, 0)));
    EXPECT_TRUE(near({0, 0, 255, 255}, pixelAt(inner, 63, 0)));
    EXPECT_TRUE(near(redToBlue(0.5f), pixelAt(inner, 32, 0)));

    // Two stops at 0.5 make a hard edge.
    const uint8* edge =
        GradientRasterizer::rasterize(linear({0, 0}, {64, 0}, {{0, red}, {0.5f, red}, {0.5f, blue}, {1, blue}}));
    // Column 31 lies at 0.484 and column 32 at exactly 0.5, where the later of the two equal stops
    // decides.
    EXPECT_TRUE(near({255, 0, 0, 255}, pixelAt(edge, 31, 0)));
    EXPECT_TRUE(near({0, 0, 255, 255}, pixelAt(edge, 32, 0)));

    // Colours are stored premultiplied, truncated.
    Gradient half(Point2D(0, 0), Point2D(64, 0));
    half.addColorStop(0.5f, Color4<float>(1, 0, 0, 0.5f));
    const uint8* halfPixels = GradientRasterizer::rasterize(half);
    EXPECT_TRUE(near({127, 0, 0, 127}, pixelAt(halfPixels, 0, 0)));
    // A single stop colours the whole texture. Red 1 × 0.5 × 255 = 127.5 must become 127; the
    // exact comparison tells truncation from rounding, which near() would let pass as 128.
    const Pixel exact = pixelAt(halfPixels, 40, 20);
    EXPECT_EQ(127, exact.r);
    EXPECT_EQ(127, exact.a);
}

TEST(GradientTest, UnorderedAndRepeatedZeroStopsAreColouredInOffsetOrder) {
    const uint8* unordered = GradientRasterizer::rasterize(linear({0, 0}, {64, 0}, {{1, blue}, {0, red}}));
    for (uint32 column : {0u, 16u, 32u, 63u}) {
        EXPECT_TRUE(near(redToBlue(column / 64.0f), pixelAt(unordered, column, 7))) << column;
    }
    // A second stop at 0 ends an empty segment: green to blue, with no pixel of a zero-width division.
    const uint8* doubledZero =
        GradientRasterizer::rasterize(linear({0, 0}, {64, 0}, {{0, red}, {0, green}, {1, blue}}));
    // Position 0 takes the later of the two stops there, so red never shows.
    EXPECT_TRUE(near({0, 255, 0, 255}, pixelAt(doubledZero, 0, 0)));
    EXPECT_TRUE(near({0, 127, 127, 255}, pixelAt(doubledZero, 32, 0)));
    for (uint32 column = 0; column < GradientRasterizer::SIDE; ++column) {
        EXPECT_EQ(255, pixelAt(doubledZero, column, 0).a) << column;
    }
}

TEST(GradientTest, CoincidentEndsAndAZeroEndRadiusGiveTransparentTextures) {
    // Without a distance between the ends there is no direction to run in, so nothing is drawn
    // although both stops are opaque.
    EXPECT_TRUE(allTransparent(GradientRasterizer::rasterize(linear({5, 5}, {5, 5}, {{0, red}, {1, blue}}))));
    Gradient radial(Point2D(32, 32), 10.0f, Point2D(32, 32), 0.0f);
    radial.addColorStop(0, red);
    radial.addColorStop(1, blue);
    EXPECT_TRUE(allTransparent(GradientRasterizer::rasterize(radial)));
}

bool allOpaque(const uint8* pixels) {
    // Starts at 3 and steps by 4 to visit the alpha bytes alone.
    for (uint32 i = 3; i < GradientRasterizer::SIDE * GradientRasterizer::SIDE * 4; i += 4) {
        if (pixels[i] != 255) {
            return false;
        }
    }
    return true;
}

// A gradient said to be opaque is drawn with blending off, so its texture must be opaque in every texel: one that
// is not (ends too close for the squared length, products that overflow) would paint holes over what is there.
TEST(GradientTest, OnlyAGradientWhoseTextureIsOpaqueEverywhereIsSaidToBe) {
    const Color4<float> halfRed(1, 0, 0, 0.5f);
    struct Case {
        const char* name;
        Gradient gradient;
        bool opaque;
    };
    Gradient radial(Point2D(32, 32), 0.0f, Point2D(32, 32), 20.0f);
    radial.addColorStop(0, red);
    radial.addColorStop(1, blue);
    // Two cases turn on float limits: 1e-30 squared underflows to zero, as if the ends coincided,
    // and the far ends are 2e20 apart, whose square of 4e40 is beyond the largest float, about
    // 3.4e38. The radial case expects false although both its stops are opaque. The last check of
    // the test picks the close ends by index 4, so keep the order of the table.
    const Case cases[] = {
        {"a sky, top to bottom", linear({0, 0}, {0, 720}, {{0, red}, {0.5f, green}, {1, blue}}), true},
        {"one stop", linear({0, 0}, {100, 0}, {{0.3f, green}}), true},
        {"a stop half transparent", linear({0, 0}, {0, 720}, {{0, red}, {1, halfRed}}), false},
        {"coincident ends", linear({5, 5}, {5, 5}, {{0, red}, {1, blue}}), false},
        {"ends closer than a float squares", linear({0, 0}, {1e-30f, 0}, {{0, red}, {1, blue}}), false},
        {"ends far beyond the screen", linear({-1e20f, 0}, {1e20f, 0}, {{0, red}, {1, blue}}), false},
        {"radial", radial, false},
        {"no stops", linear({0, 0}, {0, 720}, {}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.opaque, c.gradient.isOpaque()) << c.name;
        // The rule is checked one way: a gradient that claims to be opaque must rasterize so,
        // while one that does not claim it may still turn out opaque.
        if (c.gradient.isOpaque()) {
            EXPECT_TRUE(allOpaque(GradientRasterizer::rasterize(c.gradient))) << c.name;
        }
    }
    EXPECT_FALSE(allOpaque(GradientRasterizer::rasterize(cases[4].gradient))) << "what the close ends would draw";
}

TEST(GradientTest, DrawingRectanglesOfBothKinds) {
    // A linear gradient's square starts at the smaller x and y of its ends, and its side is the
    // larger extent: (10, 10) to (40, 20) gives 30, in either direction. A radial one gets the box
    // around both circles, which need not be square: x from 0 − 10 to 20 + 5 is 35 wide, y from
    // −10 to 10 is 20 high.
    const struct {
        Gradient gradient;
        Rectangle bounds;
    } cases[] = {
        {Gradient(Point2D(10, 10), Point2D(40, 20)), Rectangle(10, 10, 30, 30)},
        {Gradient(Point2D(40, 20), Point2D(10, 10)), Rectangle(10, 10, 30, 30)},
        {Gradient(Point2D(10, 10), Point2D(10, 50)), Rectangle(10, 10, 40, 40)},
        {Gradient(Point2D(0, 0), 10.0f, Point2D(20, 0), 5.0f), Rectangle(-10, -10, 35, 20)},
        {Gradient(Point2D(5, 5), 0.0f, Point2D(5, 5), 8.0f), Rectangle(-3, -3, 16, 16)},
    };
    for (const auto& c : cases) {
        const Rectangle bounds = c.gradient.getBounds();
        EXPECT_EQ(c.bounds.origin.x, bounds.origin.x);
        EXPECT_EQ(c.bounds.origin.y, bounds.origin.y);
        EXPECT_EQ(c.bounds.size.width, bounds.size.width);
        EXPECT_EQ(c.bounds.size.height, bounds.size.height);
    }
}

TEST(GradientTest, TexturesSampleTheDrawingRectangleWhicheverWayTheGradientRuns) {
    // Diagonal with unequal sides, over the square (0, 0, 64, 64): the texture pixel at (32, 16) lies at the
    // drawing point (32, 16), halfway along the axis, and colour is constant across the axis.
    const uint8* diagonal = GradientRasterizer::rasterize(linear({0, 0}, {64, 32}, {{0, red}, {1, blue}}));
    EXPECT_TRUE(near(redToBlue(0.5f), pixelAt(diagonal, 32, 16)));
    // Projected on the axis, (24, 32) gives (24 × 64 + 32 × 32) / (64² + 32²) = 2560 / 5120, again
    // one half.
    EXPECT_TRUE(near(redToBlue(0.5f), pixelAt(diagonal, 24, 32)));
    EXPECT_TRUE(near({255, 0, 0, 255}, pixelAt(diagonal, 0, 0)));

    // Right to left: the square is at p1 = (0, 0), and the gradient starts at p0 on its right edge.
    const uint8* leftward = GradientRasterizer::rasterize(linear({64, 0}, {0, 0}, {{0, red}, {1, blue}}));
    EXPECT_TRUE(near({0, 0, 255, 255}, pixelAt(leftward, 0, 5)));
    // Column 63 is one unit from the start at x = 64, so its position is 1/64.
    EXPECT_TRUE(near(redToBlue(1.0f / 64), pixelAt(leftward, 63, 5)));

    // Bottom to top, the same on rows.
    const uint8* upward = GradientRasterizer::rasterize(linear({0, 64}, {0, 0}, {{0, red}, {1, blue}}));
    EXPECT_TRUE(near({0, 0, 255, 255}, pixelAt(upward, 5, 0)));
    EXPECT_TRUE(near(redToBlue(1.0f / 64), pixelAt(upward, 5, 63)));
}

TEST(GradientTest, TheRadialRampEndsAtTheEndCircle) {
    // A small end circle fills its drawing square: halfway to the texture's edge is halfway to the circle.
    Gradient small(Point2D(100, 100), 0.0f, Point2D(100, 100), 8.0f);
    small.addColorStop(0, red);
    small.addColorStop(1, blue);
    const uint8* pixels = GradientRasterizer::rasterize(small);
    EXPECT_TRUE(near({255, 0, 0, 255}, pixelAt(pixels, 32, 32)));
    // The 16 × 16 drawing square fills 64 × 64 pixels with its centre at 32, so column 48 is 16 of
    // 32 pixels out. The corner is about 45 out, past the circle, and keeps the last colour.
    EXPECT_TRUE(near(redToBlue(0.5f), pixelAt(pixels, 48, 32)));
    EXPECT_TRUE(near(redToBlue(0.5f), pixelAt(pixels, 32, 16)));
    EXPECT_TRUE(near({0, 0, 255, 255}, pixelAt(pixels, 0, 0)));

    // A start circle half the end circle: the first colour inside it, the ramp between the two.
    Gradient ring(Point2D(0, 0), 16.0f, Point2D(0, 0), 32.0f);
    ring.addColorStop(0, red);
    ring.addColorStop(1, blue);
    const uint8* ringPixels = GradientRasterizer::rasterize(ring);
    // One pixel is one unit here. Column 40 is 8 from the centre, inside the start circle of 16;
    // column 56 is 24 out, and (24 − 16) / (32 − 16) is one half.
    EXPECT_TRUE(near({255, 0, 0, 255}, pixelAt(ringPixels, 40, 32)));
    EXPECT_TRUE(near(redToBlue(0.5f), pixelAt(ringPixels, 56, 32)));
}

TEST(GradientTest, NormalisedStopsAreOrderedAndSpanTheWholeRange) {
    Gradient gradient(Point2D(0, 0), 10.0f, Point2D(0, 0), 40.0f);
    gradient.addColorStop(0.8f, blue);
    gradient.addColorStop(0.2f, red);
    gradient.addColorStop(0.2f, green);
    const std::vector<Gradient::ColorStop> stops = GradientRasterizer::normalizedStops(gradient);
    // Offsets are squeezed into the part outside the start circle: 10 / 40 = 0.25, so 0.2 becomes
    // 0.25 + 0.2 × 0.75 = 0.4 and 0.8 becomes 0.85. Stops added at 0, 0.25 and 1 close the gaps,
    // which makes six out of three.
    const float expected[] = {0.0f, 0.25f, 0.25f + 0.2f * 0.75f, 0.25f + 0.2f * 0.75f, 0.25f + 0.8f * 0.75f, 1.0f};
    ASSERT_EQ(6u, stops.size());
    for (std::size_t i = 0; i < stops.size(); ++i) {
        EXPECT_FLOAT_EQ(expected[i], stops[i].offset) << i;
    }
    EXPECT_EQ(1.0f, stops[2].r) << "equal offsets keep the order they were added in";
    EXPECT_EQ(1.0f, stops[3].g);
    // No stops stay no stops: there is no colour to fill the range with.
    EXPECT_TRUE(GradientRasterizer::normalizedStops(Gradient()).empty());
}

class GradientTextureTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without GL.
    void SetUp() override { ASSERT_TRUE(application.ready()); }
    // The cache is static and outlives a test. It is emptied here while the application member
    // still exists, and so that the eviction test starts its count from nothing.
    void TearDown() override { Gradient::clearTextureCache(); }

    testsupport::HeadlessGLApplication application;
};

TEST_F(GradientTextureTest, AGradientWithoutStopsHasNoTexture) {
    EXPECT_FALSE(Gradient::getTexture(Gradient(Point2D(0, 0), Point2D(64, 0))));
}

TEST_F(GradientTextureTest, TheSameGradientGetsTheSameTextureAndDifferentOnesDoNot) {
    const Gradient horizontal = linear({0, 0}, {64, 0}, {{0, red}, {1, blue}});
    const SPTexture2D texture = Gradient::getTexture(horizontal);
    ASSERT_TRUE(texture);
    EXPECT_EQ(64u, texture->getPixelsWide());
    EXPECT_EQ(64u, texture->getPixelsHigh());
    // Built anew from the same values, so the match must come from the values and not from the
    // object.
    EXPECT_EQ(texture, Gradient::getTexture(linear({0, 0}, {64, 0}, {{0, red}, {1, blue}})));

    const Gradient differing[] = {
        linear({0, 0}, {0, 64}, {{0, red}, {1, blue}}), // a key that summed p1.x and p1.y met here
        linear({0, 0}, {64, 0}, {{0, red}, {1, green}}),
        linear({0, 0}, {64, 0}, {{0, red}, {0.5f, blue}}),
        Gradient(Point2D(0, 0), 10.0f, Point2D(64, 0), 20.0f),
    };
    for (const Gradient& other : differing) {
        // The radial entry has no stops and would have no texture; comparing with an empty pointer
        // would pass without testing anything.
        Gradient withStops = other;
        if (withStops.getStops().empty()) {
            withStops.addColorStop(0, red);
            withStops.addColorStop(1, blue);
        }
        EXPECT_NE(texture, Gradient::getTexture(withStops));
    }
    // Radial gradients that differ only in a radius are different gradients.
    Gradient radialA(Point2D(0, 0), 10.0f, Point2D(0, 0), 20.0f);
    Gradient radialB(Point2D(0, 0), 12.0f, Point2D(0, 0), 20.0f);
    radialA.addColorStop(0, red);
    radialB.addColorStop(0, red);
    EXPECT_NE(Gradient::getTexture(radialA), Gradient::getTexture(radialB));
}

TEST_F(GradientTextureTest, TheTwoHundredAndFirstGradientEvictsTheFirst) {
    // The i + 1 keeps the ends of gradient 0 apart.
    const auto numbered = [](int i) { return linear({0, 0}, {static_cast<float>(i + 1), 0}, {{0, red}, {1, blue}}); };
    // Holding the pointer keeps the evicted texture alive, so its replacement cannot reuse the
    // address and look equal.
    const SPTexture2D first = Gradient::getTexture(numbered(0));
    for (int i = 1; i < 200; ++i) {
        Gradient::getTexture(numbered(i));
    }
    // This hit must not renew the entry: with 200 cached, the next new gradient still evicts it,
    // so age counts and not last use.
    EXPECT_EQ(first, Gradient::getTexture(numbered(0)));
    Gradient::getTexture(numbered(200));
    EXPECT_NE(first, Gradient::getTexture(numbered(0)));
}

} // namespace
