/*
 * Checks the geometry behind pattern fills of the OpenGL ES 1 context: where cells start and end,
 * which texture coordinates they get, when a fill is halved and what makes two geometries equal.
 * Most of it looks at the vertices and indices from buildCells, without drawing them. A caller
 * asks split first and builds cells for a piece that needs no more halving, because the indices
 * have 16 bits; the fixture's tile does the same. The GL application is needed for the textures
 * behind the frames.
 */
#include "com/tessarine/core/graphics/gles1/PatternTiling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/graphics/Pattern.h"
#include "support/HeadlessGLApplication.h"

using com::tessarine::core::Dimension2D;
using com::tessarine::core::Rectangle;
using com::tessarine::core::SPTexture2D;
using com::tessarine::core::SPTextureFrame;
using com::tessarine::core::Texture2D;
using com::tessarine::core::TextureFrame;
using com::tessarine::core::graphics::BatchVertexOpaque;
using com::tessarine::core::graphics::Pattern;
using com::tessarine::core::graphics::gles1::PatternTiling;

namespace {

// A frame of frameSide × frameSide pixels at the corner of a texture of textureSide, with the given scale.
SPTextureFrame makeFrame(uint32 textureSide, float32 frameSide, float32 scale = 1.0f) {
    SPTexture2D texture = std::make_shared<Texture2D>();
    // No pixels are given, since the tests read sizes and coordinates and do not draw the texture.
    texture->initWithData(nullptr, Texture2D::PIXEL_FORMAT_RGBA8888, textureSide, textureSide,
                          Dimension2D(frameSide, frameSide));
    SPTextureFrame frame = std::make_shared<TextureFrame>(texture, Rectangle(0, 0, frameSide, frameSide));
    // The scale divides the size of a cell: a frame of 10 pixels at scale 2 makes cells of 5.
    frame->setScale(scale);
    return frame;
}

class PatternTilingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!application.ready()) {
            GTEST_SKIP() << "no OpenGL ES 1.1 renderer";
        }
    }

    // Tiles (x, y, w, h) as the context does, splitting first; hands every piece's geometry to check.
    static void tile(float32 x, float32 y, float32 w, float32 h, const TextureFrame& frame, int32 repetition,
                     const std::function<void(const std::vector<BatchVertexOpaque>&, const std::vector<uint16>&)>& check) {
        // Both halves are asked about again, so a large fill is cut as often as needed. The second
        // half starts exactly where the first ends, which keeps the pieces free of gaps and
        // overlaps.
        switch (PatternTiling::split(x, y, w, h, frame, repetition)) {
        case PatternTiling::SPLIT_WIDTH:
            tile(x, y, w / 2, h, frame, repetition, check);
            tile(x + w / 2, y, w / 2, h, frame, repetition, check);
            return;
        case PatternTiling::SPLIT_HEIGHT:
            tile(x, y, w, h / 2, frame, repetition, check);
            tile(x, y + h / 2, w, h / 2, frame, repetition, check);
            return;
        case PatternTiling::SPLIT_NONE:
            break;
        }
        // Each piece gets new lists, so its indices count from its own vertex 0.
        std::vector<BatchVertexOpaque> vertices;
        std::vector<uint16> indices;
        PatternTiling::buildCells(x, y, w, h, frame, repetition, vertices, indices);
        check(vertices, indices);
    }

    testsupport::HeadlessGLApplication application{false};
};

