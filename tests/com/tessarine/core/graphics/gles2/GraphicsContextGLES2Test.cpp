/*
 * Checks an OpenGL ES 2 drawing context at two levels. Plain tests call the calculations behind it
 * (sample counts, version parsing, byte counts, clipped regions) with tables of inputs, while
 * fixture tests draw into a render target or the screen, flush, and compare the pixels read back
 * with exact colours, with a second way of drawing the same picture, or with a golden image.
 * Drawing calls are queued, so a test flushes or reads image data before it judges pixels. Default
 * multisampling and the external renderer's delegate are static members of GraphicsContext, so a
 * test that sets one puts it back for those that follow.
 */
#include "com/tessarine/core/graphics/gles2/GraphicsContextGLES2.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/graphics/ImageDataRegion.h"
#include "com/tessarine/core/graphics/RenderTargetSampling.h"
#include "com/tessarine/core/graphics/GraphicsContextScenes.h"
#include "com/tessarine/core/graphics/gles2/ExtensionManager.h"
#include "com/tessarine/core/graphics/gles2/MultisampleCalls.h"
#include "com/tessarine/core/graphics/gles2/ProgramSources.h"
#include "support/GLCallCounter.h"
#include "support/GoldenImages.h"
#include "support/GraphicsContextFixture.h"
#include "support/LogAssertions.h"

using namespace com::tessarine::core;
using com::tessarine::core::graphics::Gradient;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::ImageDataRegion;
using com::tessarine::core::graphics::PaintedArea;
using com::tessarine::core::graphics::Pattern;
using com::tessarine::core::graphics::RenderTargetSampling;
using com::tessarine::core::graphics::SPImageData;
using com::tessarine::core::graphics::gles2::ExtensionManager;
using com::tessarine::core::graphics::gles2::GraphicsContextGLES2;
using com::tessarine::core::graphics::gles2::MultisampleCalls;
using com::tessarine::core::graphics::gles2::ProgramSources;

