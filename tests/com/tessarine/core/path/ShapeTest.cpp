/*
 * Builds one shape from a filled, a stroked and an unstyled path and checks the merged
 * tessellation. The shape hands out the same result object on later calls, so the expectations
 * depend on call order: each one relies on what was changed since the previous getTessellation.
 */
#include <gtest/gtest.h>

#include <memory>

#include "com/tessarine/core/path/Shape.h"
#include "support/TessellationAssertions.h"

using com::tessarine::core::path::Path;
using com::tessarine::core::path::Shape;
using com::tessarine::core::path::SPPath;
using com::tessarine::core::path::SPTessellationData;
using pathtests::coveredArea;
using pathtests::WellFormed;

TEST(ShapeTest, PathsAreDrawnInTheirOwnStyles) {
    const SPPath filled = std::make_shared<Path>();
    filled->rect(0, 0, 10, 10);
    filled->setFillStyle("#ff0000");
    const SPPath stroked = std::make_shared<Path>();
    stroked->moveTo(20, 0);
    stroked->lineTo(30, 0);
    stroked->setStrokeStyle("rgba(0,0,255,0.5)");
    stroked->setLineWidth("4");
    const SPPath unstyled = std::make_shared<Path>();
    unstyled->rect(50, 50, 10, 10);

    Shape shape;
    shape.addPath(filled);
    shape.addPath(stroked);
    shape.addPath(unstyled);
    const SPTessellationData result = shape.getTessellation();
    EXPECT_TRUE(WellFormed(*result));
    // The rectangle in red, the 10 × 4 stroke (butt caps) in blue.
    EXPECT_NEAR(100.0 + 40.0, coveredArea(*result), 1e-3);
    const auto& vertices = result->getChunk(0).coloredVertices;
    ASSERT_FALSE(vertices.empty());
    EXPECT_EQ(255, vertices.front().color.r);
    EXPECT_EQ(255, vertices.back().color.b);
    // The alpha 0.5 gives 0.5 × 255 = 127.5, which is cut to 127 and not rounded up to 128.
    EXPECT_EQ(127, vertices.back().color.a);

    EXPECT_EQ(result, shape.getTessellation());
    EXPECT_FALSE(result->isChanged());
    // A later change of a contained path does not mark the shape; adding a path does.
    filled->rect(100, 100, 10, 10);
    EXPECT_NEAR(140.0, coveredArea(*shape.getTessellation()), 1e-3);
    shape.addPath(std::make_shared<Path>());
    // The rebuild now also picks up the second rectangle added earlier: 100 + 100 + 40 = 240. The
    // new path is empty and adds no area.
    EXPECT_NEAR(240.0, coveredArea(*shape.getTessellation()), 1e-3);
    EXPECT_TRUE(result->isChanged());
}
