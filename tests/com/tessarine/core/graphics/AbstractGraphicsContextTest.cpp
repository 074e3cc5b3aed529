/*
 * Tests the parts of AbstractGraphicsContext that work without drawing: the state stack,
 * transforms, clipping, colours, text placement and caching, and the sizing of render targets. A
 * recording subclass replaces the drawing operations with empty ones and keeps the text pictures
 * it is given, so a test can follow a fillText call from the cache to the place where the picture
 * would be drawn. The fixture still starts a headless GL application, because text pictures and
 * render targets are real textures. The byte count and the text placement are static calculations
 * and are tested without it.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/graphics/AbstractGraphicsContext.h"
#include "support/HeadlessGLApplication.h"
#include "support/LogAssertions.h"

using com::tessarine::core::Color4;
using com::tessarine::core::Dimension2D;
using com::tessarine::core::Font;
using com::tessarine::core::Point2D;
using com::tessarine::core::Point3D;
using com::tessarine::core::Rectangle;
using com::tessarine::core::SPFont;
using com::tessarine::core::SPTexture2D;
using com::tessarine::core::SPTextureFrame;
using com::tessarine::core::TransformationMatrix;
using com::tessarine::core::graphics::AbstractGraphicsContext;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::GraphicsContextState;
using com::tessarine::core::graphics::SPImageData;
using com::tessarine::core::util::FontMetrics;
namespace path = com::tessarine::core::path;

namespace {

// The base with GL left out: every GL operation does nothing, except that drawTextTexture records what it
// receives and clip keeps the current path in the current state as the contexts do.
class RecordingGraphicsContext : public AbstractGraphicsContext {
public:
    struct DrawnText {
        // Holding the frame keeps it alive after the text cache has dropped it. A newly rendered
        // picture therefore cannot reuse its address, and comparing frames tells reliably whether
        // a text was rendered again.
        SPTextureFrame frame;
        Point2D topLeft;
        bool stroke;
    };

    // Since init does nothing, the values the tests see at the start come from construction alone.
    void init(uint32, uint32, int32, const InitializationOptions&) override {}
    SPTextureFrame initRenderToTexture(uint32, uint32, const InitializationOptions&) override { return nullptr; }
    void resize(uint32, uint32, int32) override {}
    void prepareStencilBuffer(const InitializationOptions&) override {}
    uint32 getFramebufferName() const override { return 0; }
    bool restoreNeedsFlush() override { return false; }
    void drawImage(const SPTextureFrame&, float32, float32, bool) override {}
    void drawImage(const SPTextureFrame&, float32, float32, float32, float32, bool) override {}
    void drawImage(const SPTextureFrame&, float32, float32, float32, float32, float32, float32, float32, float32,
                   bool) override {}
    SPImageData getImageData(uint32, uint32, uint32, uint32, bool, ImageDataAllocator*) override { return nullptr; }
    void putImageData(uint32, uint32, const SPImageData&) override {}
    void flush() override {}
    void stroke() override {}
    void fill() override {}
    void strokeRect(float32, float32, float32, float32) override {}
    void fillRect(float32, float32, float32, float32) override {}
    void clearRect(float32, float32, float32, float32) override {}
    void clear(const Color4<float>&) override {}
    void clearWithinScissor(const Color4<float>&) override {}
    void clearDepthAndStencil() override {}
    void fillPath(const path::SPPath&) override {}
    void strokePath(const path::SPPath&) override {}
    void fillShape(const path::SPShape&) override {}
    // Stores a copy, so that points added to the current path later do not change a clip already
    // set.
    void clip() override { currentState->clipPath = std::make_shared<path::Path>(*path); }
    void updateClipState() override {}
    uint32 getMaxTextureSize() override { return 0; }
    // The text methods of the base end here with the finished picture and its top left corner, in
    // the order of the calls. A text without a picture leaves no record.
    void drawTextTexture(const SPTextureFrame& frame, const Point2D& topLeft, bool stroke) override {
        drawn.push_back({frame, topLeft, stroke});
    }

    const GraphicsContextState* state() const { return currentState; }
    const path::Path& currentPath() const { return *path; }
    // Only the result of the search matters; the entry it fills in is thrown away. The key must
    // match exactly, including the number of decimals in the stroke width and the font size.
    bool hasCachedText(const std::string& key) const {
        SPTextCache cached;
        return textCache.find(key, cached);
    }
    // Writes the inherited field directly, because the empty init never takes a factor from its
    // options.
    void setSuperSampling(float32 factor) { superSampling = factor; }
    SPTexture2D createTexture(uint32 width, uint32 height, uint32 maxTextureSize) {
        return createTextureCheckingMaxTextureSizeAndSuperSamplingLevel(width, height, maxTextureSize);
    }
    using AbstractGraphicsContext::getPremultipliedFillColor;
    using AbstractGraphicsContext::getPremultipliedStrokeColor;

    std::vector<DrawnText> drawn;
};

// Compares all 16 elements with the small rounding tolerance of EXPECT_FLOAT_EQ, as products of
// matrices may differ in the last bits.
void expectMatrix(const TransformationMatrix& expected, const TransformationMatrix& actual) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(expected.m[i], actual.m[i]) << "element " << i;
    }
}

bool sameColor(const Color4<unsigned char>& a, const Color4<unsigned char>& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class AbstractGraphicsContextTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(application.ready()); }

    // Must stay declared before the context: members are built in this order and destroyed in
    // reverse, so GL is up before the context exists and outlives the textures the context holds.
    testsupport::HeadlessGLApplication application;
    RecordingGraphicsContext context;
};

TEST_F(AbstractGraphicsContextTest, StartsWithTheCanvasDefaults) {
    EXPECT_EQ(GraphicsContext::LINE_CAP_BUTT, context.getLineCap());
    EXPECT_EQ(GraphicsContext::LINE_JOIN_MITER, context.getLineJoin());
    EXPECT_EQ(1.0f, context.getLineWidth());
    EXPECT_EQ(1.0f, context.getGlobalAlpha());
    EXPECT_EQ(GraphicsContext::BLEND_MODE_SOURCE_OVER, context.getGlobalCompositeOperation());
    EXPECT_EQ("Arial", context.getFont()->getName());
    EXPECT_EQ(20.0f, context.getFont()->getSize());
    EXPECT_TRUE(context.getFont()->isPlain());
    EXPECT_EQ(GraphicsContext::TEXT_ALIGN_START, context.getTextAlign());
    EXPECT_EQ(GraphicsContext::TEXT_BASELINE_ALPHABETIC, context.getTextBaseline());
    EXPECT_TRUE(sameColor(Color4<unsigned char>(0, 0, 0, 0), context.getFillColor()));
    EXPECT_TRUE(sameColor(Color4<unsigned char>(0, 0, 0, 0), context.getStrokeColor()));
    EXPECT_EQ(GraphicsContext::STYLE_TYPE_COLOR, context.getFillStyleType());
    EXPECT_EQ(GraphicsContext::STYLE_TYPE_COLOR, context.getStrokeStyleType());
    EXPECT_TRUE(context.getFillGradient().getStops().empty());
    EXPECT_FALSE(context.getFillPattern().frame);
    expectMatrix(TransformationMatrix(), context.getTransform());
    EXPECT_FALSE(context.getBaseTransform());
    EXPECT_FALSE(context.isClipping());
    EXPECT_FALSE(context.getTexture());
    EXPECT_TRUE(context.isAntialiased());
    EXPECT_EQ(1, context.getMultiSampling());
    EXPECT_EQ(0.0f, context.getSuperSampling());
    EXPECT_EQ(GraphicsContext::getDefaultRenderQuality(), context.getRenderQuality());
    EXPECT_EQ(-1, context.getInitializationOptions().multisampling);
    EXPECT_EQ("com::tessarine::core::graphics::AbstractGraphicsContext", context.getClass()->getName());
}

TEST_F(AbstractGraphicsContextTest, TakesOnlyGlobalAlphasFromZeroToOne) {
    // NaN is included because it compares false with both bounds: a check that rejects values
    // below 0 or above 1 would let it through.
    const float32 ignored[] = {1.5f, -0.1f, std::numeric_limits<float32>::quiet_NaN(),
                               std::numeric_limits<float32>::infinity()};
    // Starts from a value other than the default 1, so that an input clamped to 0 or 1 would be
    // noticed as well as one stored unchanged.
    context.setGlobalAlpha(0.5f);
    for (float32 alpha : ignored) {
        context.setGlobalAlpha(alpha);
        EXPECT_EQ(0.5f, context.getGlobalAlpha()) << alpha;
    }
    // Both ends of the range belong to it.
    context.setGlobalAlpha(0.0f);
    EXPECT_EQ(0.0f, context.getGlobalAlpha());
    context.setGlobalAlpha(1.0f);
    EXPECT_EQ(1.0f, context.getGlobalAlpha());
}

TEST_F(AbstractGraphicsContextTest, PremultipliesColoursWithTheGlobalAlpha) {
    context.setFillColor(Color4<unsigned char>(200, 100, 50, 255));
    context.setStrokeColor(Color4<unsigned char>(255, 255, 255, 128));
    context.setGlobalAlpha(0.5f);
    // alpha' = int(0.5 × 255) = 127; each colour int(c × 127 / 255).
    EXPECT_TRUE(sameColor(Color4<unsigned char>(99, 49, 24, 127), context.getPremultipliedFillColor()));
    // The alpha of the colour itself counts too: 128 × 0.5 = 64, and 255 × 64 / 255 = 64 for each
    // channel.
    EXPECT_TRUE(sameColor(Color4<unsigned char>(64, 64, 64, 64), context.getPremultipliedStrokeColor()));
}

TEST_F(AbstractGraphicsContextTest, RestoreGivesBackTheSavedStateAndALoneRestoreChangesNothing) {
    context.setFillColor(Color4<unsigned char>(1, 2, 3, 4));
    // Nothing has been saved yet, so this restore has to leave the bottom state in place with the
    // colour just set.
    context.restore();
    EXPECT_TRUE(sameColor(Color4<unsigned char>(1, 2, 3, 4), context.getFillColor()));

    context.save();
    context.setFillColor(Color4<unsigned char>(9, 9, 9, 9));
    context.setLineWidth(5.0f);
    context.translate(3.0f, 4.0f);
    context.restore();
    EXPECT_TRUE(sameColor(Color4<unsigned char>(1, 2, 3, 4), context.getFillColor()));
    EXPECT_EQ(1.0f, context.getLineWidth());
    expectMatrix(TransformationMatrix(), context.getTransform());
    // The one saved level is already used up, so this is again a restore without a save.
    context.restore();
    EXPECT_TRUE(sameColor(Color4<unsigned char>(1, 2, 3, 4), context.getFillColor()));
}

TEST_F(AbstractGraphicsContextTest, AClipEndsWithItsLevelAndAnEarlierOneHoldsInsideASavedLevel) {
    context.save();
    context.rect(0, 0, 10, 10);
    context.clip();
    EXPECT_TRUE(context.isClipping());
    context.restore();
    EXPECT_FALSE(context.isClipping());

    // This clip is set on the bottom level, outside any save, so no later restore in this test
    // takes it away.
    context.clip();
    context.save();
    // The clip path is not copied into a saved level, yet isClipping stays true. It must therefore
    // look at the enclosing levels and not just at the current state.
    EXPECT_FALSE(context.state()->clipPath) << "the saved level starts without a clip of its own";
    EXPECT_TRUE(context.isClipping());
    // Two levels now lie above the clip, so looking one level down would not be enough.
    context.save();
    EXPECT_TRUE(context.isClipping());
    context.restore();
    context.restore();
    EXPECT_TRUE(context.isClipping());
}

TEST_F(AbstractGraphicsContextTest, ASaveAfterARestoreReusesTheStateObjectOfItsDepth) {
    // The addresses serve as identities: the test compares which object is current at a given
    // depth, not what it contains.
    const GraphicsContextState* bottom = context.state();
    context.save();
    const GraphicsContextState* first = context.state();
    context.save();
    const GraphicsContextState* second = context.state();
    context.restore();
    context.restore();
    EXPECT_EQ(bottom, context.state());
    // Changes the bottom state after the deeper objects were left. The object reused by the next
    // save still held the old width of 1, so reading 7 proves that save copies into it.
    context.setLineWidth(7.0f);
    context.save();
    EXPECT_EQ(first, context.state());
    EXPECT_EQ(7.0f, context.getLineWidth()) << "the reused object holds a copy of the current state";
    context.save();
    EXPECT_EQ(second, context.state());
}

TEST_F(AbstractGraphicsContextTest, SetTransformKeepsTheBaseTransformAndTransformMultipliesOnTheRight) {
    TransformationMatrix m;
    m.setAffine(2.0f, 0.5f, -1.0f, 3.0f, 7.0f, 11.0f);
    TransformationMatrix b;
    b.scale(2.0f, 2.0f);
    b.translate(1.0f, 5.0f);

    context.translate(10.0f, 20.0f);
    context.transform(m);
    // Builds the expected matrix as translation × m. With the factors the other way round, m would
    // scale and shear the translation as well.
    TransformationMatrix expected;
    expected.translate(10.0f, 20.0f);
    expected.multiply(m);
    expectMatrix(expected, context.getTransform());

    // Replaces the translation and the m multiplied in before. With no base transform set, the
    // result is m alone.
    context.setTransform(m);
    expectMatrix(m, context.getTransform());

    context.setBaseTransform(b);
    expectMatrix(b, context.getTransform()); // setBaseTransform resets the current matrix
    // The base stays in front: the current matrix becomes b × m and not just m. Code that wants to
    // undo its own transforms can thus call setTransform without losing the base.
    context.setTransform(m);
    expected = b;
    expected.multiply(m);
    expectMatrix(expected, context.getTransform());
    ASSERT_TRUE(context.getBaseTransform());
    expectMatrix(b, *context.getBaseTransform());
}

TEST_F(AbstractGraphicsContextTest, ThePathFollowsTheMatrixOfTheCurrentStateAcrossSaveAndRestore) {
    context.translate(10.0f, 20.0f);
    context.save();
    context.translate(5.0f, 5.0f);
    context.rect(0, 0, 1, 1);
    // The corner (0,0) went through both translations as it was added to the path: 10 + 5 = 15 and
    // 20 + 5 = 25.
    EXPECT_EQ(15.0f, context.currentPath().getBoundingBox().origin.x);
    EXPECT_EQ(25.0f, context.currentPath().getBoundingBox().origin.y);
    context.restore();
    context.beginPath();
    context.rect(0, 0, 1, 1);
    // After the restore, new points pass through the outer translation alone, so the path must not
    // go on using the matrix of the level that was left.
    EXPECT_EQ(10.0f, context.currentPath().getBoundingBox().origin.x);
    EXPECT_EQ(20.0f, context.currentPath().getBoundingBox().origin.y);
}

TEST(AbstractGraphicsContextTargetBytesTest, ATargetCountsItsTexturesSidesItsSamplesAndItsDepthAndStencil) {
    const auto options = [](int32 multisampling, float32 supersampling, bool stencil) {
        GraphicsContext::InitializationOptions made;
        made.multisampling = multisampling;
        made.supersampling = supersampling;
        made.stencil = stencil;
        return made;
    };
    // A maxTextureSize of 0 sets no limit: a side of 8193 grows to 16384 with it, but stops at
    // 8192 when that is the limit. For 300 with a factor of 2, the side is 600 and grows to 1024.
    // The base cost is 4 bytes per pixel, so 64 × 64 gives 16384 bytes; 4 samples make it five
    // times that, 81920, and depth and stencil nine times, 147456.
    const struct {
        uint32 width, height;
        GraphicsContext::InitializationOptions options;
        uint32 maxTextureSize;
        // Needs 64 bits: 65536 × 65536 × 4 is 2 to the power of 34. The ULL suffixes in the larger
        // rows make the compiler calculate in that width too.
        uint64 bytes;
    } cases[] = {
        {64, 64, options(0, 1.0f, false), 0, 64 * 64 * 4},
        {8193, 8193, options(0, 1.0f, false), 0, 16384ULL * 16384 * 4},     // power-of-two sides
        {8193, 8193, options(0, 1.0f, false), 8192, 8192ULL * 8192 * 4},    // no larger than GL allows
        {300, 300, options(0, 2.0f, false), 0, 1024 * 1024 * 4},            // supersampled
        {5, 3, options(0, 1.0f, false), 0, 16 * 16 * 4},                     // sides of at least 16
        {64, 64, options(4, 1.0f, false), 0, 64 * 64 * 4 * (1 + 4)},        // and a multisampled buffer
        {64, 64, options(4, 1.0f, true), 0, 64 * 64 * 4 * (1 + 4 + 4)},     // and depth and stencil per sample
        {64, 64, options(64, 1.0f, false), 0, 64 * 64 * 4 * (1 + 8)},       // samples counted up to the maximum
        {64, 64, options(0, 1e30f, false), 0, 65536ULL * 65536 * 4},        // a huge factor cannot wrap
    };
    for (const auto& test : cases) {
        // The last argument is the highest sample count, which is why the row asking for 64
        // samples is charged for 8.
        EXPECT_EQ(test.bytes, AbstractGraphicsContext::renderTargetBytes(test.width, test.height, test.options,
                                                                         test.maxTextureSize, 8))
            << test.width << "x" << test.height;
    }
}

TEST(AbstractGraphicsContextTextPlacementTest, PlacesTheTextPictureByBaselineAndAlign) {
    FontMetrics metrics;
    metrics.xHeight = 10.0f;
    metrics.descender = -4.0f;
    const Dimension2D size(60.0f, 40.0f);
    // The anchor is at y = 100 and the picture is 40 high, so the middle baseline puts its top at
    // 100 − 40 / 2 = 80. Top and bottom lie 10 to either side of that, half the font size of 20.
    // The alphabetic baseline sits 4 lower than bottom, the depth of the descender, and
    // ideographic is treated the same.
    const struct {
        GraphicsContext::TextBaseline baseline;
        float32 top;
    } baselines[] = {
        {GraphicsContext::TEXT_BASELINE_TOP, 90.0f},        {GraphicsContext::TEXT_BASELINE_HANGING, 85.0f},
        {GraphicsContext::TEXT_BASELINE_MIDDLE, 80.0f},     {GraphicsContext::TEXT_BASELINE_BOTTOM, 70.0f},
        {GraphicsContext::TEXT_BASELINE_ALPHABETIC, 74.0f}, {GraphicsContext::TEXT_BASELINE_IDEOGRAPHIC, 74.0f},
    };
    // The anchor is at x = 50 and the picture is 60 wide: right gives 50 − 60 = −10 and center 50
    // − 30 = 20. A negative corner is kept as it is. Start acts as left and end as right.
    const struct {
        GraphicsContext::TextAlign align;
        float32 left;
    } aligns[] = {
        {GraphicsContext::TEXT_ALIGN_START, 50.0f}, {GraphicsContext::TEXT_ALIGN_LEFT, 50.0f},
        {GraphicsContext::TEXT_ALIGN_END, -10.0f},  {GraphicsContext::TEXT_ALIGN_RIGHT, -10.0f},
        {GraphicsContext::TEXT_ALIGN_CENTER, 20.0f},
    };
    // Each baseline is paired with each alignment, 30 pairs in all, to show that the two axes do
    // not affect each other.
    for (const auto& baseline : baselines) {
        for (const auto& align : aligns) {
            const Point2D corner =
                AbstractGraphicsContext::placeText(size, 20.0f, metrics, baseline.baseline, align.align, 50.0f, 100.0f);
            EXPECT_EQ(baseline.top, corner.y) << "baseline " << baseline.baseline;
            EXPECT_EQ(align.left, corner.x) << "align " << align.align;
        }
    }
}

TEST_F(AbstractGraphicsContextTest, DrawsATextFromItsCachedPictureAtItsPlace) {
    context.setFont(std::make_shared<Font>("sans-serif", 20.0f, Font::PLAIN));
    context.setTextBaseline(GraphicsContext::TEXT_BASELINE_MIDDLE);
    context.setTextAlign(GraphicsContext::TEXT_ALIGN_CENTER);
    context.fillText("Hello", 50.0f, 100.0f);
    // Another position but the same text and font: the place is not part of the cache key, so the
    // picture is shared.
    context.fillText("Hello", 10.0f, 10.0f);
    ASSERT_EQ(2u, context.drawn.size());
    EXPECT_EQ(context.drawn[0].frame, context.drawn[1].frame) << "the same text is rendered once";
    EXPECT_FALSE(context.drawn[0].stroke);
    const SPTexture2D texture = context.drawn[0].frame->getTexture();
    const Dimension2D size = texture->getContentSizeInPixels();
    EXPECT_GT(size.width, 0.0f);
    const Point2D expected = AbstractGraphicsContext::placeText(size, 20.0f, context.getFont()->getMetrics(),
                                                                GraphicsContext::TEXT_BASELINE_MIDDLE,
                                                                GraphicsContext::TEXT_ALIGN_CENTER, 50.0f, 100.0f);
    EXPECT_EQ(expected.x, context.drawn[0].topLeft.x);
    EXPECT_EQ(expected.y, context.drawn[0].topLeft.y);
    // The key is the stroke width with two decimals, 0.00 for filled text, then the text, then the
    // key of the font, here its size with three decimals and its name.
    EXPECT_TRUE(context.hasCachedText("0.00Hello20.000sans-serif"));

    // The width has to be set before strokeText, since it goes into the key as 2.00 and gives the
    // stroked picture an entry separate from the filled one.
    context.setLineWidth(2.0f);
    context.strokeText("Hello", 50.0f, 100.0f);
    ASSERT_EQ(3u, context.drawn.size());
    EXPECT_TRUE(context.drawn[2].stroke);
    EXPECT_NE(context.drawn[0].frame, context.drawn[2].frame) << "a stroked text is a picture of its own";
    EXPECT_TRUE(context.hasCachedText("2.00Hello20.000sans-serif"));
}

TEST_F(AbstractGraphicsContextTest, TheThirtyFirstTextEvictsTheFirstEvenIfUsedSince) {
    // Thirty different texts fill the cache exactly, with t0 as the oldest entry.
    for (int i = 0; i < 30; ++i) {
        context.fillText("t" + std::to_string(i), 0, 0);
    }
    // Found in the cache, as the equal frames below show, but this use does not make t0 any
    // younger.
    context.fillText("t0", 0, 0);
    ASSERT_EQ(31u, context.drawn.size());
    EXPECT_EQ(context.drawn[0].frame, context.drawn[30].frame);
    // The thirty-first text pushes out t0, the first one entered. The next call must render t0
    // again and in turn pushes out an older entry, while t30 stays.
    context.fillText("t30", 0, 0);
    context.fillText("t0", 0, 0);
    ASSERT_EQ(33u, context.drawn.size());
    EXPECT_NE(context.drawn[0].frame, context.drawn[32].frame) << "t0 was rendered anew";
    EXPECT_TRUE(context.hasCachedText("0.00t30" + context.getFont()->getKey()));
}

TEST_F(AbstractGraphicsContextTest, AnUnrenderableTextIsCachedAndDrawsNothing) {
    context.fillText("", 10.0f, 10.0f);
    EXPECT_TRUE(context.drawn.empty());
    // The entry is stored even though no picture reached drawTextTexture. Code that reads the
    // cache must therefore expect entries without a picture.
    EXPECT_TRUE(context.hasCachedText("0.00" + context.getFont()->getKey()));
}

TEST_F(AbstractGraphicsContextTest, AnEmptyFontIsRefused) {
    const SPFont before = context.getFont();
    testing::internal::CaptureStdout();
    // A null font is reported in the log and not by an exception, and the current font stays in
    // use, so text calls after it still have a font.
    context.setFont(nullptr);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(before, context.getFont());
    EXPECT_NE(std::string::npos, output.find("QPLX_LOG_ERROR")) << output;
}

TEST_F(AbstractGraphicsContextTest, SizesRenderTargetsInPowersOfTwo) {
    context.setSuperSampling(1.0f);
    // The sides grow to the next power of two, 100 to 128 and 50 to 64, while the content size
    // keeps the requested measures. Whoever draws the texture needs the content size to leave out
    // the unused margin.
    const SPTexture2D texture = context.createTexture(100, 50, 2048);
    EXPECT_EQ(128u, texture->getPixelsWide());
    EXPECT_EQ(64u, texture->getPixelsHigh());
    EXPECT_EQ(100.0f, texture->getContentSize().width);
    EXPECT_EQ(50.0f, texture->getContentSize().height);

    // The next powers of two would be 4 and 8, but a side is never made smaller than 16.
    const SPTexture2D tiny = context.createTexture(3, 5, 2048);
    EXPECT_EQ(16u, tiny->getPixelsWide());
    EXPECT_EQ(16u, tiny->getPixelsHigh());

    // The factor is applied before rounding: 100 × 2 = 200, which grows to 256. The content size
    // is in supersampled pixels too, so it reads 200 and not 100.
    context.setSuperSampling(2.0f);
    const SPTexture2D doubled = context.createTexture(100, 50, 2048);
    EXPECT_EQ(256u, doubled->getPixelsWide());
    EXPECT_EQ(200.0f, doubled->getContentSize().width);
}

TEST_F(AbstractGraphicsContextTest, LowersTheSupersamplingUntilBothSidesOfATallTargetFit) {
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    // Stops the test on a device with another limit, where the factor and the sizes expected below
    // would not apply.
    ASSERT_EQ(16384, maxTextureSize) << "the numbers below are llvmpipe's";
    context.setSuperSampling(1.0f);
    testing::internal::CaptureStdout();
    // At factor 1 the height of 20000 would grow to 32768, twice the limit. At 0.5 it is 10000,
    // which grows to 16384 and just fits, and the width of 5 is raised to 16.
    const SPTexture2D texture = context.createTexture(10, 20000, static_cast<uint32>(maxTextureSize));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_WARNING",
                                    "Created canvas with content size (10,20000) and resulting texture size "
                                    "(16,32768) is bigger than device max texture size (16384,16384)). Applied a "
                                    "supersampling factor of 0.50"));
    // The lowered factor is written back to the context, so later calls work with 0.5 and not with
    // the 1 that was set.
    EXPECT_EQ(0.5f, context.getSuperSampling());
    EXPECT_EQ(16u, texture->getPixelsWide());
    EXPECT_EQ(16384u, texture->getPixelsHigh());
    EXPECT_LE(texture->getContentSize().width, 16.0f);
    EXPECT_LE(texture->getContentSize().height, 16384.0f);
    // A texture larger than the device allows would have left an error in GL, so this confirms
    // that the reduced size was the one requested.
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

} // namespace
