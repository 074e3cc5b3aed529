/*
 * Checks the OpenGL ES 2.0 batch renderer: which quads share a draw, what forces the queue out
 * early, how blending, scissor, stencil and texture binding are kept in step with GL, and who owns
 * buffers and programs. Quads and triangles are queued until flush, or until something arrives
 * that cannot join them, so the tests read the draw count before and after that moment. The
 * fixture sets the projection and makes two textures before it resets the counts. It shares one
 * renderer instance with the code under test and releases it at the end.
 */
#include "com/tessarine/core/graphics/gles2/BatchRenderer.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <memory>
#include <vector>

#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/core/graphics/gles2/ProgramSources.h"
#include "support/GLCallCounter.h"
#include "support/HeadlessGLApplication.h"

using com::tessarine::core::Dimension2D;
using com::tessarine::core::Point2D;
using com::tessarine::core::Rectangle;
using com::tessarine::core::SPTexture2D;
using com::tessarine::core::SPTextureFrame;
using com::tessarine::core::Texture2D;
using com::tessarine::core::TextureFrame;
using com::tessarine::core::TransformationMatrix;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::gles2::BatchRenderer;
using com::tessarine::core::graphics::gles2::ProgramSources;
using com::tessarine::core::path::TessellationData;

namespace {

const uint8 WHITE[4] = {255, 255, 255, 255};

// White texels leave the vertex colour unchanged when they are multiplied, so a pixel read back
// shows the colour of its quad.
SPTexture2D makeTexture(uint32 side) {
    std::vector<uint8> pixels(side * side * 4, 255);
    SPTexture2D texture = std::make_shared<Texture2D>();
    texture->initWithData(pixels.data(), Texture2D::PIXEL_FORMAT_RGBA8888, side, side,
                          Dimension2D(static_cast<float32>(side), static_cast<float32>(side)));
    return texture;
}

// A tessellation of one chunk: a strip of vertexCount coloured vertices (a multiple of 2), two triangles a step.
std::shared_ptr<TessellationData> makeStrip(uint32 vertexCount, const com::tessarine::core::Color4<unsigned char>* color) {
    std::shared_ptr<TessellationData> result = std::make_shared<TessellationData>();
    result->reserveVertices(vertexCount);
    // Each step adds a vertex at y = 10 and one at y = 50, a little further right, and joins them
    // to the pair before. For i = 1, b is 2 and the triangles are (0, 1, 2) and (2, 1, 3). The
    // first pair has nothing to join, so n vertices give n - 2 triangles.
    for (uint32 i = 0; i < vertexCount / 2; ++i) {
        const float32 x = 10.0f + 100.0f * static_cast<float32>(i) / static_cast<float32>(vertexCount / 2);
        result->addVertex(Point2D(x, 10.0f), color);
        result->addVertex(Point2D(x, 50.0f), color);
        if (i > 0) {
            const uint32 b = 2 * i;
            result->addTriangle(b - 2, b - 1, b);
            result->addTriangle(b, b - 1, b + 1);
        }
    }
    return result;
}

class BatchRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!application.ready()) {
            GTEST_SKIP() << "no OpenGL ES 2.0 renderer";
        }
        renderer = BatchRenderer::getInstance();
        // One unit is one pixel of a 256 × 256 area, so the places given to quads can be used
        // again when pixels are read.
        projection.setOrtho(0.0f, 256.0f, 0.0f, 256.0f, -1.0f, 1.0f);
        // The renderer is handed a pointer; projection is a member of the fixture, so it stays
        // valid for the whole test.
        renderer->setProjectionMatrix(&projection);
        texture = makeTexture(128);
        otherTexture = makeTexture(64);
        // Making the textures issues GL calls of its own, so the counts start from zero after it.
        testsupport::resetGLCallCounts();
    }

    void TearDown() override {
        // The renderer is null after a skipped set-up and in the test that releases it itself;
        // releasing once more would be one release too many.
        if (renderer != nullptr) {
            renderer->discardBatches();
            BatchRenderer::releaseInstance();
        }
    }

    void addQuad(const SPTextureFrame& frame, bool opaque = false) {
        renderer->addTexturedQuad(frame, identity, 0, 0, 10, 10, 5, 5, 10, 10, WHITE, opaque);
    }

    // Declared first and so destroyed last: the textures below are let go while the GL application
    // still exists.
    testsupport::HeadlessGLApplication application;
    BatchRenderer* renderer = nullptr;
    TransformationMatrix projection;
    TransformationMatrix identity;
    SPTexture2D texture;
    SPTexture2D otherTexture;
};

