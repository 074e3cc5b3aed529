#include "com/tessarine/core/graphics/gles2/GraphicsContextGLES2.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/graphics/ImageDataRegion.h"
#include "com/tessarine/core/graphics/RenderTargetSampling.h"
#include "support/GLCallCounter.h"
#include "support/GoldenImages.h"
#include "support/HeadlessGLApplication.h"
#include "support/LogAssertions.h"

using namespace com::tessarine::core;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::Gradient;
using com::tessarine::core::graphics::ImageDataRegion;
using com::tessarine::core::graphics::Pattern;
using com::tessarine::core::graphics::RenderTargetSampling;
using com::tessarine::core::graphics::SPImageData;
using com::tessarine::core::graphics::gles2::GraphicsContextGLES2;

namespace {

const uint32 SIDE = 256;

typedef std::shared_ptr<GraphicsContextGLES2> SPContext;

// A premultiplied texture of side × side pixels: four quarters, red, green, blue and half-transparent white
// (the last with a transparent border one pixel wide), so that atlas frames and patterns show where they come from.
SPTextureFrame makeQuarters(uint32 side, bool opaque) {
    std::vector<uint8> pixels(side * side * 4);
    for (uint32 y = 0; y < side; ++y) {
        for (uint32 x = 0; x < side; ++x) {
            uint8* p = &pixels[(y * side + x) * 4];
            const bool right = x >= side / 2;
            const bool bottom = y >= side / 2;
            const uint8 a = (!opaque && right && bottom) ? 128 : 255;
            p[0] = (!right && !bottom) || (right && bottom) ? a : 0;
            p[1] = (right && !bottom) || (right && bottom) ? a : 0;
            p[2] = (!right && bottom) || (right && bottom) ? a : 0;
            p[3] = a;
        }
    }
    SPTexture2D texture = std::make_shared<Texture2D>();
    texture->initWithData(pixels.data(), Texture2D::PIXEL_FORMAT_RGBA8888, side, side,
                          Dimension2D(static_cast<float32>(side), static_cast<float32>(side)));
    SPTextureFrame frame = std::make_shared<TextureFrame>(texture);
    frame->setOpaque(opaque);
    return frame;
}

class GraphicsContextGLES2Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (!application.ready()) {
            GTEST_SKIP() << "no OpenGL ES 2.0 renderer";
        }
    }

    SPContext newContext() {
        return std::dynamic_pointer_cast<GraphicsContextGLES2>(GraphicsContext::createGraphicsContext());
    }

    // The screen, drawn as the scene renderer draws it: turned over, so that it shows upright.
    SPContext screen() {
        SPContext context = newContext();
        GraphicsContext::InitializationOptions options;
        options.stencil = true;
        context->init(SIDE, SIDE, -1, options);
        TransformationMatrix flip;
        flip.translate(0.0f, static_cast<float32>(SIDE));
        flip.scale(1.0f, -1.0f);
        context->setBaseTransform(flip);
        context->clear(Color4<float>(0.0f, 0.0f, 0.0f, 1.0f));
        return context;
    }

    SPContext target(float32 supersampling = 1.0f, uint32 side = SIDE) {
        SPContext context = newContext();
        GraphicsContext::InitializationOptions options;
        options.supersampling = supersampling;
        options.stencil = true;
        targetFrame = context->initRenderToTexture(side, side, options);
        return context;
    }

    static std::vector<uint8> pixels(GraphicsContext& context, uint32 x = 0, uint32 y = 0, uint32 w = SIDE,
                                     uint32 h = SIDE) {
        SPImageData data = context.getImageData(x, y, w, h, false, nullptr);
        return std::vector<uint8>(data->pixels, data->pixels + static_cast<std::size_t>(data->width) * data->height * 4);
    }

    static std::vector<uint8> pixelAt(GraphicsContext& context, uint32 x, uint32 y) {
        return pixels(context, x, y, 1, 1);
    }

    testsupport::HeadlessGLApplication application;
    SPTextureFrame targetFrame;
};

typedef std::vector<uint8> RGBA;

TEST(RenderTargetSamplingTest, SampleCountsAreEvenAndWithinTheLimit) {
    struct Case {
        int32 requested, defaultSamples, maxSamples, expected;
    } cases[] = {{3, 0, 4, 2}, {6, 0, 4, 4}, {2, 0, 0, 0}, {8, 0, 0, 0}, {1, 0, 4, 1}, {0, 4, 4, 0}, {-1, 4, 8, 4},
                 {-1, 5, 8, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, RenderTargetSampling::samples(c.requested, c.defaultSamples, c.maxSamples))
            << c.requested << " of " << c.maxSamples;
    }
}

