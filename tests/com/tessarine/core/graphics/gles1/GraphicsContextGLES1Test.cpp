/*
 * Draws through the OpenGL ES 1 graphics context and checks the pixels that come out and the GL
 * calls it took: how pattern fills are tiled, split and kept in buffers, and how images, clips,
 * scissor rectangles, stencil buffers and pixel copies behave. The fixture makes contexts that
 * draw to a texture or to the screen, and targetFrame gives the texture's frame, so that a second
 * context can draw it. Drawing is queued, so a flush has to come before the counts are read or the
 * texture is drawn elsewhere. The pattern tests go through patternFill, which flushes on both
 * sides of the fill.
 */
#include "com/tessarine/core/graphics/gles1/GraphicsContextGLES1.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <memory>
#include <vector>

#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/graphics/Pattern.h"
#include "support/GLCallCounter.h"
#include "support/GraphicsContextFixture.h"

using namespace com::tessarine::core;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::ImageData;
using com::tessarine::core::graphics::Pattern;
using com::tessarine::core::graphics::SPImageData;
using com::tessarine::core::graphics::gles1::GraphicsContextGLES1;

namespace {

// A vector compares by value and is printed by Google Test, so one EXPECT_EQ covers the four
// channels of a pixel.
typedef std::vector<uint8> RGBA;

// An opaque red picture of content × content pixels in a texture of side × side.
SPTextureFrame makePicture(uint32 side, uint32 content) {
    std::vector<uint8> pixels(side * side * 4, 0);
    // The padding past content is painted red too, so filtering at the edge of a cell finds no
    // other colour.
    for (uint32 i = 0; i < side * side; ++i) {
        pixels[i * 4] = 255;
        pixels[i * 4 + 3] = 255;
    }
    SPTexture2D texture = std::make_shared<Texture2D>();
    texture->initWithData(pixels.data(), Texture2D::PIXEL_FORMAT_RGBA8888, side, side,
                          Dimension2D(static_cast<float32>(content), static_cast<float32>(content)));
    const SPTextureFrame frame = std::make_shared<TextureFrame>(
        texture, Rectangle(0, 0, static_cast<float32>(content), static_cast<float32>(content)));
    frame->setOpaque(true);
    return frame;
}

class GraphicsContextGLES1Test : public testsupport::GraphicsContextFixture<GraphicsContext> {
public:
    GraphicsContextGLES1Test() : GraphicsContextFixture(false) {}

protected:
    // Fills (x, y, w, h) with picture under repetition, counting the GL calls of that fill alone.
    static const testsupport::GLCallCounts& patternFill(GraphicsContext& context, const SPTextureFrame& picture,
                                                        int32 repetition, float32 x, float32 y, float32 w,
                                                        float32 h) {
        context.setFillStyleType(GraphicsContext::STYLE_TYPE_PATTERN);
        context.setFillPattern(Pattern(picture, repetition));
        // Whatever was queued earlier is drawn before the reset; otherwise its draw would be
        // counted with this fill. The flush after fillRect is needed for the opposite reason:
        // without it a queued fill would not be counted yet.
        context.flush();
        testsupport::resetGLCallCounts();
        context.fillRect(x, y, w, h);
        context.flush();
        // This is a reference to the live counters, not a copy. A caller that keeps it sees the
        // numbers of the latest fill after calling patternFill again.
        return testsupport::glCallCounts();
    }

    static GLint stencilBits(GraphicsContext& context) {
        // GL_STENCIL_BITS describes the framebuffer that is bound at the moment, so a read of one
        // pixel goes first to have this context's target bound. The pixel itself is not used.
        context.getImageData(0, 0, 1, 1, false, nullptr);
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        return bits;
    }
};

TEST_F(GraphicsContextGLES1Test, TheFactoryMakesTheOpenGLES1ContextOnAnES1Surface) {
    // The cast gives null for a context of another class.
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<GraphicsContextGLES1>(newContext()));
}