TEST_F(BatchRendererTest, AThousandAtlasSpritesOfOneTextureAreOneDraw) {
    TransformationMatrix rotated;
    rotated.rotate(0.0f, 0.0f, 1.0f, 0.3f);
    for (int i = 0; i < 1000; ++i) {
        SPTextureFrame frame =
            std::make_shared<TextureFrame>(texture, Rectangle(static_cast<float32>(i % 4) * 32.0f, 0, 32, 32));
        // The matrix alternates from sprite to sprite and the target size differs from the source
        // size. One draw is possible because the vertices are transformed before they are queued,
        // so the matrix is not part of the batch's state.
        renderer->addTexturedQuad(frame, (i % 2) ? rotated : identity, 0, 0, 32, 32, static_cast<float32>(i % 200),
                                  10, 26, 37, WHITE, false);
    }
    renderer->flush();
    EXPECT_EQ(1u, testsupport::glCallCounts().drawElements);
    EXPECT_EQ(6000, testsupport::glCallCounts().lastDrawCount);
}

TEST_F(BatchRendererTest, ListChangesFlushTheQueuedQuads) {
    // The first two quads of a case match and wait in the queue. The third differs in texture or
    // in opacity, so adding it draws the two, 12 indices, and leaves the third for the flush.
    struct Case {
        const char* name;
        SPTexture2D second;
        bool firstOpaque;
        bool secondOpaque;
    } cases[] = {
        {"a quad of another texture", otherTexture, false, false},
        {"an opaque quad after coloured ones", texture, false, true},
        {"a coloured quad after opaque ones", texture, true, false},
    };
    for (const Case& c : cases) {
        testsupport::resetGLCallCounts();
        addQuad(std::make_shared<TextureFrame>(texture), c.firstOpaque);
        addQuad(std::make_shared<TextureFrame>(texture), c.firstOpaque);
        EXPECT_EQ(0u, testsupport::glCallCounts().drawElements) << c.name;
        addQuad(std::make_shared<TextureFrame>(c.second), c.secondOpaque);
        EXPECT_EQ(1u, testsupport::glCallCounts().drawElements) << c.name;
        EXPECT_EQ(12, testsupport::glCallCounts().lastDrawCount) << c.name;
        renderer->flush();
        EXPECT_EQ(2u, testsupport::glCallCounts().drawElements) << c.name;
    }
}

TEST_F(BatchRendererTest, AQuadPastTheIndexLimitStartsANewBatchAtVertexZero) {
    SPTextureFrame frame = std::make_shared<TextureFrame>(texture);
    // The loop ends with the first quad that takes the count past the limit, and that quad is
    // still queued without a draw. The limit is looked at when the next quad comes: it draws the
    // full batch and stays behind alone with its 6 indices.
    while (renderer->getQueuedTexturedIndexCount() <= BatchRenderer::MAX_QUEUED_INDICES) {
        addQuad(frame);
    }
    EXPECT_EQ(0u, testsupport::glCallCounts().drawElements);
    addQuad(frame);
    EXPECT_EQ(1u, testsupport::glCallCounts().drawElements);
    EXPECT_EQ(6u, renderer->getQueuedTexturedIndexCount());
    renderer->flush();
    EXPECT_EQ(6, testsupport::glCallCounts().lastDrawCount);
    // A batch that kept counting from the one before would start at a high vertex here.
    EXPECT_EQ(0, testsupport::glCallCounts().lastDrawFirstIndex);
}