namespace {

using testsupport::addSpiral;
using testsupport::makeQuarters;

// Loops over whole pictures compute row offsets with this side, so it has to agree with the size
// that target() and screen() give when no size is passed.
const uint32 SIDE = 256;

typedef std::shared_ptr<GraphicsContextGLES2> SPContext;

// The tests rely on target() leaving the frame of its new context in targetFrame. The next
// target() replaces it, so a test that needs a frame for longer copies the shared pointer first.
class GraphicsContextGLES2Test : public testsupport::GraphicsContextFixture<GraphicsContextGLES2> {
public:
    GraphicsContextGLES2Test() : GraphicsContextFixture(true) {}
};

// Holds one pixel or a whole picture, four bytes per pixel. Colours read back are premultiplied by
// alpha: red at half alpha is {127, 0, 0, 127}, not {255, 0, 0, 127}.
typedef std::vector<uint8> RGBA;

TEST(RenderTargetSamplingTest, SampleCountsAreEvenAndWithinTheLimit) {
    struct Case {
        // A negative request takes the default, while an explicit 0 stays 0 even if the default is
        // 4. The result is then capped and made even: 6 of at most 4 gives 4, 3 gives 2, and a
        // default of 5 under a limit of 8 gives 4. A request of 1 is the exception that stays odd.
        int32 requested, defaultSamples, maxSamples, expected;
    } cases[] = {{3, 0, 4, 2}, {6, 0, 4, 4}, {2, 0, 0, 0}, {8, 0, 0, 0}, {1, 0, 4, 1}, {0, 4, 4, 0}, {-1, 4, 8, 4},
                 {-1, 5, 8, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, RenderTargetSampling::samples(c.requested, c.defaultSamples, c.maxSamples))
            << c.requested << " of " << c.maxSamples;
    }
}

TEST(MultisampleCallsTest, TheContextsVersionTellsHowItMultisamples) {
    typedef MultisampleCalls::Kind Kind;
    const char* const apple = "GL_OES_depth24 GL_APPLE_framebuffer_multisample GL_OES_rgb8_rgba8";
    // The major version is read as a whole number followed by a minor one: "OpenGL ES 10.1" gives
    // 10, not 1, and "OpenGL ES 3" without a minor gives 0. Version 3 or later wins over the
    // extension list, which decides only for version 2, and a null version counts as no OpenGL ES
    // at all.
    struct Case {
        const char* version;
        const char* extensions;
        int32 major;
        Kind kind;
    } cases[] = {{"OpenGL ES 3.2 Mesa 22.3.6", "", 3, Kind::OPENGL_ES_3},
                 {"OpenGL ES 3.0", apple, 3, Kind::OPENGL_ES_3},
                 {"OpenGL ES 2.0 Mesa", apple, 2, Kind::APPLE_EXTENSION},
                 {"OpenGL ES 2.0", "GL_EXT_discard_framebuffer", 2, Kind::NONE},
                 {"OpenGL ES-CM 1.1 Mesa 22.3.6", "", 1, Kind::NONE},
                 {"OpenGL ES 10.1", nullptr, 10, Kind::OPENGL_ES_3},
                 {"OpenGL ES 3", nullptr, 0, Kind::NONE},
                 {"4.6 (Core Profile) Mesa", nullptr, 0, Kind::NONE},
                 {nullptr, nullptr, 0, Kind::NONE}};
    for (const Case& c : cases) {
        const std::string version = c.version != nullptr ? c.version : "(none)";
        EXPECT_EQ(c.major, MultisampleCalls::openGLESMajorVersion(c.version)) << version;
        EXPECT_TRUE(c.kind == MultisampleCalls::kindFor(c.version, c.extensions)) << version;
    }
}

TEST(RenderTargetSamplingTest, SupersamplingIsLimitedAndNeverNaN) {
    // The arguments are the requested factor, the default and the limit. Zero, negative and NaN
    // requests take the default, and 10 is cut to 8. NaN needs its own case because every ordered
    // comparison with it is false, so a plain clamp may let it through.
    const float32 nan = std::numeric_limits<float32>::quiet_NaN();
    EXPECT_EQ(8.0f, RenderTargetSampling::superSampling(10.0f, 1.0f, 8.0f));
    EXPECT_EQ(1.0f, RenderTargetSampling::superSampling(0.0f, 1.0f, 8.0f));
    EXPECT_EQ(2.0f, RenderTargetSampling::superSampling(-1.0f, 2.0f, 8.0f));
    EXPECT_EQ(1.0f, RenderTargetSampling::superSampling(nan, 1.0f, 8.0f));
    EXPECT_EQ(1.5f, RenderTargetSampling::superSampling(1.5f, 1.0f, 8.0f));
}

TEST(ImageDataRegionTest, OnlyThePartInsideTheTargetIsTouched) {
    uint32 bytes = 0;
    // The count is width × height × 4, so 100 × 50 gives 20000. The product has to be checked in
    // more than 32 bits: 40000 × 40000 × 4 would wrap to a small number that looks like a valid
    // size.
    EXPECT_FALSE(ImageDataRegion::byteCount(40000, 40000, bytes)) << "6.4e9 bytes do not fit 32 bits";
    EXPECT_FALSE(ImageDataRegion::byteCount(0xFFFFFFFFu, 2, bytes)) << "a negative script value";
    ASSERT_TRUE(ImageDataRegion::byteCount(100, 50, bytes));
    EXPECT_EQ(20000u, bytes);

    // Columns 200 to 299 are asked for and the target ends at 256, which leaves 56 of them. The 20
    // rows from 100 lie wholly inside.
    const ImageDataRegion half(200, 100, 100, 20, 256, 256);
    EXPECT_EQ(56u, half.insideWidth);
    EXPECT_EQ(20u, half.insideHeight);
    // 0xFFFFFFF0 is -16 seen as unsigned. Adding the width of 100 in 32 bits would wrap to 84,
    // which looks like a right edge inside the target, so the start has to be compared with the
    // target's side before anything is added to it.
    EXPECT_TRUE(ImageDataRegion(0xFFFFFFF0u, 0, 100, 20, 256, 256).isEmpty()) << "no wrap back into the target";
    EXPECT_TRUE(ImageDataRegion(300, 0, 10, 10, 256, 256).isEmpty());
}

TEST_F(GraphicsContextGLES2Test, TheFactoryMakesTheOpenGLES2Context) {
    EXPECT_NE(nullptr, newContext());
}

TEST_F(GraphicsContextGLES2Test, SupersamplingOfTheOptionsIsLimited) {
    SPContext context = target(10.0f, 16);
    EXPECT_EQ(8.0f, context->getSuperSampling());
    // The frame carries the same limited scale as the context, since whoever draws the frame needs
    // it to map logical sizes to texture pixels. This has to be checked before the next target()
    // replaces targetFrame.
    EXPECT_EQ(8.0f, targetFrame->getScale());
    ASSERT_TRUE(context->getBaseTransform());
    EXPECT_EQ(8.0f, context->getBaseTransform()->m[0]);

    SPContext plain = target(0.0f, 16);
    EXPECT_EQ(1.0f, plain->getSuperSampling());
    EXPECT_FALSE(plain->getBaseTransform()) << "no base transform without supersampling";

    SPContext nan = target(std::numeric_limits<float32>::quiet_NaN(), 16);
    EXPECT_EQ(1.0f, nan->getSuperSampling());
    // The size has to stay 16: a NaN that slipped into the scale would spoil the sizes multiplied
    // by it.
    EXPECT_EQ(16u, nan->getWidth());
}

TEST_F(GraphicsContextGLES2Test, AnImageAtHalfAlphaIsBlendedNeverOpaque) {
    SPContext context = target();
    SPTextureFrame white = makeQuarters(64, true);
    context->setGlobalAlpha(0.5f);
    // The top-left quarter of the picture is red.
    context->drawImage(white, 0, 0, 32, 32, 0, 0, 32, 32, false);
    context->flush();
    // Half of 255 is 127.5, which arrives as 127. Red has the same value as alpha because the
    // colour is premultiplied and nothing was painted beneath it.
    EXPECT_EQ(RGBA({127, 0, 0, 127}), pixelAt(*context, 10, 10));
}

TEST_F(GraphicsContextGLES2Test, CopyEmptiesTheClipRegionOutsideTheShape) {
    SPContext context = target();
    // The blue fill comes before the clip so that it covers both sides of the clip's edge at x =
    // 128. Copy replaces the destination even where the shape has no pixels, but only within the
    // clip. The three pixels read below tell those areas apart: (15, 15) is in the shape, (100,
    // 100) only in the clip, and (200, 100) in neither.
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

// A rectangle filled with a gradient is drawn without a mask: it must give the pixels of the same rectangle filled
// as a path, which is masked, turned, clipped or not.
TEST_F(GraphicsContextGLES2Test, ARectangleFilledWithAGradientIsTheSameRectangleFilledAsAPath) {
    // The gradient runs down 200 units and the rectangle spans y = 10 to 190, so its rows show
    // both colours in changing shares. Alpha falls from 1 to 0.5, which also exposes a difference
    // in premultiplying between the two ways.
    Gradient gradient(Point2D(0, 0), Point2D(0, 200));
    gradient.addColorStop(0.0f, Color4<float>(1.0f, 0.0f, 0.0f, 1.0f));
    gradient.addColorStop(1.0f, Color4<float>(0.0f, 0.0f, 1.0f, 0.5f));
    struct Case {
        const char* name;
        float32 angle;
        bool clipped;
    };
    const Case cases[] = {{"plain", 0.0f, false}, {"turned", 0.4f, false}, {"clipped", 0.0f, true},
                          {"turned and clipped", 0.4f, true}};
    for (const Case& c : cases) {
        SPImageData pictures[2];
        // Pass 0 uses fillRect and pass 1 a filled path, each on a new target with the same clip
        // and transform. The clip is set before the translation, so it stays upright at x < 120
        // even in the turned cases.
        for (int asPath = 0; asPath < 2; ++asPath) {
            SPContext context = target();
            if (c.clipped) {
                context->beginPath();
                context->rect(0, 0, 120, SIDE);
                context->clip();
            }
            context->translate(60, 20);
            context->rotate(c.angle);
            context->setFillGradient(gradient);
            context->setFillStyleType(GraphicsContext::STYLE_TYPE_GRADIENT);
            if (asPath != 0) {
                context->beginPath();
                context->rect(10, 10, 150, 180);
                context->fill();
            } else {
                context->fillRect(10, 10, 150, 180);
            }
            context->flush();
            // The image data is kept in the array because the context that drew it is released at
            // the end of this pass, and both pictures are needed afterwards.
            pictures[asPath] = context->getImageData(0, 0, SIDE, SIDE, false, nullptr);
        }
        const uint8* fast = pictures[0]->pixels;
        const uint8* masked = pictures[1]->pixels;
        uint32 differing = 0, painted = 0;
        for (uint32 i = 0; i < SIDE * SIDE; ++i) {
            painted += masked[4 * i + 3] != 0 ? 1 : 0;
            for (int k = 0; k < 4; ++k) {
                // Counts channels, not pixels: a pixel that differs in all four adds 4. Up to 2
                // steps per channel pass as rounding. The bytes are promoted to int before the
                // subtraction, so a negative difference is not wrapped.
                differing += std::abs(fast[4 * i + k] - masked[4 * i + k]) > 2 ? 1 : 0;
            }
        }
        // Two empty pictures would match as well, so enough must have been painted. In the
        // clipped, unturned case the rectangle starts at x = 60 + 10 = 70 and is cut at 120, which
        // leaves 50 × 180 = 9000 pixels.
        EXPECT_GT(painted, 5000u) << c.name;
        // Edge pixels of a turned rectangle may be rasterised a hair apart by the two ways.
        EXPECT_LE(differing, c.angle == 0.0f ? 0u : 400u) << c.name;
        if (c.clipped) {
            EXPECT_EQ(RGBA({0, 0, 0, 0}), RGBA(fast + 4 * (100 * SIDE + 200), fast + 4 * (100 * SIDE + 200) + 4))
                << c.name << ": outside the clip";
        }
    }
}

// A gradient without stops is transparent black: over the picture it changes nothing, while an operation that
// clears (copy) still empties what the shape covers.
TEST_F(GraphicsContextGLES2Test, AGradientWithoutStopsPaintsNothingUnlessTheOperationClears) {
    const Gradient empty(Point2D(0, 0), Point2D(0, 100));
    for (const bool copy : {false, true}) {
        SPContext context = target();
        context->setFillColor(Color4<unsigned char>(0, 255, 0, 255));
        context->fillRect(0, 0, SIDE, SIDE);
        context->setFillGradient(empty);
        context->setFillStyleType(GraphicsContext::STYLE_TYPE_GRADIENT);
        if (copy) {
            context->setGlobalCompositeOperation(GraphicsContext::BLEND_MODE_COPY);
        }
        context->fillRect(10, 10, 50, 50);
        context->beginPath();
        // The end angle of 6.3 is slightly more than a full turn (about 6.283), so the circle
        // closes. The rectangle and the circle take the two ways of filling, as a rectangle and as
        // a path, and the missing stops have to be handled in both.
        context->arc(150, 150, 40, 0, 6.3f, 0);
        context->fill();
        context->flush();
        const RGBA kept = {0, 255, 0, 255}, cleared = {0, 0, 0, 0};
        EXPECT_EQ(copy ? cleared : kept, pixelAt(*context, 30, 30)) << copy;
        EXPECT_EQ(copy ? cleared : kept, pixelAt(*context, 150, 150)) << copy;
    }
}

TEST_F(GraphicsContextGLES2Test, TwoClipsIntersect) {
    // The clips are a left strip and a strip of the first 100 rows, so only their common 100 × 100
    // corner may be painted. A second clip that replaced the first would paint (150, 50), and one
    // that was ignored would paint (50, 150).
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
    // The red rectangle has not been flushed yet. If it stayed in the queue, the flush below would
    // draw it over the cleared blue.
    context->clear(Color4<float>(0.0f, 0.0f, 1.0f, 1.0f));
    context->flush();
    EXPECT_EQ(RGBA({0, 0, 255, 255}), pixelAt(*context, 20, 20));
}

TEST_F(GraphicsContextGLES2Test, ScaledImageDataOfASupersampledTargetIsReadAtItsResolution) {
    SPContext context = target(2.0f, 64);
    context->setFillColor(Color4<unsigned char>(255, 0, 0, 255));
    context->fillRect(10, 10, 10, 10);
    // There is no flush before this call: reading has to carry out the queued rectangle itself.
    // With the scaled flag set, 20 × 20 logical units come back as 40 × 40 pixels of the target.
    SPImageData data = context->getImageData(5, 5, 20, 20, true, nullptr);
    EXPECT_EQ(40u, data->width);
    EXPECT_EQ(40u, data->height);
    EXPECT_TRUE(data->scaled);
    // (10, 10) × 2 = (20, 20) of the target is (10, 10) of the rectangle read from (10, 10).
    const uint8* inside = data->pixels + (12 * 40 + 12) * 4;
    EXPECT_EQ(255, inside[0]);
    // Byte 3 is the alpha of the first pixel read, logical (5, 5). The rectangle starts at (10,
    // 10), so this pixel is transparent.
    EXPECT_EQ(0, data->pixels[0 + 3]);
}

TEST_F(GraphicsContextGLES2Test, ImageDataTooLargeForMemoryIsEmpty) {
    SPContext context = target(1.0f, 16);
    ::testing::internal::CaptureStdout();
    // Width and height are checked before memory is taken. A refused size still returns an object,
    // with zero width and null pixels, so callers can test the data without a null check on the
    // pointer itself.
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
        // The read starts at x = 246 and is 20 wide: its first 10 columns lie inside the target
        // and its last 10 beyond x = 255. The result keeps the requested width, with the columns
        // outside filled by zeros.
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
        // The bars mirror each other: turning 50 rows upside down sends rows 10 to 14 to rows 39
        // to 35, exactly where the other bar is. A flipped copy therefore has the right shapes but
        // swapped colours, which is why the bars differ in colour.
        context->setFillColor(Color4<unsigned char>(255, 0, 0, 255));
        context->fillRect(10, 10, 30, 5);
        context->setFillColor(Color4<unsigned char>(0, 255, 0, 255));
        context->fillRect(10, 35, 30, 5);
        const std::vector<uint8> before = pixels(*context, 0, 0, 50, 50);
        EXPECT_EQ(255, before[(12 * 50 + 20) * 4]) << "red on top, as drawn";

        SPImageData copy = context->getImageData(0, 0, 50, 50, false, nullptr);
        // Emptying the picture first makes sure that what is read back at (100, 100) came from
        // putImageData.
        context->clear(Color4<float>(0.0f, 0.0f, 0.0f, 0.0f));
        context->putImageData(100, 100, copy);
        EXPECT_EQ(before, pixels(*context, 100, 100, 50, 50)) << (onScreen ? "screen" : "render target");
        // Half outside: only the inside part is written.
        context->putImageData(SIDE - 20, SIDE - 20, copy);
        EXPECT_EQ(RGBA(before.begin() + (12 * 50 + 12) * 4, before.begin() + (12 * 50 + 13) * 4),
                  pixelAt(*context, SIDE - 8, SIDE - 8));
    }
}

TEST_F(GraphicsContextGLES2Test, DroppingTheLastContextDeletesEveryProgram) {
    SPContext context = target(1.0f, 16);
    std::vector<GLuint> programs;
    // The programs are found by asking GL about each name up to 399, since the context does not
    // hand them out. The count equals PROGRAM_COUNT only while no other program is alive, so a
    // leftover from an earlier test fails here too. The names must be gathered before the reset,
    // as deleted ones can no longer be told apart.
    for (GLuint name = 1; name < 400; ++name) {
        if (glIsProgram(name)) {
            programs.push_back(name);
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(ProgramSources::PROGRAM_COUNT), programs.size());
    // This pointer is the context's owner here, so the reset destroys the context and must take
    // its programs with it.
    context.reset();
    for (GLuint name : programs) {
        EXPECT_FALSE(glIsProgram(name)) << name;
    }
}

// What an external GL user (WebGL) may leave behind; buffer is one of its buffers.
void disturbGLState(GLuint buffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // While a buffer is bound, GL reads vertex and index pointers as offsets into that buffer
    // instead of addresses in client memory. A renderer that draws from its own arrays has to
    // unbind both before its next draw.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    // This blend function keeps the destination and drops the source, so enabling blending again
    // is not enough: drawings would leave no trace until the function is set too.
    glBlendFunc(GL_ZERO, GL_ONE);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
}

// An external renderer's delegate that puts back part of the state (the rest is the renderer's to redo).
class RestoringDelegate : public GraphicsContext::ExternalRendererDelegate {
public:
    void restoreGLState() override {
        ++calls;
        // The program, the texture binding, the framebuffer and the blend function are left out
        // here, so the renderer must set them itself even when a delegate is present.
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
        // The static pointer refers to a local object, so it has to be null again before this
        // iteration ends.
        GraphicsContext::externalRendererDelegate = withDelegate ? &delegate : nullptr;
        // The context cannot see GL calls made elsewhere. This call tells it that its cached state
        // no longer holds, and the repair waits until its next draw.
        GraphicsContext::notifyExternalGLStateChanged();
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_STATIC_DRAW);
        disturbGLState(buffer);
        if (withDelegate) {
            // This call stands for the external user putting its part back. The count then returns
            // to 0, so the 1 expected later can only be the context's own call before it draws.
            delegate.restoreGLState();
            delegate.calls = 0;
        }

        // The counters start after the disturbance, so they hold only calls made for the two
        // drawings below.
        testsupport::resetGLCallCounts();
        context->setFillColor(Color4<unsigned char>(0, 0, 255, 255));
        context->fillRect(0, 0, 128, 128);
        context->setGlobalAlpha(0.5f);
        context->drawImage(red, 0, 0, 64, 64, 0, 0, 64, 64, false);
        context->flush();
        GraphicsContext::externalRendererDelegate = nullptr;

        EXPECT_EQ(withDelegate ? 1 : 0, delegate.calls);
        // The same texture was drawn before the disturbance, so a stale cache would give 0
        // bindings here. Exactly 1 also shows that the texture is not bound again without need,
        // and the two draw calls are the blue fill and the image.
        EXPECT_EQ(1u, testsupport::glCallCounts().bindTexture) << "with a delegate: " << withDelegate;
        EXPECT_GE(testsupport::glCallCounts().useProgram, 1u) << "with a delegate: " << withDelegate;
        EXPECT_EQ(2u, testsupport::glCallCounts().drawElements) << "with a delegate: " << withDelegate;
        // Half red over blue: the program, texture, blending, framebuffer and client-memory arrays are all back.
        const RGBA pixel = pixelAt(*context, 32, 32);
        // Red at half alpha adds about 127 and leaves half of the blue, about 128. The pixel at x
        // = 100 lies beyond the 64-pixel image but inside the 128-pixel fill, so it stays plain
        // blue.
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
    // GL counts rows from the bottom. The pixel comes from whichever framebuffer is bound, so the
    // context's flush must have left its own bound.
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
    // The fill starts at the lower left corner here, so it covers rows and columns 0 to 63 as GL
    // counts them. With the old projection it would end at 64 / 256 × 128 = 32 and miss (60, 60);
    // with the old viewport it would end at 64 / 128 × 256 = 128 and cover (68, 68).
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
    // The picture is 256 pixels wide, so a projection of 128 units doubles everything. The first
    // fill of 64 ends at pixel 128, between 120 and 136. The second spans 64 to 96 in a projection
    // starting at 64, so it ends at (96 - 64) × 2 = 64, between 60 and 68. The empty rectangle
    // gives one pixel per unit, and its fill ends at 64 too.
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
    // A 16-bit index reaches 65536 vertices, numbered 0 to 65535. A stroke with more has to be
    // split into chunks that are drawn one by one, so the spiral must stay larger than that to
    // exercise the split.
    EXPECT_GT(stroke->getVertexCount(), 65536u);
    EXPECT_GT(stroke->getChunkCount(), 1u);
}

TEST_F(GraphicsContextGLES2Test, ASupersampledTargetDrawnToTheScreenMatchesItsGolden) {
    SPContext canvas = target(2.0f, 128);
    canvas->setFillColor(Color4<unsigned char>(255, 128, 0, 255));
    canvas->beginPath();
    canvas->arc(64, 64, 50, 0.0f, 2.0f * static_cast<float32>(M_PI), 0);
    canvas->fill();
    canvas->flush();
    // The frame is copied from the fixture to keep the texture at hand once the screen context is
    // made. At supersampling 2 the 128 logical units are 256 pixels, which land one to one on the
    // 256 × 256 screen area.
    const SPTextureFrame frame = targetFrame;
    SPContext display = screen();
    display->drawImage(frame, 0, 0, 128, 128, 0, 0, 256, 256, true);
    display->flush();
    EXPECT_TRUE(testsupport::GoldenImages::matches("gles2-supersampled-target-on-screen.png", SIDE, SIDE,
                                                   pixels(*display)));
}

// Mesa's OpenGL ES 3 contexts give 4 samples; elsewhere the multisampled cases cannot run.
bool canMultisample(int32 samples) {
    // A case asking for 0 samples passes even where the limit is 0, so single-sampled drawing is
    // still tested there. Larger requests are left out when the limit does not reach them.
    return ExtensionManager::getInstance().getMaxSamples() >= samples;
}

uint32 blendedPixels(const RGBA& pixels) {
    uint32 count = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Looking at red alone is enough for a picture in black and white, where the three colour
        // channels are equal: a value strictly between 0 and 255 means a mix of both.
        count += pixels[i] > 0 && pixels[i] < 255 ? 1 : 0;
    }
    return count;
}

TEST_F(GraphicsContextGLES2Test, MultisampledTargetsSmoothEdgesSingleSampledOnesDoNot) {
    const uint32 side = 64;
    struct Case {
        int32 requested, defaultSamples, samples;
        const char* golden;
    } cases[] = {{-1, 4, 4, "gles2-diagonal-multisampled.png"}, // the default reaches targets that ask for none
                 {4, 0, 4, nullptr},
                 {2, 0, 2, nullptr},
                 {-1, 0, 0, "gles2-diagonal-single-sampled.png"},
                 {1, 4, 1, nullptr}};
    for (const Case& c : cases) {
        if (!canMultisample(c.samples)) {
            continue;
        }
        // The default is read when a target is made, so it must be set before target(). It returns
        // to 0 right after, or later contexts that ask for no particular count would become
        // multisampled too.
        GraphicsContext::setDefaultMultiSampling(c.defaultSamples);
        SPContext context = target(1.0f, side, c.requested);
        GraphicsContext::setDefaultMultiSampling(0);
        EXPECT_EQ(c.samples, context->getMultiSampling()) << c.requested;
        context->setFillColor(Color4<unsigned char>(0, 0, 0, 255));
        context->fillRect(0, 0, side, side);
        context->setFillColor(Color4<unsigned char>(255, 255, 255, 255));
        context->beginPath();
        // The slanted edge falls 41 rows over 64 columns. The two numbers have no common divisor,
        // so the edge meets no pixel corner between its ends and cuts pixels at many different
        // positions. At least 32 blended pixels are then expected with 2 or more samples.
        context->moveTo(0, 0);
        context->lineTo(side, 0);
        context->lineTo(0, 41);
        context->closePath();
        context->fill();
        context->flush();
        const RGBA picture = pixels(*context, 0, 0, side, side);
        if (c.samples >= 2) {
            EXPECT_GE(blendedPixels(picture), side / 2) << c.samples << " samples blend the pixels along the edge";
        } else {
            EXPECT_EQ(0u, blendedPixels(picture)) << "a single sample is one colour or the other";
        }
        if (c.golden != nullptr) {
            EXPECT_TRUE(testsupport::GoldenImages::matches(c.golden, side, side, picture));
        }
    }
}

TEST_F(GraphicsContextGLES2Test, AMultisampledTargetKeepsItsPictureClipAndWrittenPixelsWhileOthersDraw) {
    if (!canMultisample(4)) {
        GTEST_SKIP() << "the GL context cannot multisample";
    }
    const RGBA red = {255, 0, 0, 255}, blue = {0, 0, 255, 255}, black = {0, 0, 0, 255};
    SPContext canvas = target(1.0f, 128, 4);
    const SPTextureFrame frame = targetFrame;
    canvas->setFillColor(Color4<unsigned char>(255, 0, 0, 255));
    canvas->fillRect(0, 0, 64, 128);
    canvas->beginPath();
    canvas->rect(64, 0, 32, 128);
    canvas->clip();
    SPContext display = screen();
    // In round 0 nothing lies at x = 80 of the canvas, so the screen's black shows through. The
    // blue fill that follows reaches only x = 96 because of the clip, and round 1 must show it
    // next to the red from before the loop. That takes both the samples and the clip surviving the
    // screen's drawing in between.
    for (int round = 0; round < 2; ++round) {
        // Each time the screen draws, the canvas's samples are resolved into its texture.
        display->drawImage(frame, 0, 0, 128, 128, 0, 0, 128, 128, false);
        display->flush();
        EXPECT_EQ(red, pixelAt(*display, 10, 10)) << round;
        EXPECT_EQ(round == 0 ? black : blue, pixelAt(*display, 80, 10)) << round;
        canvas->setFillColor(Color4<unsigned char>(0, 0, 255, 255));
        canvas->fillRect(64, 0, 64, 128);
    }
    EXPECT_EQ(red, pixelAt(*canvas, 10, 10));
    EXPECT_EQ(blue, pixelAt(*canvas, 80, 10));
    EXPECT_EQ(RGBA({0, 0, 0, 0}), pixelAt(*canvas, 110, 10)) << "outside the clip";

    // Written pixels stay when more is drawn and resolved: the samples got them too.
    SPImageData green = canvas->getImageData(0, 0, 10, 10, false, nullptr);
    for (uint32 i = 0; i < 100; ++i) {
        const uint8 pixel[4] = {0, 255, 0, 255};
        std::memcpy(green->pixels + i * 4, pixel, 4);
    }
    // The block at x = 110 lies outside the clip, which ends at 96, and is still written:
    // putImageData ignores the clip. The fill after it cannot cover the block but causes a new
    // resolve. Had the pixels gone into the texture alone, the old samples would overwrite them at
    // that point.
    canvas->putImageData(110, 100, green);
    canvas->fillRect(64, 0, 64, 128);
    EXPECT_EQ(RGBA({0, 255, 0, 255}), pixelAt(*canvas, 115, 105));
    EXPECT_EQ(RGBA({0, 0, 0, 0}), pixelAt(*canvas, 115, 95));
}

// A target's texture has sides of powers of two, and a canvas of another side draws into its corner: written pixels
// land where they were put and stay there when the next drawing resolves the samples into the texture again.
TEST_F(GraphicsContextGLES2Test, WrittenPixelsStayWhereTheyWerePutThroughTheNextDrawing) {
    const RGBA green = {0, 255, 0, 255}, blue = {0, 0, 255, 255}, none = {0, 0, 0, 0};
    // A side of 256 fills its texture, while 200 and 129 leave part of a 256-pixel one unused.
    // Counting rows from the texture's edge instead of the canvas's would move the pixels by 56
    // rows at 200 and by 127 at 129, and at 256 the mistake would stay hidden.
    for (const uint32 side : {256u, 200u, 129u}) {
        for (const int32 samples : {0, 4}) {
            if (!canMultisample(samples)) {
                continue;
            }
            SCOPED_TRACE(std::to_string(side) + " x " + std::to_string(side) + ", " + std::to_string(samples) +
                         " samples");
            SPContext canvas = target(1.0f, side, samples);
            SPImageData patch = canvas->getImageData(0, 0, 10, 10, false, nullptr);
            for (uint32 i = 0; i < 100; ++i) {
                std::memcpy(patch->pixels + i * 4, green.data(), 4);
            }
            canvas->putImageData(100, 10, patch);
            EXPECT_EQ(green, pixelAt(*canvas, 100, 10)) << "as put";
            canvas->setFillColor(Color4<unsigned char>(0, 0, 255, 255));
            // The fill keeps away from the patch, which covers columns 100 to 109 and rows 10 to
            // 19. Its purpose is to make the samples resolve into the texture once more.
            canvas->fillRect(10, 50, 20, 20);
            canvas->flush();
            EXPECT_EQ(blue, pixelAt(*canvas, 15, 55));
            EXPECT_EQ(green, pixelAt(*canvas, 100, 10));
            EXPECT_EQ(green, pixelAt(*canvas, 109, 19));
            // Columns 99 and 110 are the direct neighbours of the patch, so a shift by a single
            // pixel to either side shows up here.
            for (const uint32 x : {99u, 110u, 80u}) {
                EXPECT_EQ(none, pixelAt(*canvas, x, 12)) << x;
            }
        }
    }
}

// Drawing a canvas leaves out what lies beyond what the canvas painted since it was last cleared whole. Each source
// is drawn the way a game draws its layers (scaled, turned, flipped, past its edges, in each kind of operation) over
// a destination half painted, once cropped and once whole (its painted rect forgotten): the pictures must match.
TEST_F(GraphicsContextGLES2Test, ACanvasDrawnOnlyWhereItPaintedGivesTheWholeQuadsPicture) {
    const uint32 side = 128;
    struct Source {
        const char* name;
        std::function<void(GraphicsContextGLES2&)> paint;
        float32 supersampling;
    };
    // This canvas and its frame are made before the loop, and the frame is copied at once because
    // the targets made later replace targetFrame. Its whole clear lets the canvas know its painted
    // area, so a known area also serves as the source for another canvas.
    const SPContext inner = target(1.0f, side);
    const SPTextureFrame innerFrame = targetFrame;
    inner->clearRect(0, 0, side, side);
    inner->setFillColor(Color4<unsigned char>(0, 0, 255, 255));
    inner->fillRect(50, 50, 10, 10);
    const Source sources[] = {
        {"nothing", [](GraphicsContextGLES2&) {}, 1.0f},
        {"a small rectangle",
         [](GraphicsContextGLES2& c) {
             // The edges lie between pixels, so border pixels may be covered in part. The crop has
             // to be rounded outwards, or the faint border would be missing from the cropped
             // picture.
             c.setFillColor(Color4<unsigned char>(255, 0, 0, 200));
             c.fillRect(20.5f, 30.25f, 10, 8);
         },
         1.0f},
        {"a small rectangle, supersampled",
         [](GraphicsContextGLES2& c) {
             c.setFillColor(Color4<unsigned char>(255, 0, 0, 200));
             c.fillRect(20.5f, 30.25f, 10, 8);
         },
         2.0f},
        {"rectangles at two corners",
         [](GraphicsContextGLES2& c) {
             // A single rectangle around both corners would be the whole canvas, although only 72
             // of its 16384 pixels are painted.
             c.setFillColor(Color4<unsigned char>(255, 255, 0, 255));
             c.fillRect(0, 0, 6, 6);
             c.fillRect(side - 6, side - 6, 6, 6);
         },
         1.0f},
        {"islands and an L, in pieces",
         [](GraphicsContextGLES2& c) {
             // The colour is translucent and the arms of the L overlap. If the canvas is drawn in
             // pieces, the pieces must not overlap: a pixel drawn twice would be blended twice and
             // differ from the whole quad's.
             c.setFillColor(Color4<unsigned char>(200, 100, 0, 160));
             c.fillRect(10.5f, 10, 40, 8);
             c.fillRect(10.5f, 10, 8, 60.25f);
             c.fillRect(70, 40, 20, 20);
             c.fillRect(100.75f, 90, 12, 30);
             c.fillRect(33, 100, 1, 1);
             c.fillRect(32, 64, 32, 16);
         },
         1.0f},
        {"a turned path",
         [](GraphicsContextGLES2& c) {
             c.translate(64, 64);
             c.rotate(0.6f);
             c.setFillColor(Color4<unsigned char>(0, 255, 0, 255));
             c.beginPath();
             c.arc(10, 0, 12, 0, 6.3f, 0);
             c.fill();
         },
         1.0f},
        {"another canvas",
         [&](GraphicsContextGLES2& c) { c.drawImage(innerFrame, 0, 0, side, side, 10, 70, 40, 40, true); }, 1.0f},
        {"a stroke",
         [](GraphicsContextGLES2& c) {
             // The stroke reaches 4.5 units to either side of its line, so bounds taken from the
             // two end points alone would cut it.
             c.setStrokeColor(Color4<unsigned char>(255, 0, 255, 255));
             c.setLineWidth(9);
             c.beginPath();
             c.moveTo(100, 10);
             c.lineTo(110, 40);
             c.stroke();
         },
         1.0f}};
    struct Draw {
        // The source rectangle comes first, then the destination. A negative width mirrors the
        // picture, and "past its edges" reads from -20 to 150 on a canvas of 128. Copy and
        // destination-in are the hard cases: there a transparent source pixel changes the
        // destination, so the part left out by the crop must still be emptied.
        const char* name;
        GraphicsContext::BlendMode mode;
        float32 sx, sy, sw, sh, dx, dy, dw, dh;
        float32 angle;
    };
    const Draw draws[] = {
        {"scaled", GraphicsContext::BLEND_MODE_SOURCE_OVER, 0, 0, side, side, 3, 5, 250, 240, 0},
        {"magnified", GraphicsContext::BLEND_MODE_SOURCE_OVER, 0, 0, side, side, -7.3f, -11.6f, 420, 390, 0},
        {"turned", GraphicsContext::BLEND_MODE_SOURCE_OVER, 0, 0, side, side, 40, 0, 180, 180, 0.4f},
        {"flipped", GraphicsContext::BLEND_MODE_SOURCE_OVER, 0, 0, side, side, 250, 0, -240, 250, 0},
        {"past its edges", GraphicsContext::BLEND_MODE_SOURCE_OVER, -20, -10, 170, 150, 0, 0, 256, 256, 0},
        {"a part, shrunk", GraphicsContext::BLEND_MODE_SOURCE_OVER, 15, 25, 60, 40, 30, 30, 25, 17, 0},
        {"lighter", GraphicsContext::BLEND_MODE_LIGHTER, 0, 0, side, side, 3, 5, 250, 240, 0},
        {"copy", GraphicsContext::BLEND_MODE_COPY, 0, 0, side, side, 3, 5, 250, 240, 0},
        {"destination-in", GraphicsContext::BLEND_MODE_DESTINATION_IN, 0, 0, side, side, 3, 5, 250, 240, 0},
        {"destination-over", GraphicsContext::BLEND_MODE_DESTINATION_OVER, 0, 0, side, side, 3, 5, 250, 240, 0}};
    for (const Source& source : sources) {
        const SPContext canvas = target(source.supersampling, side);
        const SPTextureFrame frame = targetFrame;
        // A clear of the whole canvas is what makes the painted area known. Without it both passes
        // below would draw the whole quad and the comparison would prove nothing.
        canvas->clearRect(0, 0, side, side);
        source.paint(*canvas);
        canvas->flush();
        const PaintedArea* area = frame->getTexture()->getPaintedArea();
        const bool known = area != nullptr;
        // The area is copied by value, because forgetting it on the texture would otherwise lose
        // the only record needed to put it back for the next kind of drawing.
        const PaintedArea painted = known ? *area : PaintedArea();
        for (const Draw& draw : draws) {
            std::vector<uint8> pictures[2];
            for (int whole = 0; whole < 2; ++whole) {
                if (whole != 0) {
                    frame->getTexture()->forgetPaintedArea();
                } else if (known) {
                    // The previous drawing ended with the area forgotten, so it is set again
                    // before the cropped pass.
                    frame->getTexture()->setPaintedArea(painted);
                }
                const SPContext display = target();
                display->setFillColor(Color4<unsigned char>(0, 128, 0, 255));
                // Only half of the destination is painted, so every kind of operation meets both
                // opaque and empty pixels.
                display->fillRect(0, 0, SIDE, SIDE / 2);
                display->setGlobalCompositeOperation(draw.mode);
                display->translate(20, 0);
                display->rotate(draw.angle);
                display->drawImage(frame, draw.sx, draw.sy, draw.sw, draw.sh, draw.dx, draw.dy, draw.dw, draw.dh, true);
                display->flush();
                pictures[whole] = pixels(*display);
            }
            uint32 differing = 0;
            for (std::size_t i = 0; i < pictures[0].size(); ++i) {
                // One step per channel is allowed as rounding between the two passes. Beyond that
                // not a single channel may differ.
                differing += std::abs(pictures[0][i] - pictures[1][i]) > 1 ? 1 : 0;
            }
            EXPECT_EQ(0u, differing) << source.name << ", " << draw.name;
        }
    }
}

// What a canvas may hold: the pixels around what it painted since a whole clear, nothing after one. Every drawing is
// bounded where it reaches the canvas, strokes, written pixels and clears in a colour too: nothing lies outside the
// painted rect, and a whole clear empties all it painted.
TEST_F(GraphicsContextGLES2Test, ACanvasKnowsWhereItPaintedAndAWholeClearEmptiesIt) {
    const SPContext canvas = target();
    const SPTexture2D texture = targetFrame->getTexture();
    Rectangle painted;
    // Until a whole clear the texture's contents are unknown, which is reported as false. That is
    // different from true with an empty rectangle, which means that nothing is painted.
    EXPECT_FALSE(texture->getPaintedRect(painted)) << "before the first clear";
    canvas->clearRect(0, 0, SIDE, SIDE);
    ASSERT_TRUE(texture->getPaintedRect(painted));
    EXPECT_TRUE(painted.size.isEmpty());

    canvas->setFillColor(Color4<unsigned char>(255, 0, 0, 255));
    canvas->fillRect(10.5f, 20, 30, 5);
    canvas->translate(200, 200);
    canvas->fillRect(0, 0, 10, 10);
    ASSERT_TRUE(texture->getPaintedRect(painted));
    // The bounds are rounded outwards and widened by one pixel. The first fill starts at 10.5,
    // which goes down to 10 and then 9, and at y = 20, which becomes 19. The second is moved to
    // 200 and ends at 210, which becomes 211.
    EXPECT_EQ(9.0f, painted.origin.x);
    EXPECT_EQ(19.0f, painted.origin.y);
    EXPECT_EQ(211.0f, painted.getMaxX());
    EXPECT_EQ(211.0f, painted.getMaxY());

    // A clear of the whole canvas touches only those pixels, and empties them all.
    canvas->clearRect(-200, -200, SIDE, SIDE);
    ASSERT_TRUE(texture->getPaintedRect(painted));
    EXPECT_TRUE(painted.size.isEmpty());
    EXPECT_EQ(RGBA({0, 0, 0, 0}), pixelAt(*canvas, 20, 22));
    EXPECT_EQ(RGBA({0, 0, 0, 0}), pixelAt(*canvas, 205, 205));

    const struct {
        const char* name;
        std::function<void(GraphicsContextGLES2&)> draw;
        bool wholeCanvas;
    } drawings[] = {
        {"a stroked rectangle", [](GraphicsContextGLES2& c) { c.strokeRect(5, 5, 10, 10); }, false},
        {"a stroked line",
         [](GraphicsContextGLES2& c) {
             c.setLineWidth(6);
             c.beginPath();
             c.moveTo(5, 5);
             c.lineTo(50, 50);
             c.stroke();
         },
         false},
        {"written pixels",
         [](GraphicsContextGLES2& c) {
             const SPImageData block = c.getImageData(0, 0, 4, 4, false, nullptr);
             // The value 200 also goes into alpha, so the 16 written pixels count as painted in
             // the check below.
             std::memset(block->pixels, 200, 4 * 4 * 4);
             c.putImageData(30, 40, block);
         },
         false},
        {"a clear in blue", [](GraphicsContextGLES2& c) { c.clear(Color4<float>(0.0f, 0.0f, 1.0f, 1.0f)); }, true}};
    for (const auto& drawing : drawings) {
        SCOPED_TRACE(drawing.name);
        // A whole clear before each drawing empties the recorded area, so the bounds tested
        // afterwards come from this drawing alone.
        canvas->clearRect(-200, -200, SIDE, SIDE);
        canvas->setStrokeColor(Color4<unsigned char>(0, 255, 0, 255));
        drawing.draw(*canvas);
        canvas->flush();
        ASSERT_TRUE(texture->getPaintedRect(painted));
        // Only the coloured clear may report the whole canvas. If another drawing did so, no pixel
        // could lie outside the bounds and the count below would pass without testing anything.
        EXPECT_EQ(drawing.wholeCanvas, painted.size.width == SIDE && painted.size.height == SIDE);
        const std::vector<uint8> picture = pixels(*canvas);
        uint32 outside = 0, drawn = 0;
        for (uint32 y = 0; y < SIDE; ++y) {
            for (uint32 x = 0; x < SIDE; ++x) {
                const bool blank = picture[(y * SIDE + x) * 4 + 3] == 0;
                drawn += blank ? 0 : 1;
                // The left and top bounds belong to the painted rectangle, the right and bottom
                // ones do not. Bounds of 9 and 211 thus hold columns 9 to 210.
                const bool inside =
                    x >= painted.origin.x && x < painted.getMaxX() && y >= painted.origin.y && y < painted.getMaxY();
                outside += !blank && !inside ? 1 : 0;
            }
        }
        EXPECT_GT(drawn, 0u);
        EXPECT_EQ(0u, outside);
    }
    // The canvas is blue all over now: a whole clear empties it all.
    canvas->clearRect(-200, -200, SIDE, SIDE);
    EXPECT_EQ(RGBA({0, 0, 0, 0}), pixelAt(*canvas, 128, 128));
    EXPECT_TRUE(texture->getPaintedRect(painted) && painted.size.isEmpty());
}

} // namespace