TEST_F(GraphicsContextGLES1Test, ALargeRepeatIsOneBufferDrawOrTwoHalves) {
    SPContext context = target(1.0f, 64);
    const SPTextureFrame picture = makePicture(16, 10);
    // The picture's 10 pixels go 100 times into each side: 10,000 cells, with 40,000 vertices and
    // 60,000 indices, which still fit one draw.
    const testsupport::GLCallCounts& counts = patternFill(*context, picture, Pattern::REPEAT, 0, 0, 1000, 1000);
    EXPECT_EQ(1u, counts.drawElements);
    EXPECT_EQ(60000, counts.lastDrawCount);
    EXPECT_TRUE(counts.lastDrawFromBuffer);
    EXPECT_EQ(2u, counts.bufferData) << "vertices and indices, once";

    // The result is dropped because counts already refers to the same counters.
    patternFill(*context, picture, Pattern::REPEAT, 0, 0, 1000, 1000);
    EXPECT_EQ(0u, counts.bufferData) << "the same fill again reuses its buffers";
    EXPECT_EQ(1u, counts.drawElements);

    // 110 × 100 cells would take 66,000 indices, so the fill is cut in two across its width. Each
    // half has 55 × 100 cells and 33,000 indices.
    patternFill(*context, picture, Pattern::REPEAT, 0, 0, 1100, 1000);
    EXPECT_EQ(2u, counts.drawElements);
    EXPECT_EQ(6 * 55 * 100, counts.lastDrawCount) << "halves of 550 × 1000";
}

TEST_F(GraphicsContextGLES1Test, ASmallTilingIsDrawnFromMemoryAndNotCached) {
    SPContext context = target(1.0f, 64);
    const SPTextureFrame picture = makePicture(16, 10);
    // The second pass would reveal a cache: if the first had stored its geometry, the draw would
    // now come from a buffer. 50 × 40 pixels are 5 × 4 cells, hence the 20 quads.
    for (int pass = 0; pass < 2; ++pass) {
        const testsupport::GLCallCounts& counts = patternFill(*context, picture, Pattern::REPEAT, 0, 0, 50, 40);
        EXPECT_EQ(1u, counts.drawElements);
        EXPECT_EQ(6 * 20, counts.lastDrawCount);
        EXPECT_FALSE(counts.lastDrawFromBuffer);
        EXPECT_EQ(0u, counts.bufferData);
    }
}

// GL_REPEAT wraps both sides: only "repeat" takes the one quad; a side that does not repeat shows the picture once,
// in cells, and nothing past it (the 16 × 16 picture over 64 × 64: four cells in a row or a column, or one). The wrap
// is the quad's alone: afterwards the texture clamps at its edges, as every other drawing of it takes it.
TEST_F(GraphicsContextGLES1Test, APictureThatFillsItsTextureIsOneRepeatingQuadOnlyWhenBothSidesRepeat) {
    SPContext context = target(1.0f, 64);
    const SPTextureFrame picture = makePicture(16, 16);
    const RGBA red = {255, 0, 0, 255};
    const RGBA none = {0, 0, 0, 0};
    const struct {
        int32 repetition;
        int32 indices;
        // The colours expected in the last column of the first row, the last row of the first
        // column, and the last cell of both: the probes at 60 lie in the fourth cell, which spans
        // 48 to 64.
        RGBA farRight, farDown, farCorner;
    } cases[] = {{Pattern::REPEAT, 6, red, red, red},
                 {Pattern::REPEAT_X, 6 * 4, red, none, none},
                 {Pattern::REPEAT_Y, 6 * 4, none, red, none},
                 {Pattern::NO_REPEAT, 6, none, none, none}};
    for (const auto& c : cases) {
        const testsupport::GLCallCounts& counts = patternFill(*context, picture, c.repetition, 0, 0, 64, 64);
        EXPECT_EQ(1u, counts.drawElements) << c.repetition;
        EXPECT_EQ(c.indices, counts.lastDrawCount) << c.repetition;
        EXPECT_EQ(red, pixelAt(*context, 8, 8)) << c.repetition;
        EXPECT_EQ(c.farRight, pixelAt(*context, 60, 8)) << c.repetition;
        EXPECT_EQ(c.farDown, pixelAt(*context, 8, 60)) << c.repetition;
        EXPECT_EQ(c.farCorner, pixelAt(*context, 60, 60)) << c.repetition;
        // Without this the red of the first case would still be there when the later cases expect
        // empty pixels.
        context->clearRect(0, 0, 64, 64);
    }
    GLint wrap = 0;
    // The wrap mode belongs to the texture object, so the picture has to be bound before it can be
    // asked for.
    glBindTexture(GL_TEXTURE_2D, picture->getTexture()->getName());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(GL_CLAMP_TO_EDGE, wrap);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    EXPECT_EQ(GL_CLAMP_TO_EDGE, wrap);
}