TEST_F(PatternTilingTest, ANegativeOffsetStartsTheFirstColumnInsideItsCell) {
    const SPTextureFrame frame = makeFrame(32, 16);
    std::vector<BatchVertexOpaque> vertices;
    std::vector<uint16> indices;
    // The cell edges lie at multiples of 16 from the origin, not from the rectangle. The columns
    // are -5 to 0, 0 to 16, 16 to 32 and 32 to 35. A cell has four vertices, the first two at its
    // left and right top corners, so vertex 4 opens the second column.
    PatternTiling::buildCells(-5, 0, 40, 16, *frame, Pattern::REPEAT, vertices, indices);
    // The cell's texture range is 0 to 16/32; x = -5 lies 11/16 of the way into a cell.
    EXPECT_FLOAT_EQ(11.0f / 16.0f * 0.5f, vertices[0].u);
    EXPECT_FLOAT_EQ(5.0f, vertices[1].x - vertices[0].x);
    EXPECT_FLOAT_EQ(0.5f, vertices[1].u);
    EXPECT_FLOAT_EQ(0.0f, vertices[4].x) << "the next column starts on a cell edge";
    EXPECT_FLOAT_EQ(0.0f, vertices[4].u);
}

TEST_F(PatternTilingTest, OnlyAFrameOfAWholeFilledTextureRepeatsAsOneQuad) {
    EXPECT_TRUE(PatternTiling::fillsTexture(*makeFrame(16, 16)));
    // Repeating by GL would also show the 6 pixels of padding between the copies.
    EXPECT_FALSE(PatternTiling::fillsTexture(*makeFrame(16, 10))) << "padded to its power of two";
    const SPTextureFrame whole = makeFrame(32, 32);
    const TextureFrame atlasPart(whole->getTexture(), Rectangle(8, 8, 16, 16));
    EXPECT_FALSE(PatternTiling::fillsTexture(atlasPart)) << "GL_REPEAT would repeat the whole atlas";
}

TEST_F(PatternTilingTest, NoRepeatIsCutAtTheRectanglesEdges) {
    const SPTextureFrame frame = makeFrame(128, 64);
    std::vector<BatchVertexOpaque> vertices;
    std::vector<uint16> indices;
    // The one cell is cropped, not squeezed: vertex 3, the corner opposite vertex 0, takes the
    // coordinate at 30 of the texture's 128 texels instead of the 64 where the frame ends.
    PatternTiling::buildCells(0, 0, 30, 20, *frame, Pattern::NO_REPEAT, vertices, indices);
    ASSERT_EQ(4u, vertices.size());
    EXPECT_FLOAT_EQ(30.0f, vertices[3].x);
    EXPECT_FLOAT_EQ(20.0f, vertices[3].y);
    EXPECT_FLOAT_EQ(30.0f / 128.0f, vertices[3].u);
    EXPECT_FLOAT_EQ(20.0f / 128.0f, vertices[3].v);
}

TEST_F(PatternTilingTest, ALargeRepeatIsHalvedOnlyWhenItsIndicesPassTheLimit) {
    const SPTextureFrame frame = makeFrame(16, 10);
    EXPECT_EQ(PatternTiling::SPLIT_NONE, PatternTiling::split(0, 0, 1000, 1000, *frame, Pattern::REPEAT));
    std::vector<BatchVertexOpaque> vertices;
    std::vector<uint16> indices;
    PatternTiling::buildCells(0, 0, 1000, 1000, *frame, Pattern::REPEAT, vertices, indices);
    EXPECT_EQ(60000u, indices.size());
    // 110 × 100 cells need 66,000 indices, against the 60,000 of the fill that stays whole. The
    // 44,000 vertices alone would still fit.
    EXPECT_EQ(PatternTiling::SPLIT_WIDTH, PatternTiling::split(0, 0, 1100, 1000, *frame, Pattern::REPEAT));
    // A side that is not repeated lays one cell: halving it would lay that cell twice.
    EXPECT_EQ(PatternTiling::SPLIT_NONE, PatternTiling::split(0, 0, 1100, 1000, *frame, Pattern::NO_REPEAT));
    // One column of 100 cells, 600 indices.
    EXPECT_EQ(PatternTiling::SPLIT_NONE, PatternTiling::split(0, 0, 1100, 1000, *frame, Pattern::REPEAT_Y));
}