TEST(RenderTargetSamplingTest, SupersamplingIsLimitedAndNeverNaN) {
    const float32 nan = std::numeric_limits<float32>::quiet_NaN();
    EXPECT_EQ(8.0f, RenderTargetSampling::superSampling(10.0f, 1.0f, 8.0f));
    EXPECT_EQ(1.0f, RenderTargetSampling::superSampling(0.0f, 1.0f, 8.0f));
    EXPECT_EQ(2.0f, RenderTargetSampling::superSampling(-1.0f, 2.0f, 8.0f));
    EXPECT_EQ(1.0f, RenderTargetSampling::superSampling(nan, 1.0f, 8.0f));
    EXPECT_EQ(1.5f, RenderTargetSampling::superSampling(1.5f, 1.0f, 8.0f));
}

TEST(ImageDataRegionTest, OnlyThePartInsideTheTargetIsTouched) {
    uint32 bytes = 0;
    EXPECT_FALSE(ImageDataRegion::byteCount(40000, 40000, bytes)) << "6.4e9 bytes do not fit 32 bits";
    EXPECT_FALSE(ImageDataRegion::byteCount(0xFFFFFFFFu, 2, bytes)) << "a negative script value";
    ASSERT_TRUE(ImageDataRegion::byteCount(100, 50, bytes));
    EXPECT_EQ(20000u, bytes);

    const ImageDataRegion half(200, 100, 100, 20, 256, 256);
    EXPECT_EQ(56u, half.insideWidth);
    EXPECT_EQ(20u, half.insideHeight);
    EXPECT_TRUE(ImageDataRegion(0xFFFFFFF0u, 0, 100, 20, 256, 256).isEmpty()) << "no wrap back into the target";
    EXPECT_TRUE(ImageDataRegion(300, 0, 10, 10, 256, 256).isEmpty());
}

TEST_F(GraphicsContextGLES2Test, TheFactoryMakesTheOpenGLES2Context) {
    EXPECT_NE(nullptr, newContext());
}

TEST_F(GraphicsContextGLES2Test, SupersamplingOfTheOptionsIsLimited) {
    SPContext context = target(10.0f, 16);
    EXPECT_EQ(8.0f, context->getSuperSampling());
    EXPECT_EQ(8.0f, targetFrame->getScale());
    ASSERT_TRUE(context->getBaseTransform());
    EXPECT_EQ(8.0f, context->getBaseTransform()->m[0]);

    SPContext plain = target(0.0f, 16);
    EXPECT_EQ(1.0f, plain->getSuperSampling());
    EXPECT_FALSE(plain->getBaseTransform()) << "no base transform without supersampling";

    SPContext nan = target(std::numeric_limits<float32>::quiet_NaN(), 16);
    EXPECT_EQ(1.0f, nan->getSuperSampling());
    EXPECT_EQ(16u, nan->getWidth());
}

TEST_F(GraphicsContextGLES2Test, AnImageAtHalfAlphaIsBlendedNeverOpaque) {
    SPContext context = target();
    SPTextureFrame white = makeQuarters(64, true);
    context->setGlobalAlpha(0.5f);
    // The top-left quarter of the picture is red.
    context->drawImage(white, 0, 0, 32, 32, 0, 0, 32, 32, false);
    context->flush();
    EXPECT_EQ(RGBA({127, 0, 0, 127}), pixelAt(*context, 10, 10));
}

TEST_F(GraphicsContextGLES2Test, CopyEmptiesTheClipRegionOutsideTheShape) {
    SPContext context = target();
    context->setFillColor(Color4<unsigned char>(0, 0, 255, 255));
    context->fillRect(0, 0, SIDE, SIDE);
    context->beginPath();
    context->rect(0, 0, 128, SIDE);
    context->clip();
    context->setGlobalCompositeOperation(GraphicsContext::BLEND_MODE_COPY);
    context->setFillColor(Color4<unsigned char>(255, 0, 0, 255));
    context->fillRect(10, 10, 20, 20);
    context->flush();
    EXPECT_EQ(RGBA({255, 0, 0, 255}), pixelAt(*context, 15, 15)) << "the shape";
    EXPECT_EQ(RGBA({0, 0, 0, 0}), pixelAt(*context, 100, 100)) << "inside the clip, outside the shape";
    EXPECT_EQ(RGBA({0, 0, 255, 255}), pixelAt(*context, 200, 100)) << "outside the clip";
}