TEST_F(GraphicsContextGLES1Test, TheThirtyFirstGeometryEvictsTheFirstEvenIfUsedLast) {
    SPContext context = target(1.0f, 64);
    const SPTextureFrame picture = makePicture(16, 10);
    // Each fill lays 100 cells: 400 vertices, kept in buffers.
    const auto fill = [&](int key) {
        // The key moves the rectangle sideways by whole pixels, which gives each key a geometry of
        // its own. The result tells a miss from a hit: 2 uploads, for vertices and indices, or 0
        // when the buffers were found.
        return patternFill(*context, picture, Pattern::REPEAT, static_cast<float32>(key), 0, 100, 100).bufferData;
    };
    for (int key = 0; key < 30; ++key) {
        EXPECT_EQ(2u, fill(key));
    }
    // This hit does not move key 0 back in the queue: eviction goes by the order of adding. Key 30
    // then pushes out key 0, and adding key 0 again pushes out key 1, so key 29 is still there at
    // the end.
    EXPECT_EQ(0u, fill(0)) << "found";
    EXPECT_EQ(2u, fill(30));
    EXPECT_EQ(2u, fill(0)) << "the first added went first, although it was used last";
    EXPECT_EQ(0u, fill(29));
}

TEST_F(GraphicsContextGLES1Test, FillsThatDifferOnlyInRepetitionHaveTheirOwnGeometry) {
    SPContext context = target();
    const SPTextureFrame picture = makePicture(16, 10);
    // A thousand pixels wide: even one row of cells is kept in buffers.
    EXPECT_EQ(2u, patternFill(*context, picture, Pattern::REPEAT, 0, 0, 1000, 256).bufferData);
    // The first fill covered the whole rectangle in red, which would hide a repeat-x fill that
    // lays too many rows or none.
    context->clear(Color4<float>(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(2u, patternFill(*context, picture, Pattern::REPEAT_X, 0, 0, 1000, 256).bufferData);
    // Row 5 lies in the single row of cells, which ends at y = 10; row 100 is far below it.
    EXPECT_EQ(RGBA({255, 0, 0, 255}), pixelAt(*context, 200, 5));
    EXPECT_EQ(RGBA({0, 0, 0, 0}), pixelAt(*context, 200, 100)) << "repeat-x lays one row";
}

TEST_F(GraphicsContextGLES1Test, PutImageDataOnTheScreenIsUprightAndRoundTrips) {
    SPContext context = screen();
    // Two rows: red on top, green below.
    uint8* rows = new uint8[2 * 2 * 4]{255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    context->putImageData(10, 20, std::make_shared<ImageData>(2, 2, rows, true));
    EXPECT_EQ(RGBA({255, 0, 0, 255}), pixelAt(*context, 10, 20));
    EXPECT_EQ(RGBA({0, 255, 0, 255}), pixelAt(*context, 10, 21));
    // As the screen shows it: the framebuffer's top row is the screen's row 0.
    std::vector<uint8> top(4);
    // glReadPixels counts rows from the bottom, so row 20 from the top is SIDE - 1 - 20. Reading
    // through GL itself checks the real orientation, which a context that flips both when writing
    // and when reading would hide.
    glReadPixels(10, static_cast<GLint>(SIDE - 1 - 20), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top.data());
    EXPECT_EQ(RGBA({255, 0, 0, 255}), top);

    context->setFillColor(Color4<unsigned char>(0, 0, 255, 255));
    // A wide, low bar away from the middle of the area: a copy that comes back flipped or shifted
    // would not match.
    context->fillRect(40, 30, 30, 5);
    const std::vector<uint8> before = pixels(*context, 0, 0, 80, 80);
    const SPImageData copy = context->getImageData(0, 0, 80, 80, false, nullptr);
    // The screen is emptied so that the match below can come from putImageData alone.
    context->clear(Color4<float>(0.0f, 0.0f, 0.0f, 0.0f));
    context->putImageData(0, 0, copy);
    EXPECT_EQ(before, pixels(*context, 0, 0, 80, 80));
}

TEST_F(GraphicsContextGLES1Test, ARenderTargetMakesItsStencilBufferOnlyForTheStencilOrAClip) {
    SPContext context = newContext();
    GraphicsContext::InitializationOptions depthOnly;
    depthOnly.depth = true;
    context->initRenderToTexture(32, 32, depthOnly);
    EXPECT_EQ(0, stencilBits(*context)) << "depth alone";
    GraphicsContext::InitializationOptions stencil;
    stencil.stencil = true;
    // Asking for a stencil buffer here does not allocate one yet; the bits stay at 0 until a clip
    // needs them.
    context->prepareStencilBuffer(stencil);
    EXPECT_EQ(0, stencilBits(*context)) << "prepareStencilBuffer makes none";
    context->beginPath();
    context->rect(0, 0, 16, 16);
    context->clip();
    EXPECT_EQ(8, stencilBits(*context)) << "the first clip does";
    context->setFillColor(Color4<unsigned char>(0, 255, 0, 255));
    // The fill is larger than the clip. A pixel inside and one outside show that the stencil
    // buffer made a moment ago really limits the drawing.
    context->fillRect(0, 0, 32, 32);
    EXPECT_EQ(RGBA({0, 255, 0, 255}), pixelAt(*context, 8, 8));
    EXPECT_EQ(RGBA({0, 0, 0, 0}), pixelAt(*context, 24, 24));
}

TEST_F(GraphicsContextGLES1Test, TheScissorRectangleNeverRestrictsDrawingOrClearing) {
    SPContext context = target();
    context->setScissorRect(Rectangle(0, 0, 16, 16));
    context->setFillColor(Color4<unsigned char>(255, 0, 0, 255));
    context->fillRect(0, 0, SIDE, SIDE);
    // The point (200, 200) is far outside the 16 × 16 scissor rectangle, so red there means that
    // the fill was not cut.
    EXPECT_EQ(RGBA({255, 0, 0, 255}), pixelAt(*context, 200, 200));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // The whole target turns blue in spite of the method's name; the two points lie outside and
    // inside the rectangle.
    context->clearWithinScissor(Color4<float>(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(RGBA({0, 0, 255, 255}), pixelAt(*context, 200, 200));
    EXPECT_EQ(RGBA({0, 0, 255, 255}), pixelAt(*context, 4, 4));
}

} // namespace

namespace {

TEST_F(GraphicsContextGLES1Test, AScaledSupersampledFrameIsDrawnWhole) {
    SPContext canvas = target(2.0f, 64);
    canvas->setFillColor(Color4<unsigned char>(255, 0, 0, 255));
    canvas->fillRect(0, 0, 32, 64);
    canvas->setFillColor(Color4<unsigned char>(0, 0, 255, 255));
    canvas->fillRect(32, 0, 32, 64);
    // The canvas's queued rectangles have to reach its texture before another context draws from
    // it.
    canvas->flush();
    // Taken before target() is called again, since that call makes another target and the fixture
    // has one targetFrame.
    const SPTextureFrame frame = targetFrame;
    SPContext display = target();
    // The canvas's own size, 64 × 64: its 128 × 128 texels divided by the scale; the source is the whole frame.
    display->drawImage(frame, 0, 0, true);
    display->flush();
    // Drawn at 64 pixels, the colours meet at x = 32 and the image ends at 64. If the scale were
    // ignored, the image would be 128 wide with its middle at 64, so x = 50 would be red and x =
    // 70 blue.
    EXPECT_EQ(RGBA({255, 0, 0, 255}), pixelAt(*display, 20, 40));
    EXPECT_EQ(RGBA({0, 0, 255, 255}), pixelAt(*display, 50, 40));
    EXPECT_EQ(RGBA({0, 0, 0, 0}), pixelAt(*display, 70, 40));
}

} // namespace

namespace {

// A canvas's texture is marked as holding nothing when it is made; this context keeps no painted area, so what it
// draws there is drawn wherever the canvas is drawn.
TEST_F(GraphicsContextGLES1Test, ACanvasMadeEmptyShowsWhatItsContextDrew) {
    SPContext canvas = target();
    const SPTextureFrame frame = targetFrame;
    // The mark is set before anything is drawn, and the context's own drawing has to show in spite
    // of it.
    frame->getTexture()->setNothingPainted();
    canvas->setFillColor(Color4<unsigned char>(0, 255, 0, 255));
    canvas->fillRect(20, 20, 40, 40);
    canvas->flush();
    SPContext display = target();
    display->drawImage(frame, 0, 0, false);
    display->flush();
    EXPECT_EQ(RGBA({0, 255, 0, 255}), pixelAt(*display, 40, 40));
    EXPECT_EQ(RGBA({0, 0, 0, 0}), pixelAt(*display, 100, 100));
}

TEST_F(GraphicsContextGLES1Test, CopyingAnImageEmptiesTheClipRegionAroundItsOpaqueTexels) {
    SPContext context = target();
    context->setFillColor(Color4<unsigned char>(0, 0, 255, 255));
    context->fillRect(0, 0, SIDE, SIDE);
    context->beginPath();
    context->rect(0, 0, 128, SIDE);
    context->clip();
    context->setGlobalCompositeOperation(GraphicsContext::BLEND_MODE_COPY);
    // The picture is opaque, yet copying is more than overwriting its 16 × 16 pixels: the rest of
    // the clip region, x below 128, has to become transparent, while the blue outside the clip
    // stays.
    context->drawImage(makePicture(16, 16), 10, 10, 16, 16, false);
    context->flush();
    EXPECT_EQ(RGBA({255, 0, 0, 255}), pixelAt(*context, 15, 15)) << "the image";
    EXPECT_EQ(RGBA({0, 0, 0, 0}), pixelAt(*context, 100, 100)) << "inside the clip, outside the image";
    EXPECT_EQ(RGBA({0, 0, 255, 255}), pixelAt(*context, 200, 100)) << "outside the clip";
}

} // namespace

namespace {

TEST_F(GraphicsContextGLES1Test, APatternFillOfNegativeSizeCoversItsRectangle) {
    SPContext context = target();
    // The negative sizes run left and up from (100, 100), so the rectangle covers x from 50 to 100
    // and y from 60 to 100.
    patternFill(*context, makePicture(16, 10), Pattern::REPEAT, 100, 100, -50, -40);
    EXPECT_EQ(RGBA({255, 0, 0, 255}), pixelAt(*context, 60, 70));
    EXPECT_EQ(RGBA({0, 0, 0, 0}), pixelAt(*context, 110, 70));
}

} // namespace

namespace {

TEST_F(GraphicsContextGLES1Test, AHugePatternFillTilesOnlyWhatTheTargetShows) {
    SPContext context = target(1.0f, 64);
    context->translate(-3.0f, -7.0f);
    // Ten billion cells in all; a few dozen show.
    const testsupport::GLCallCounts& counts =
        patternFill(*context, makePicture(16, 10), Pattern::REPEAT, -500000, -500000, 1000000, 1000000);
    EXPECT_EQ(1u, counts.drawElements);
    EXPECT_EQ(RGBA({255, 0, 0, 255}), pixelAt(*context, 0, 0));
    EXPECT_EQ(RGBA({255, 0, 0, 255}), pixelAt(*context, 63, 63));
}

} // namespace