// White quads may draw without their vertex colours; a batch that mixes in any other colour must keep them all.
TEST_F(BatchRendererTest, EachQuadKeepsItsColourWhateverTheBatchHolds) {
    // Alpha is halved along with the colour, so over black this reads back as 128.
    const uint8 half[4] = {128, 128, 128, 128};
    struct Case {
        const char* name;
        const uint8* first;
        const uint8* second;
    } cases[] = {
        {"white, then half", WHITE, half},
        {"half, then white", half, WHITE},
        {"white only", WHITE, WHITE},
    };
    const SPTextureFrame frame = std::make_shared<TextureFrame>(texture);
    for (const Case& c : cases) {
        // Clearing for each case keeps the pixels of the case before from passing for new ones.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->addTexturedQuad(frame, identity, 0, 0, 10, 10, 5, 5, 10, 10, c.first, false);
        renderer->addTexturedQuad(frame, identity, 0, 0, 10, 10, 50, 5, 10, 10, c.second, false);
        renderer->flush();
        uint8 pixels[2][4] = {{0}};
        // The quads cover x from 5 to 15 and from 50 to 60, so the two reads fall well inside the
        // first and the second. The order of the colours matters: the batch has to notice a colour
        // that arrives after a white quad as well as before one.
        glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels[0]);
        glReadPixels(55, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels[1]);
        EXPECT_NEAR(c.first[0], pixels[0][0], 1) << c.name;
        EXPECT_NEAR(c.second[0], pixels[1][0], 1) << c.name;
    }
}

TEST_F(BatchRendererTest, OpaqueQuadsAreDrawnWithBlendingOff) {
    addQuad(std::make_shared<TextureFrame>(texture), true);
    // The log starts once the quad is queued, so it holds the calls of the flush: blending off,
    // one draw, blending on again. The next batch, which may be translucent, can then rely on
    // blending being on.
    testsupport::recordGLCalls(true);
    renderer->flush();
    const std::vector<testsupport::GLCall> calls = testsupport::recordedGLCalls();
    testsupport::recordGLCalls(false);
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ(testsupport::GLCall::DISABLE, calls[0].kind);
    EXPECT_EQ(static_cast<GLenum>(GL_BLEND), calls[0].capability);
    EXPECT_EQ(testsupport::GLCall::DRAW_ELEMENTS, calls[1].kind);
    EXPECT_EQ(testsupport::GLCall::ENABLE, calls[2].kind);
    EXPECT_EQ(static_cast<GLenum>(GL_BLEND), calls[2].capability);
}

TEST_F(BatchRendererTest, AScissorOfNoWidthTurnsTheTestOff) {
    renderer->setScissorRect(Rectangle(10, 20, 30, 40));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4] = {0, 0, 0, 0};
    // GL gives the box as x, y, width and height, so the last entry is the height.
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(10, box[0]);
    EXPECT_EQ(40, box[3]);
    renderer->setScissorRect(Rectangle(10, 20, 0, 40));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

// WebGL starts from the 2D baseline with its own tests off, also when the context that turned them on has gone.
TEST_F(BatchRendererTest, AnExternalRendererFindsTheStencilAndScissorTestsOffWithoutACurrentContext) {
    // Without a context there is nobody but the renderer to turn the tests off, which is the case
    // meant here.
    ASSERT_EQ(nullptr, renderer->getGraphicsContext());
    renderer->setStencilEnabled(true);
    renderer->setScissorRect(Rectangle(10, 20, 30, 40));
    // The flag is static and the notice may change it, so its value is put back at the end for
    // later tests.
    const bool wasActive = GraphicsContext::isExternalRendererActive();
    GraphicsContext::notifyExternalGLStateChanged();
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // The renderer's own flags have to change along with GL. If they still said on, a later
    // request to turn the tests on could be skipped as already done.
    EXPECT_FALSE(renderer->isStencilEnabled());
    EXPECT_FALSE(renderer->isScissorEnabled());
    GraphicsContext::setExternalRendererActive(wasActive);
}

TEST_F(BatchRendererTest, TheTextureIsBoundAgainAfterABindingChangedNotice) {
    SPTextureFrame frame = std::make_shared<TextureFrame>(texture);
    addQuad(frame);
    renderer->flush();
    addQuad(frame);
    renderer->flush();
    // The second flush finds its texture still bound and skips the call. The notice ends that
    // knowledge, although the name is the same.
    EXPECT_EQ(1u, testsupport::glCallCounts().bindTexture);
    GraphicsContext::notifyTextureBindingChanged();
    addQuad(frame);
    renderer->flush();
    EXPECT_EQ(2u, testsupport::glCallCounts().bindTexture);
}