TEST_F(GraphicsContextGLES2Test, TwoClipsIntersect) {
    SPContext context = target();
    context->beginPath();
    context->rect(0, 0, 100, SIDE);
    context->clip();
    context->beginPath();
    context->rect(0, 0, SIDE, 100);
    context->clip();
    context->setFillColor(Color4<unsigned char>(0, 255, 0, 255));
    context->fillRect(0, 0, SIDE, SIDE);
    context->flush();
    EXPECT_EQ(RGBA({0, 255, 0, 255}), pixelAt(*context, 50, 50));
    EXPECT_EQ(RGBA({0, 0, 0, 0}), pixelAt(*context, 150, 50));
    EXPECT_EQ(RGBA({0, 0, 0, 0}), pixelAt(*context, 50, 150));
}

TEST_F(GraphicsContextGLES2Test, ClearDropsQueuedWork) {
    SPContext context = target();
    context->setFillColor(Color4<unsigned char>(255, 0, 0, 255));
    context->fillRect(0, 0, SIDE, SIDE);
    context->clear(Color4<float>(0.0f, 0.0f, 1.0f, 1.0f));
    context->flush();
    EXPECT_EQ(RGBA({0, 0, 255, 255}), pixelAt(*context, 20, 20));
}

TEST_F(GraphicsContextGLES2Test, ScaledImageDataOfASupersampledTargetIsReadAtItsResolution) {
    SPContext context = target(2.0f, 64);
    context->setFillColor(Color4<unsigned char>(255, 0, 0, 255));
    context->fillRect(10, 10, 10, 10);
    SPImageData data = context->getImageData(5, 5, 20, 20, true, nullptr);
    EXPECT_EQ(40u, data->width);
    EXPECT_EQ(40u, data->height);
    EXPECT_TRUE(data->scaled);
    // (10, 10) × 2 = (20, 20) of the target is (10, 10) of the rectangle read from (10, 10).
    const uint8* inside = data->pixels + (12 * 40 + 12) * 4;
    EXPECT_EQ(255, inside[0]);
    EXPECT_EQ(0, data->pixels[0 + 3]);
}

TEST_F(GraphicsContextGLES2Test, ImageDataTooLargeForMemoryIsEmpty) {
    SPContext context = target(1.0f, 16);
    ::testing::internal::CaptureStdout();
    SPImageData data = context->getImageData(0, 0, 40000, 40000, false, nullptr);
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(0u, data->width);
    EXPECT_EQ(nullptr, data->pixels);
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "Image data of 40000 x 40000 pixels is too large to read."));
    // A negative size from a script arrives huge.
    data = context->getImageData(0, 0, static_cast<uint32>(-4), 8, false, nullptr);
    EXPECT_EQ(nullptr, data->pixels);
}

TEST_F(GraphicsContextGLES2Test, ImageDataOutsideTheTargetIsTransparentBlack) {
    for (bool onScreen : {false, true}) {
        SPContext context = onScreen ? screen() : target();
        context->setFillColor(Color4<unsigned char>(255, 255, 0, 255));
        context->fillRect(0, 0, SIDE, SIDE);
        SPImageData data = context->getImageData(SIDE - 10, 0, 20, 4, false, nullptr);
        ASSERT_EQ(20u, data->width);
        for (uint32 x = 0; x < 20; ++x) {
            const uint8* p = data->pixels + (2 * 20 + x) * 4;
            const RGBA expected = x < 10 ? RGBA({255, 255, 0, 255}) : RGBA({0, 0, 0, 0});
            EXPECT_EQ(expected, RGBA(p, p + 4)) << (onScreen ? "screen " : "target ") << x;
        }
    }
}