TEST_F(PatternTilingTest, EveryIndexStaysBelowItsPiecesVertexCount) {
    // The cases need many cells or awkward edges. Cells of 5 over 1000 × 1000 make 200 × 200, with
    // 240,000 indices. The tall strip from -5 to 5 is as wide as one cell but straddles two
    // columns, and its offset adds a row: 2 × 10,801 cells.
    struct Case {
        const char* what;
        float32 frameSide, scale, x, y, w, h;
    } cases[] = {
        {"a scaled frame: cells of half the frame", 10, 2, 0, 0, 1000, 1000},
        {"a tall thin rectangle of small cells", 10, 4, 0, 0, 25, 5000},
        {"an offset, tall and one cell wide", 10, 1, -5, -5, 10, 108000},
        {"a scaled frame at an offset larger than its cell", 10, 2, 7, 3, 1000, 1000},
        {"a rectangle above the origin", 10, 1, 3, -50, 100, 40},
    };
    for (const Case& c : cases) {
        const SPTextureFrame frame = makeFrame(16, c.frameSide, c.scale);
        float64 area = 0;
        uint32 pieces = 0;
        tile(c.x, c.y, c.w, c.h, *frame, Pattern::REPEAT,
             [&](const std::vector<BatchVertexOpaque>& vertices, const std::vector<uint16>& indices) {
                 ++pieces;
                 // 65,536 is the number of vertices that 16-bit indices can reach. A failure here
                 // leaves this lambda and not the test, so the remaining pieces are still visited.
                 ASSERT_LE(vertices.size(), 65536u) << c.what;
                 EXPECT_LT(*std::max_element(indices.begin(), indices.end()), vertices.size()) << c.what;
                 for (std::size_t i = 0; i < vertices.size(); i += 4) {
                     // Vertices i and i + 3 are opposite corners of a cell. Added up over the
                     // pieces, the areas have to give the rectangle's own: a gap makes the sum too
                     // small, a cell laid twice too large.
                     area += static_cast<float64>(vertices[i + 3].x - vertices[i].x) * (vertices[i + 3].y - vertices[i].y);
                 }
             });
        // The rectangle above the origin has an area of 4000 and is left out here: it is there for
        // its negative y, not for its size.
        if (c.w * c.h > 100000) {
            EXPECT_GT(pieces, 1u) << c.what << ": more cells than one draw reaches";
        }
        // The tolerance grows with the area, as the rounding of the 32-bit coordinates adds up
        // over thousands of cells.
        EXPECT_NEAR(static_cast<float64>(c.w) * c.h, area, c.w * c.h * 1e-4) << c.what << ": covered once";
    }
}

TEST_F(PatternTilingTest, TheGeometryKeyTellsApartWhatChangesTheTiles) {
    const SPTextureFrame frame = makeFrame(16, 10);
    const SPTextureFrame scaled = makeFrame(16, 10, 2.0f);
    const PatternTiling::Key base = PatternTiling::key(10, 20, 300, 200, *frame, Pattern::REPEAT);
    // Keys are compared as an ordered map does it: two are equal when neither comes before the
    // other.
    const auto same = [](const PatternTiling::Key& a, const PatternTiling::Key& b) { return !(a < b) && !(b < a); };
    EXPECT_TRUE(same(base, PatternTiling::key(10, 20, 300, 200, *frame, Pattern::REPEAT)));
    EXPECT_FALSE(same(base, PatternTiling::key(10, 20, 300, 200, *frame, Pattern::REPEAT_X)));
    EXPECT_FALSE(same(base, PatternTiling::key(10, 20, 300, 200, *scaled, Pattern::REPEAT)));
    EXPECT_FALSE(same(base, PatternTiling::key(10, 21, 300, 200, *frame, Pattern::REPEAT)));
    // Far from the origin, a pixel still tells two places apart.
    EXPECT_FALSE(same(PatternTiling::key(1e6f, 0, 300, 200, *frame, Pattern::REPEAT),
                      PatternTiling::key(1e6f + 1, 0, 300, 200, *frame, Pattern::REPEAT)));
}

} // namespace