// The texels past the image repeat its edges: a period is the whole image, also for one a texel wide.
TEST_F(BatchRendererTest, PatternBoundsAreTheWholeImage) {
    float32 u = 0.0f;
    float32 v = 0.0f;
    // The results come back through u and v, as the part of the texture that one period of the
    // pattern takes.
    BatchRenderer::patternCoordBounds(TextureFrame(texture), u, v);
    EXPECT_EQ(1.0f, u);
    EXPECT_EQ(1.0f, v);
    BatchRenderer::patternCoordBounds(TextureFrame(texture, Rectangle(0, 0, 100, 128)), u, v);
    EXPECT_FLOAT_EQ(100.0f / 128.0f, u);
    EXPECT_EQ(1.0f, v);
    // Taking half a texel off each side, a common guard against filtering, would leave this image
    // no width at all.
    BatchRenderer::patternCoordBounds(TextureFrame(texture, Rectangle(0, 0, 1, 128)), u, v);
    EXPECT_FLOAT_EQ(1.0f / 128.0f, u);
}

TEST_F(BatchRendererTest, ColouredTrianglesNeverPassSixteenBitIndices) {
    const com::tessarine::core::Color4<unsigned char> red(255, 0, 0, 255);
    std::shared_ptr<TessellationData> strip = makeStrip(40000, &red);
    // With a single chunk the strip goes into the queue in one piece, so the counts below speak of
    // whole strips. Two of them have 80,000 vertices.
    ASSERT_EQ(1u, strip->getChunkCount());
    renderer->addColoredTriangles(*strip);
    renderer->addColoredTriangles(*strip);
    EXPECT_EQ(1u, testsupport::glCallCounts().drawElements) << "the second strip would pass 65,536 vertices";
    renderer->flush();
    EXPECT_EQ(2u, testsupport::glCallCounts().drawElements);
    EXPECT_EQ(0, testsupport::glCallCounts().lastDrawFirstIndex) << "the second list counts from its own start";
}

TEST_F(BatchRendererTest, TessellationsKeepAndDeleteTheirOwnBuffers) {
    const com::tessarine::core::Color4<unsigned char> red(255, 0, 0, 255);
    std::shared_ptr<TessellationData> original = makeStrip(100, &red);
    renderer->drawTessellation(*original, nullptr);
    // The name is stored in the chunk by the first draw. It is kept here because the tessellation
    // is gone when it is checked again.
    const uint32 buffer = original->getChunk(0).vertexBuffer;
    ASSERT_NE(0u, buffer);
    EXPECT_TRUE(glIsBuffer(buffer));

    // Copying must not hand over the buffer name: with one buffer for two owners, the first to be
    // destroyed would delete it under the other.
    std::shared_ptr<TessellationData> copy = std::make_shared<TessellationData>(*original);
    renderer->drawTessellation(*copy, nullptr);
    EXPECT_NE(0u, copy->getChunk(0).vertexBuffer);
    EXPECT_NE(buffer, copy->getChunk(0).vertexBuffer) << "a copy uploads into buffers of its own";

    // This is the last pointer to the original, so its destructor runs here and deletes the
    // buffer.
    original.reset();
    EXPECT_FALSE(glIsBuffer(buffer)) << "a result lets its buffers go";
    EXPECT_EQ(2u, testsupport::glCallCounts().drawElements);
}

TEST_F(BatchRendererTest, TheLastReleaseDeletesEveryProgram) {
    std::vector<GLuint> programs;
    // GL has no call that lists programs, so the names are tried one by one. Shaders share the
    // same range of names, but glIsProgram answers false for them.
    for (GLuint name = 1; name < 200; ++name) {
        if (glIsProgram(name)) {
            programs.push_back(name);
        }
    }
    // Checked first, since an empty list would let the loop at the end pass without testing
    // anything.
    EXPECT_EQ(static_cast<std::size_t>(ProgramSources::PROGRAM_COUNT), programs.size());
    renderer->discardBatches();
    BatchRenderer::releaseInstance();
    // Tells TearDown that the release is already done.
    renderer = nullptr;
    for (GLuint name : programs) {
        // A program that is still in use when it is deleted stays a program until it is no longer
        // current, so this also fails if the release leaves one in use.
        EXPECT_FALSE(glIsProgram(name)) << name;
    }
}

} // namespace