TEST_F(GraphicsContextGLES2Test, ImageDataRoundTripsKeepTheirRowsInOrder) {
    for (bool onScreen : {false, true}) {
        SPContext context = onScreen ? screen() : target();
        context->setFillColor(Color4<unsigned char>(255, 0, 0, 255));
        context->fillRect(10, 10, 30, 5);
        context->setFillColor(Color4<unsigned char>(0, 255, 0, 255));
        context->fillRect(10, 35, 30, 5);
        const std::vector<uint8> before = pixels(*context, 0, 0, 50, 50);
        EXPECT_EQ(255, before[(12 * 50 + 20) * 4]) << "red on top, as drawn";

        SPImageData copy = context->getImageData(0, 0, 50, 50, false, nullptr);
        context->clear(Color4<float>(0.0f, 0.0f, 0.0f, 0.0f));
        context->putImageData(100, 100, copy);
        EXPECT_EQ(before, pixels(*context, 100, 100, 50, 50)) << (onScreen ? "screen" : "render target");
        // Half outside: only the inside part is written.
        context->putImageData(SIDE - 20, SIDE - 20, copy);
        EXPECT_EQ(RGBA(before.begin() + (12 * 50 + 12) * 4, before.begin() + (12 * 50 + 13) * 4),
                  pixelAt(*context, SIDE - 8, SIDE - 8));
    }
}

TEST_F(GraphicsContextGLES2Test, DroppingTheLastContextDeletesTheTenPrograms) {
    SPContext context = target(1.0f, 16);
    std::vector<GLuint> programs;
    for (GLuint name = 1; name < 400; ++name) {
        if (glIsProgram(name)) {
            programs.push_back(name);
        }
    }
    EXPECT_EQ(10u, programs.size());
    context.reset();
    for (GLuint name : programs) {
        EXPECT_FALSE(glIsProgram(name)) << name;
    }
}

// The spiral of the scene "stroke-80000-vertices", onto a path or a context's current path.
template <typename Target> void addSpiral(Target& spiral) {
    spiral.moveTo(128, 128);
    for (int i = 1; i <= 20000; ++i) {
        const float32 angle = static_cast<float32>(i) * 0.01f;
        const float32 radius = 4.0f + static_cast<float32>(i) * 0.006f;
        spiral.lineTo(128 + radius * std::cos(angle), 128 + radius * std::sin(angle));
    }
}

// What an external GL user (WebGL) may leave behind; buffer is one of its buffers.
void disturbGLState(GLuint buffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ONE);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
}

// An external renderer's delegate that puts back part of the state (the rest is the renderer's to redo).
class RestoringDelegate : public GraphicsContext::ExternalRendererDelegate {
public:
    void restoreGLState() override {
        ++calls;
        glActiveTexture(GL_TEXTURE0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glEnable(GL_BLEND);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
    }
    int calls = 0;
};

TEST_F(GraphicsContextGLES2Test, AfterAnExternalRendererTheNextDrawPutsItsGLStateBack) {
    for (const bool withDelegate : {false, true}) {
        SPContext context = screen();
        const SPTextureFrame red = makeQuarters(128, true);
        // The texture is bound now: a renderer that trusted its cache afterwards would not bind it again.
        context->drawImage(red, 0, 0, 64, 64, 0, 0, 64, 64, false);
        context->flush();

        RestoringDelegate delegate;
        GraphicsContext::externalRendererDelegate = withDelegate ? &delegate : nullptr;
        GraphicsContext::notifyExternalGLStateChanged();
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_STATIC_DRAW);
        disturbGLState(buffer);
        if (withDelegate) {
            delegate.restoreGLState();
            delegate.calls = 0;
        }

        testsupport::resetGLCallCounts();
        context->setFillColor(Color4<unsigned char>(0, 0, 255, 255));
        context->fillRect(0, 0, 128, 128);
        context->setGlobalAlpha(0.5f);
        context->drawImage(red, 0, 0, 64, 64, 0, 0, 64, 64, false);
        context->flush();
        GraphicsContext::externalRendererDelegate = nullptr;

        EXPECT_EQ(withDelegate ? 1 : 0, delegate.calls);
        EXPECT_EQ(1u, testsupport::glCallCounts().bindTexture) << "with a delegate: " << withDelegate;
        EXPECT_GE(testsupport::glCallCounts().useProgram, 1u) << "with a delegate: " << withDelegate;
        EXPECT_EQ(2u, testsupport::glCallCounts().drawElements) << "with a delegate: " << withDelegate;
        // Half red over blue: the program, texture, blending, framebuffer and client-memory arrays are all back.
        const RGBA pixel = pixelAt(*context, 32, 32);
        EXPECT_NEAR(127, pixel[0], 2) << "with a delegate: " << withDelegate;
        EXPECT_EQ(0, pixel[1]) << "with a delegate: " << withDelegate;
        EXPECT_NEAR(128, pixel[2], 2) << "with a delegate: " << withDelegate;
        EXPECT_EQ(RGBA({0, 0, 255, 255}), pixelAt(*context, 100, 32)) << "with a delegate: " << withDelegate;
        glDeleteBuffers(1, &buffer);
    }
}

