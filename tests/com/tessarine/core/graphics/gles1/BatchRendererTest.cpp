/*
 * Checks when the OpenGL ES 1.1 batch renderer draws its queued quads and triangles and which GL
 * state it remembers, by reading counts and a log of the GL calls it issues. The fixture opens a
 * headless GL application and takes the shared renderer before a test, then discards what is
 * queued and releases the renderer after it. A test first brings the renderer into a known state,
 * then resets the counts or starts the log, so that the calls of the set-up are left out of what
 * it checks.
 */
#include "com/tessarine/core/graphics/gles1/BatchRenderer.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <memory>
#include <vector>

#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "support/GLCallCounter.h"
#include "support/HeadlessGLApplication.h"

using com::tessarine::core::Color4;
using com::tessarine::core::Dimension2D;
using com::tessarine::core::Rectangle;
using com::tessarine::core::SPTexture2D;
using com::tessarine::core::SPTextureFrame;
using com::tessarine::core::Texture2D;
using com::tessarine::core::TextureFrame;
using com::tessarine::core::TransformationMatrix;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::gles1::BatchRenderer;
using testsupport::GLCall;

namespace {

const uint8 WHITE[4] = {255, 255, 255, 255};

// The pixels are opaque white and the image is as large as the texture, so there is no padding.
// The frame shares ownership of the texture, which therefore outlives the local pointer.
SPTextureFrame makeFrame(uint32 side, const Rectangle& rect) {
    std::vector<uint8> pixels(side * side * 4, 255);
    SPTexture2D texture = std::make_shared<Texture2D>();
    texture->initWithData(pixels.data(), Texture2D::PIXEL_FORMAT_RGBA8888, side, side,
                          Dimension2D(static_cast<float32>(side), static_cast<float32>(side)));
    return std::make_shared<TextureFrame>(texture, rect);
}

bool logged(GLCall::Kind kind, GLenum capability) {
    for (const GLCall& call : testsupport::recordedGLCalls()) {
        if (call.kind == kind && call.capability == capability) {
            return true;
        }
    }
    return false;
}

class GLES1BatchRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Google Test runs TearDown even after a skip here, which is why TearDown tests renderer
        // for null.
        if (!application.ready()) {
            GTEST_SKIP() << "no OpenGL ES 1.1 renderer";
        }
        renderer = BatchRenderer::getInstance();
    }

    void TearDown() override {
        testsupport::recordGLCalls(false);
        if (renderer != nullptr) {
            renderer->discardBatches();
            BatchRenderer::releaseInstance();
        }
    }

    testsupport::HeadlessGLApplication application{false};
    BatchRenderer* renderer = nullptr;
};

TEST_F(GLES1BatchRendererTest, AThousandAtlasSpritesAreOneDraw) {
    const SPTextureFrame atlas = makeFrame(128, Rectangle(0, 0, 128, 128));
    testsupport::resetGLCallCounts();
    for (int i = 0; i < 1000; ++i) {
        // The source rectangles step through x = 0, 32, 64 and 96 of the one texture. Each sprite
        // gets a new frame object, so batching has to go by the texture and not by the frame.
        const SPTextureFrame frame =
            std::make_shared<TextureFrame>(atlas->getTexture(), Rectangle(static_cast<float32>((i % 4) * 32), 0, 32, 32));
        TransformationMatrix matrix;
        matrix.translate(static_cast<float32>(i % 200), static_cast<float32>(i / 5));
        matrix.rotate(0.0f, 0.0f, 1.0f, static_cast<float32>(i) * 0.01f);
        renderer->addTexturedQuad(frame, matrix, 0, 0, 32, 32, -16, -16, 32, 32, WHITE, false);
    }
    renderer->flush();
    EXPECT_EQ(1u, testsupport::glCallCounts().drawElements);
    // 1000 quads of 6 indices each.
    EXPECT_EQ(6000, testsupport::glCallCounts().lastDrawCount);
    EXPECT_EQ(0u, renderer->getTexturedVertexCount());
    // Both lists empty: the flush draws nothing and the count stays at 0.
    renderer->flush();
    EXPECT_EQ(1u, testsupport::glCallCounts().drawElements);
    EXPECT_EQ(0u, renderer->getTexturedVertexCount());
}

TEST_F(GLES1BatchRendererTest, TheColouredListIsDrawnBeforeItsVerticesPass65536) {
    std::vector<com::tessarine::core::path::TessellationData::ColoredTriangleVertex> vertices(
        40000, {com::tessarine::core::Point2D(1, 1), Color4<unsigned char>(255, 0, 0, 255)});
    // Index 39999 is the last vertex of its own list. Behind another 40,000 vertices it would
    // become 79,999, more than the 65,535 that a 16-bit index can hold, so the queued list has to
    // be drawn first.
    std::vector<uint16> indices = {0, 1, 39999};
    testsupport::resetGLCallCounts();
    renderer->addColoredTriangles(vertices.data(), 40000, indices.data(), 3);
    renderer->addColoredTriangles(vertices.data(), 40000, indices.data(), 3);
    EXPECT_EQ(1u, testsupport::glCallCounts().drawElements) << "the first 40,000 drawn before the next";
    renderer->flush();
    EXPECT_EQ(2u, testsupport::glCallCounts().drawElements);
    EXPECT_EQ(0, testsupport::glCallCounts().lastDrawFirstIndex) << "the second starts at vertex 0";
}

TEST_F(GLES1BatchRendererTest, ANewContextMakesTheNextTexturingSwitchIssueItsCalls) {
    renderer->enableTexturing();
    // Recording starts after the first call, so the log holds what the repeated call issues and
    // not the first switch.
    testsupport::recordGLCalls(true);
    renderer->enableTexturing();
    EXPECT_FALSE(logged(GLCall::ENABLE, GL_TEXTURE_2D)) << "known to be on";
    renderer->setGraphicsContext(nullptr);
    renderer->enableTexturing();
    EXPECT_TRUE(logged(GLCall::ENABLE, GL_TEXTURE_2D)) << "the flag matches, but the state is unknown";
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(GLES1BatchRendererTest, DirtyNoticesIssueNoGLCallsButForgetTheCachedState) {
    const SPTextureFrame frame = makeFrame(16, Rectangle(0, 0, 16, 16));
    renderer->bindTexture(frame->getTexture()->getName());
    renderer->enableTexturing();
    testsupport::resetGLCallCounts();
    testsupport::recordGLCalls(true);
    GraphicsContext::notifyTextureBindingChanged();
    GraphicsContext::notifyExternalGLStateChanged();
    EXPECT_TRUE(testsupport::recordedGLCalls().empty());
    EXPECT_EQ(0u, testsupport::glCallCounts().bindTexture);
    EXPECT_EQ(0u, testsupport::glCallCounts().drawElements);
    EXPECT_EQ(0u, testsupport::glCallCounts().bufferData);
    // The name and the flag are the same as before the notices: a cache that survived them would
    // skip both calls.
    renderer->bindTexture(frame->getTexture()->getName());
    renderer->enableTexturing();
    EXPECT_EQ(1u, testsupport::glCallCounts().bindTexture) << "the same name is bound again";
    EXPECT_TRUE(logged(GLCall::ENABLE, GL_TEXTURE_2D));
    // This flag is static and would carry over into later tests of the same process.
    GraphicsContext::setExternalRendererActive(false);
}

} // namespace