// The pixel at (x, y) of the bound framebuffer, counted from its bottom row.
RGBA framebufferPixel(int32 x, int32 y) {
    RGBA pixel(4, 0);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

const RGBA RED_PIXEL = {255, 0, 0, 255};
const RGBA BLACK_PIXEL = {0, 0, 0, 255};

TEST_F(GraphicsContextGLES2Test, AfterAResizeDrawingsLandWhereTheNewSizePutsThem) {
    SPContext context = newContext();
    context->init(SIDE, SIDE, -1, GraphicsContext::InitializationOptions());
    context->clear(Color4<float>(0.0f, 0.0f, 0.0f, 1.0f));
    context->resize(128, 128, -1);
    EXPECT_EQ(128u, context->getWidth());
    context->setFillColor(Color4<unsigned char>(255, 0, 0, 255));
    // A quarter of the new size: a projection or viewport still at the old size would halve or double it.
    context->fillRect(0, 0, 64, 64);
    context->flush();
    EXPECT_EQ(RED_PIXEL, framebufferPixel(60, 60));
    EXPECT_EQ(BLACK_PIXEL, framebufferPixel(68, 68));
    EXPECT_EQ(BLACK_PIXEL, framebufferPixel(68, 10));
}

TEST_F(GraphicsContextGLES2Test, TheProjectionRectangleMapsDrawingsOntoTheTarget) {
    // The rectangle's four values are left, bottom, right and top; a rectangle of no width means the target's size.
    struct Case {
        Rectangle projection;
        Rectangle fill;
        int32 inside;
        int32 outside;
    } cases[] = {
        {Rectangle(0, 0, 128, 128), Rectangle(0, 0, 64, 64), 120, 136},
        {Rectangle(64, 64, 192, 192), Rectangle(64, 64, 32, 32), 60, 68},
        {Rectangle(), Rectangle(0, 0, 64, 64), 60, 68},
    };
    for (const Case& c : cases) {
        SPContext context = newContext();
        context->init(SIDE, SIDE, -1, GraphicsContext::InitializationOptions());
        context->clear(Color4<float>(0.0f, 0.0f, 0.0f, 1.0f));
        context->setProjectionRect(c.projection);
        context->setFillColor(Color4<unsigned char>(255, 0, 0, 255));
        context->fillRect(c.fill.origin.x, c.fill.origin.y, c.fill.size.width, c.fill.size.height);
        context->flush();
        EXPECT_EQ(RED_PIXEL, framebufferPixel(c.inside, c.inside)) << c.projection.origin.x;
        EXPECT_EQ(RED_PIXEL, framebufferPixel(0, 0)) << c.projection.origin.x;
        EXPECT_EQ(BLACK_PIXEL, framebufferPixel(c.outside, c.outside)) << c.projection.origin.x;
    }
}

TEST(GraphicsContextGLES2SpiralTest, TheLargeStrokeSceneNeedsMoreThanOneDrawsVertices) {
    path::Path spiral;
    addSpiral(spiral);
    const Color4<unsigned char> white(255, 255, 255, 255);
    const path::SPTessellationData stroke =
        spiral.getStrokeTessellation(1.5f, GraphicsContext::LINE_CAP_BUTT, GraphicsContext::LINE_JOIN_BEVEL, &white);
    EXPECT_GT(stroke->getVertexCount(), 65536u);
    EXPECT_GT(stroke->getChunkCount(), 1u);
}

// The reference scenes: each draws into a 256 × 256 screen or render target and is compared with its golden.
struct Scene {
    const char* name;
    bool onScreen;
    std::function<void(GraphicsContextGLES2&)> draw;
};

SPTextureFrame sceneQuarters(bool opaque) {
    return makeQuarters(128, opaque);
}

Gradient linearGradient() {
    Gradient gradient(Point2D(20, 0), Point2D(236, 0));
    gradient.addColorStop(0.0f, Color4<float>(1.0f, 0.0f, 0.0f, 1.0f));
    gradient.addColorStop(0.5f, Color4<float>(1.0f, 1.0f, 0.0f, 1.0f));
    gradient.addColorStop(1.0f, Color4<float>(0.0f, 0.0f, 1.0f, 1.0f));
    return gradient;
}

Gradient radialGradient() {
    Gradient gradient(Point2D(128, 128), 10.0f, Point2D(128, 128), 110.0f);
    gradient.addColorStop(0.0f, Color4<float>(1.0f, 1.0f, 1.0f, 1.0f));
    gradient.addColorStop(1.0f, Color4<float>(0.0f, 0.5f, 0.0f, 1.0f));
    return gradient;
}

// Four quarters, each clipped to itself, with a blue square drawn over by drawSource (given the quarter's corner)
// under copy, source-in, destination-out and lighter.
void drawUnderCompositeOperations(GraphicsContextGLES2& c, const std::function<void(float32, float32)>& drawSource) {
    const GraphicsContext::BlendMode modes[4] = {
        GraphicsContext::BLEND_MODE_COPY, GraphicsContext::BLEND_MODE_SOURCE_IN,
        GraphicsContext::BLEND_MODE_DESTINATION_OUT, GraphicsContext::BLEND_MODE_LIGHTER};
    for (int i = 0; i < 4; ++i) {
        const float32 x = static_cast<float32>((i % 2) * 128);
        const float32 y = static_cast<float32>((i / 2) * 128);
        c.save();
        c.beginPath();
        c.rect(x, y, 128, 128);
        c.clip();
        c.setFillColor(Color4<unsigned char>(0, 0, 255, 255));
        c.fillRect(x + 10, y + 10, 70, 70);
        c.setGlobalCompositeOperation(modes[i]);
        drawSource(x, y);
        c.restore();
    }
}

const Scene SCENES[] = {
    {"rectangles-rotated-scaled-alpha", true,
     [](GraphicsContextGLES2& c) {
         c.setFillColor(Color4<unsigned char>(255, 0, 0, 255));
         c.fillRect(10, 10, 60, 40);
         c.translate(128, 128);
         c.rotate(0.5f);
         c.scale(1.5f, 0.75f);
         c.setGlobalAlpha(0.5f);
         c.setFillColor(Color4<unsigned char>(0, 128, 255, 255));
         c.fillRect(-40, -40, 80, 80);
         c.setStrokeColor(Color4<unsigned char>(255, 255, 255, 255));
         c.setLineWidth(4);
         c.strokeRect(-60, -60, 120, 120);
     }},
    {"arcs-curves-round-caps-overlap", false,
     [](GraphicsContextGLES2& c) {
         c.setFillColor(Color4<unsigned char>(255, 160, 0, 255));
         c.beginPath();
         c.arc(70, 70, 50, 0.0f, 2.0f * static_cast<float32>(M_PI), 0);
         c.fill();
         c.setStrokeColor(Color4<unsigned char>(0, 200, 255, 255));
         c.setLineWidth(12);
         c.setLineCap(GraphicsContext::LINE_CAP_ROUND);
         c.beginPath();
         c.moveTo(20, 230);
         c.bezierCurveTo(60, 130, 140, 250, 180, 150);
         c.quadraticCurveTo(220, 100, 240, 200);
         c.stroke();
         // A star that overlaps itself: nonzero fills the middle.
         c.setFillColor(Color4<unsigned char>(200, 0, 200, 255));
         c.beginPath();
         c.moveTo(190, 10);
         c.lineTo(220, 110);
         c.lineTo(140, 45);
         c.lineTo(240, 45);
         c.lineTo(160, 110);
         c.closePath();
         c.fill();
     }},
    {"images-opaque-alpha-atlas-source-rects", true,
     [](GraphicsContextGLES2& c) {
         const SPTextureFrame opaque = sceneQuarters(true);
         const SPTextureFrame alpha = sceneQuarters(false);
         c.setFillColor(Color4<unsigned char>(60, 60, 60, 255));
         c.fillRect(0, 0, 256, 256);
         c.drawImage(opaque, 0, 0, 128, 128, 10, 10, 100, 100, false);
         c.drawImage(alpha, 64, 64, 64, 64, 140, 10, 100, 100, false);
         c.setGlobalAlpha(0.5f);
         c.drawImage(opaque, 0, 0, 64, 64, 10, 140, 100, 100, false);
         c.setGlobalAlpha(1.0f);
         const SPTextureFrame atlasFrame =
             std::make_shared<TextureFrame>(alpha->getTexture(), Rectangle(64, 0, 64, 64));
         c.drawImage(atlasFrame, 0, 0, 64, 64, 140, 140, 100, 100, false);
     }},
    {"text-filled-stroked", true,
     [](GraphicsContextGLES2& c) {
         c.setFont(std::make_shared<Font>("sans-serif", 40.0f, Font::PLAIN));
         c.setFillColor(Color4<unsigned char>(255, 255, 255, 255));
         c.fillText("Fill", 20, 80);
         c.setStrokeColor(Color4<unsigned char>(255, 200, 0, 255));
         c.setLineWidth(2);
         c.strokeText("Stroke", 20, 180);
     }},
    {"gradients-rect-path-text", true,
     [](GraphicsContextGLES2& c) {
         c.setFillGradient(linearGradient());
         c.setFillStyleType(GraphicsContext::STYLE_TYPE_GRADIENT);
         c.fillRect(20, 10, 216, 60);
         c.setFillGradient(radialGradient());
         c.beginPath();
         c.arc(128, 150, 60, 0.0f, 2.0f * static_cast<float32>(M_PI), 0);
         c.fill();
         c.setFillGradient(linearGradient());
         c.setFont(std::make_shared<Font>("sans-serif", 36.0f, Font::PLAIN));
         c.fillText("Gradient", 30, 245);
     }},
    {"patterns-four-modes", false,
     [](GraphicsContextGLES2& c) {
         const SPTextureFrame frame = makeQuarters(32, true);
         const int32 modes[4] = {Pattern::REPEAT, Pattern::REPEAT_X, Pattern::REPEAT_Y, Pattern::NO_REPEAT};
         c.setFillStyleType(GraphicsContext::STYLE_TYPE_PATTERN);
         for (int i = 0; i < 4; ++i) {
             c.setFillPattern(Pattern(frame, modes[i]));
             const float32 x = static_cast<float32>((i % 2) * 128 + 8);
             const float32 y = static_cast<float32>((i / 2) * 128 + 8);
             c.save();
             c.translate(x + 40, y + 40);
             // The rectangle starts left of and above the pattern's origin: nothing may smear there.
             c.fillRect(-40, -40, 112, 112);
             c.restore();
         }
     }},
    {"clips-nested", true,
     [](GraphicsContextGLES2& c) {
         c.beginPath();
         c.arc(128, 128, 100, 0.0f, 2.0f * static_cast<float32>(M_PI), 0);
         c.clip();
         c.setFillColor(Color4<unsigned char>(0, 0, 255, 255));
         c.fillRect(0, 0, 256, 256);
         c.save();
         c.beginPath();
         c.rect(100, 0, 156, 156);
         c.clip();
         c.setFillColor(Color4<unsigned char>(255, 255, 0, 255));
         c.fillRect(0, 0, 256, 256);
         c.restore();
         c.setFillColor(Color4<unsigned char>(255, 0, 0, 255));
         c.fillRect(0, 200, 256, 56);
     }},
    {"composite-copy-source-in-destination-out-lighter", false,
     [](GraphicsContextGLES2& c) {
         drawUnderCompositeOperations(c, [&c](float32 x, float32 y) {
             c.setFillColor(Color4<unsigned char>(255, 0, 0, 200));
             c.beginPath();
             c.arc(x + 80, y + 80, 40, 0.0f, 2.0f * static_cast<float32>(M_PI), 0);
             c.fill();
         });
     }},
    {"clear-rect-in-clip", true,
     [](GraphicsContextGLES2& c) {
         c.setFillColor(Color4<unsigned char>(0, 255, 0, 255));
         c.fillRect(0, 0, 256, 256);
         c.beginPath();
         c.arc(128, 128, 80, 0.0f, 2.0f * static_cast<float32>(M_PI), 0);
         c.clip();
         c.clearRect(60, 60, 200, 100);
     }},
    {"gradients-strokes-text-strokes", true,
     [](GraphicsContextGLES2& c) {
         c.setStrokeStyleType(GraphicsContext::STYLE_TYPE_GRADIENT);
         c.setStrokeGradient(linearGradient());
         c.setLineWidth(10);
         c.strokeRect(25, 15, 206, 50);
         c.setStrokeGradient(radialGradient());
         c.setLineWidth(14);
         c.setLineCap(GraphicsContext::LINE_CAP_ROUND);
         c.beginPath();
         c.moveTo(30, 90);
         c.bezierCurveTo(90, 190, 170, 60, 230, 160);
         c.stroke();
         c.setStrokeGradient(linearGradient());
         c.setLineWidth(2);
         c.setFont(std::make_shared<Font>("sans-serif", 48.0f, Font::PLAIN));
         c.strokeText("Stroke", 30, 240);
     }},
    {"global-alpha-patterns-gradients", false,
     [](GraphicsContextGLES2& c) {
         // Stripes under everything, so that what shows through is plain to see.
         for (int i = 0; i < 8; ++i) {
             c.setFillColor(i % 2 ? Color4<unsigned char>(255, 255, 255, 255) : Color4<unsigned char>(0, 0, 0, 255));
             c.fillRect(static_cast<float32>(i * 32), 0, 32, 256);
         }
         c.setGlobalAlpha(0.5f);
         c.setFillStyleType(GraphicsContext::STYLE_TYPE_PATTERN);
         c.setFillPattern(Pattern(makeQuarters(32, true), Pattern::REPEAT));
         c.fillRect(10, 10, 110, 110);
         c.beginPath();
         c.arc(192, 64, 55, 0.0f, 2.0f * static_cast<float32>(M_PI), 0);
         c.fill();
         c.setFillStyleType(GraphicsContext::STYLE_TYPE_GRADIENT);
         c.setFillGradient(linearGradient());
         c.fillRect(10, 136, 110, 110);
         c.setGlobalAlpha(0.25f);
         c.setFillGradient(radialGradient());
         c.beginPath();
         c.arc(192, 192, 55, 0.0f, 2.0f * static_cast<float32>(M_PI), 0);
         c.fill();
     }},
    {"composite-copy-source-in-destination-out-lighter-images", false,
     [](GraphicsContextGLES2& c) {
         // Images take another way than fills under these operations: a mask of the image's visible texels.
         const SPTextureFrame image = sceneQuarters(false);
         drawUnderCompositeOperations(
             c, [&c, &image](float32 x, float32 y) { c.drawImage(image, 0, 0, 128, 128, x + 40, y + 40, 80, 80, false); });
     }},
    {"stroke-80000-vertices", false,
     [](GraphicsContextGLES2& c) {
         c.setFillColor(Color4<unsigned char>(0, 0, 64, 255));
         c.fillRect(0, 0, 256, 256);
         c.setStrokeColor(Color4<unsigned char>(255, 255, 255, 255));
         c.setLineWidth(1.5f);
         c.setLineJoin(GraphicsContext::LINE_JOIN_BEVEL);
         c.beginPath();
         addSpiral(c);
         c.stroke();
     }},
};

class GraphicsContextGLES2SceneTest : public GraphicsContextGLES2Test,
                                      public ::testing::WithParamInterface<Scene> {};

TEST_P(GraphicsContextGLES2SceneTest, MatchesItsGolden) {
    const Scene& scene = GetParam();
    SPContext context = scene.onScreen ? screen() : target();
    scene.draw(*context);
    context->flush();
    EXPECT_TRUE(testsupport::GoldenImages::matches(std::string("gles2-") + scene.name + ".png", SIDE, SIDE,
                                                   pixels(*context)));
}

INSTANTIATE_TEST_SUITE_P(Scenes, GraphicsContextGLES2SceneTest, ::testing::ValuesIn(SCENES),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (ch == '-') {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

TEST_F(GraphicsContextGLES2Test, ASupersampledTargetDrawnToTheScreenMatchesItsGolden) {
    SPContext canvas = target(2.0f, 128);
    canvas->setFillColor(Color4<unsigned char>(255, 128, 0, 255));
    canvas->beginPath();
    canvas->arc(64, 64, 50, 0.0f, 2.0f * static_cast<float32>(M_PI), 0);
    canvas->fill();
    canvas->flush();
    const SPTextureFrame frame = targetFrame;
    SPContext display = screen();
    display->drawImage(frame, 0, 0, 128, 128, 0, 0, 256, 256, true);
    display->flush();
    EXPECT_TRUE(testsupport::GoldenImages::matches("gles2-supersampled-target-on-screen.png", SIDE, SIDE,
                                                   pixels(*display)));
}

} // namespace
