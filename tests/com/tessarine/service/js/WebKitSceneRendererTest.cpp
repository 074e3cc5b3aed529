/*
 * Checks how the scene renderer sizes, draws and paces a page: layout after a resize, replacement
 * through the context, clearing, pixels against a golden, timeline ticks and redirected targets.
 * Apart from the golden test, which builds a host for each graphics context, the tests share a
 * fixture whose host supplies the renderer, the body and a virtual timeline. They change the page
 * or its state and read back sizes, pixels, counters or flags. The WebGL flags are static and
 * outlast a test, so the fixture resets them afterwards.
 */
#include "com/tessarine/service/js/WebKitSceneRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitVirtualTimeline.h"
#include "com/tessarine/service/js/core/WebGLFrameFlags.h"
#include "support/GoldenImages.h"
#include "support/LogAssertions.h"
#include "support/PageTestHost.h"

using com::tessarine::core::Color4;
using com::tessarine::core::Rectangle;
using com::tessarine::core::TransformationMatrix;
using com::tessarine::core::graphics::SPGraphicsContext;
using com::tessarine::service::js::SPWebKitNode;
using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::WebKitNode;
using com::tessarine::service::js::WebKitSceneRenderer;
using com::tessarine::service::js::core::WebGLFrameFlags;

namespace {

const uint32 WIDTH = 320;
const uint32 HEIGHT = 480;

typedef std::vector<uint8> RGBA;

// Returns the four bytes of one pixel from a buffer stored row by row, with row 0 at the top of
// the screen. Pixel 10,10 starts at byte (10 * 320 + 10) * 4 = 12840. The buffer must be WIDTH
// pixels wide and contain x,y, as nothing is checked here.
RGBA pixelAt(const RGBA& pixels, uint32 x, uint32 y) {
    const std::size_t at = (static_cast<std::size_t>(y) * WIDTH + x) * 4;
    return RGBA(pixels.begin() + at, pixels.begin() + at + 4);
}

// A screen canvas's place in the tree: it lets the timeline run while it is drawn.
class FlushingNode : public WebKitNode {
public:
    FlushingNode() : WebKitNode("canvas") {}
    // The flush happens in the middle of renderScene, which lets the tick test see whether one
    // frame ticks twice.
    void render(const SPGraphicsContext&) override { WebKitContext::getInstance()->getSceneRenderer()->flushTimeline(); }
};

class WebKitSceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!page.ready()) {
            GTEST_SKIP() << "no OpenGL ES 2.0 renderer";
        }
    }

    // A value left behind would reach the next test, and the WebGL test begins by expecting both
    // flags to be false.
    void TearDown() override {
        WebGLFrameFlags::drewThisFrame = false;
        WebGLFrameFlags::clearOwed = false;
    }

    // Queues count tasks on the timeline, each adding one to ticks: a tick runs one.
    void queueTicks(int count) {
        for (int i = 0; i < count; ++i) {
            page.virtualTimeline().postTask([this] { ++ticks; });
        }
    }

    testsupport::PageTestHost page;
    int ticks = 0;
};

TEST_F(WebKitSceneRendererTest, SizesAreLoggedAndLaidOut) {
    WebKitSceneRenderer& renderer = page.renderer();
    const SPWebKitNode div = page.nodeOf(page.script().evaluate(
        "var d = document.createElement('div'); document.body.appendChild(d); d.setAttribute('style', 'width:50%; height:50%'); d"));
    page.script().beginLogCapture();
    // A second renderer on the same body, with no timeline and not yet initialised, so it still
    // has its starting size of 480 x 320.
    WebKitSceneRenderer early(std::shared_ptr<com::tessarine::service::js::WebKitVirtualTimeline>(), page.body());
    early.resize(100, 100);
    EXPECT_EQ(480, early.getWidth()) << "resize before init changes nothing";
    EXPECT_EQ(320, early.getHeight());
    renderer.resize(WIDTH, HEIGHT);
    renderer.resize(160, 240);
    // Copied by value while the screen is 160 x 240, where 50% gives 80 x 120; the last resize
    // lays the box out anew.
    const Rectangle half = div->getRect();
    // The rejected size leaves 160 x 240 in force, so the resize after it is a real change, and
    // 50% of 320 then gives 160.
    renderer.resize(0, 100);
    renderer.resize(WIDTH, HEIGHT);
    const std::string log = page.script().endLogCapture();

    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_DEBUG", "Updated screen size: 160 240"));
    EXPECT_GT(testsupport::positionOf(log, "Updated screen size: 320 480"),
              testsupport::positionOf(log, "Updated screen size: 160 240"))
        << "the same size logs nothing; only the way back does";
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR", "A screen of 0 x 100 pixels cannot be drawn: the size stays"));
    EXPECT_EQ(80.0f, half.size.width);
    EXPECT_EQ(120.0f, half.size.height);
    EXPECT_EQ(160.0f, div->getRect().size.width) << "laid out again at the restored size";
    EXPECT_EQ(WIDTH, WebKitContext::getInstance()->getScreenSize().width);

    page.script().beginLogCapture();
    early.init(WIDTH, HEIGHT);
    EXPECT_TRUE(testsupport::Logged(page.script().endLogCapture(), "QPLX_LOG_DEBUG", "Initialized screen size: 320 480"));
}

TEST_F(WebKitSceneRendererTest, ARenderersSuccessorStartsAtTheApplicationsSize) {
    WebKitContext* context = WebKitContext::getInstance();
    page.application().width = 200;
    page.application().height = 100;
    // This renderer replaces an existing one and so takes the application's 200 x 100 without a
    // call to init. The one created after the release below has no predecessor and does need the
    // call.
    context->createSceneRenderer(std::make_shared<com::tessarine::service::js::WebKitVirtualTimeline>(page.context()),
                                 page.body());
    EXPECT_EQ(200, context->getSceneRenderer()->getWidth()) << "initialised at once";
    EXPECT_EQ(200.0f, context->getScreenSize().width);
    EXPECT_EQ(200.0f, page.body()->getRect().size.width) << "and the tree laid out at that size";
    context->releaseSceneRenderer();
    page.application().width = 640;
    EXPECT_EQ(640.0f, context->getScreenSize().width) << "without a renderer, the application's size";
    EXPECT_EQ(100.0f, context->getScreenSize().height);
    page.application().width = WIDTH;
    page.application().height = HEIGHT;
    context->createSceneRenderer(std::make_shared<com::tessarine::service::js::WebKitVirtualTimeline>(page.context()),
                                 page.body());
    // This 480 is the width a renderer has before init, not the HEIGHT constant; init then makes
    // it 320 x 480.
    EXPECT_EQ(480, context->getSceneRenderer()->getWidth()) << "the first one waits for its init";
    context->getSceneRenderer()->init(WIDTH, HEIGHT);
}

TEST_F(WebKitSceneRendererTest, AResetGlobalContextDrawsTheNewBodyAtTheApplicationsSize) {
    WebKitContext* context = WebKitContext::getInstance();
    const auto old = context->getSceneRenderer();
    page.application().width = 200;
    context->resetGlobalContext();
    ASSERT_TRUE(context->getSceneRenderer());
    EXPECT_NE(old, context->getSceneRenderer());
    EXPECT_EQ(200, context->getSceneRenderer()->getWidth()) << "initialised at once";
    EXPECT_EQ(200.0f, context->getBody()->getRect().size.width) << "the new body is its root";
    page.application().width = WIDTH;
}

// Green is painted over the whole screen first, so a missing clear leaves it visible.
// Half-transparent red over green gives 0.5 * 255, about 128, in both channels, which needs the
// green to be there still. Without a background the result is opaque black, so in that case the
// frame was cleared.
TEST_F(WebKitSceneRendererTest, ARootWithABackgroundIssuesNoClearOfItsOwn) {
    const SPGraphicsContext graphics = page.renderer().getGraphicsContext();
    const struct {
        const char* background; // of the body, which here fills its rect instead of clearing
        RGBA expected;
    } cases[] = {{"rgba(255, 0, 0, 0.5)", RGBA{128, 128, 0, 255}}, {"none", RGBA{0, 0, 0, 255}}};
    page.body()->setClearsWithBackground(false);
    for (const auto& test : cases) {
        page.script().evaluate(std::string("document.body.style.setProperty('background-color', '") + test.background + "')");
        graphics->setFillColor(Color4<unsigned char>(0, 255, 0, 255));
        graphics->fillRect(0, 0, WIDTH, HEIGHT);
        page.renderer().renderScene();
        const RGBA pixel = pixelAt(page.screenPixels(), 10, 10);
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(test.expected[c], pixel[c], 2) << test.background << " channel " << c;
        }
    }
}

struct PageContext {
    const char* name;
    bool openGLES2;
};

// The same page on each graphics context: OpenGL ES 1.1 draws it against the OpenGL ES 2.0 golden, within the wider
// tolerance of the 1.1 pipeline.
const PageContext PAGE_CONTEXTS[] = {
    {"gles2", true},
    {"gles1", false},
};

class WebKitSceneRendererPageTest : public ::testing::TestWithParam<PageContext> {};

TEST_P(WebKitSceneRendererPageTest, APageMatchesItsGolden) {
    // The host is built here and not in the fixture, because the test parameter chooses the
    // graphics context.
    testsupport::PageTestHost page(GetParam().openGLES2, WIDTH, HEIGHT);
    if (!page.ready()) {
        GTEST_SKIP() << "no renderer for " << GetParam().name;
    }
    // The boxes are placed so that single pixels decide. The nested box starts at 180 + 10, 300 +
    // 10 and is 50% of 120, so it covers x 190 to 250 and y 310 to 370. The hidden box's child
    // covers x 150 to 160 and y 20 to 30. The last box has a left edge beyond the range of a
    // 32-bit float.
    page.script().evaluate(R"(
        function place(parent, css) {
            var element = document.createElement('div');
            parent.appendChild(element);
            element.setAttribute('style', css);
            return element;
        }
        document.body.style.setProperty('background-color', '#204060');
        place(document.body, 'position:absolute; left:20px; top:20px; width:100px; height:60px; background-color:red');
        var hidden = place(document.body, 'position:absolute; left:150px; top:20px; width:100px; height:60px; ' +
                                 'visibility:hidden; background-color:yellow');
        place(hidden, 'position:absolute; left:0px; top:0px; width:10px; height:10px; background-color:white');
        place(document.body, 'position:absolute; left:40px; top:200px; width:100px; height:50px; ' +
                    'transform:translate(20px, 10px) scale(1.5); background-color:#00ff00');
        var outer = place(document.body, 'position:absolute; left:180px; top:300px; width:120px; height:120px; ' +
                                'background-color:blue');
        place(outer, 'position:absolute; left:10px; top:10px; width:50%; height:50%; background-color:orange');
        place(document.body, 'position:absolute; left:-1e40px; top:0px; width:100px; height:100px; ' +
                    'background-color:magenta');
    )");
    page.renderer().renderScene();
    const RGBA pixels = page.screenPixels();
    EXPECT_EQ((RGBA{255, 0, 0, 255}), pixelAt(pixels, 70, 50)) << "the red box, top left of the screen";
    EXPECT_EQ((RGBA{0x20, 0x40, 0x60, 255}), pixelAt(pixels, 155, 25)) << "the hidden box and its child";
    EXPECT_EQ((RGBA{255, 165, 0, 255}), pixelAt(pixels, 200, 330)) << "the nested box";
    EXPECT_EQ((RGBA{0, 0, 255, 255}), pixelAt(pixels, 290, 410));
    // The centre 90,225 moves to 110,235 and the size grows to 150 x 75, so the box spans x 35 to
    // 185 and y 197.5 to 272.5. Scaled about its top left corner it would start at 60,210 and miss
    // this pixel.
    EXPECT_EQ((RGBA{0, 255, 0, 255}), pixelAt(pixels, 40, 205)) << "the box scaled about its own centre";
    // A left edge that fell back to 0 would turn this pixel magenta.
    EXPECT_EQ((RGBA{0x20, 0x40, 0x60, 255}), pixelAt(pixels, 5, 5)) << "the box at -1e40 draws nothing";
    if (GetParam().openGLES2) {
        EXPECT_TRUE(testsupport::GoldenImages::matches("scene-page-gles2.png", WIDTH, HEIGHT, pixels));
    } else {
        EXPECT_TRUE(testsupport::GoldenImages::matches("scene-page-gles2.png", WIDTH, HEIGHT, pixels,
                                                       testsupport::GoldenImages::ES1_TOLERANCE,
                                                       "scene-page-gles1.png", false));
    }
}

// The name becomes part of the test name, so it may hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Contexts, WebKitSceneRendererPageTest, ::testing::ValuesIn(PAGE_CONTEXTS),
                         [](const ::testing::TestParamInfo<PageContext>& info) { return std::string(info.param.name); });

// The cases are no screen canvas, a screen canvas that flushes while the tree is drawn, and screen
// canvas mode with nothing in the tree to flush. A flush during drawing counts as the frame's
// tick, and a frame without one still gets its tick.
TEST_F(WebKitSceneRendererTest, TheTimelineTicksOncePerFrameInEveryMode) {
    WebKitSceneRenderer& renderer = page.renderer();
    const auto canvas = std::make_shared<FlushingNode>();
    const struct {
        bool screenCanvas;
        bool flushingCanvas;
    } cases[] = {{false, false}, {true, true}, {true, false}};
    for (const auto& test : cases) {
        renderer.setScreenCanvasMode(test.screenCanvas);
        if (test.flushingCanvas) {
            page.body()->appendChild(canvas);
        } else {
            canvas->removeFromParent();
        }
        ticks = 0;
        // Three tasks for one expected tick, so a second tick in the same frame would show as 2.
        queueTicks(3);
        renderer.renderScene();
        EXPECT_EQ(1, ticks) << test.screenCanvas << test.flushingCanvas;
        // Drops the two tasks left over, which would otherwise run in the next case's frame.
        page.virtualTimeline().clear();
    }
    renderer.setScreenCanvasMode(false);
    canvas->end();
}

// saveTarget sets aside a redirected base transform and projection rect and gives the tree the
// screen's own; restoreTarget brings them back, so the two calls go in pairs.
TEST_F(WebKitSceneRendererTest, ARedirectedTargetIsSavedAndRestored) {
    WebKitSceneRenderer& renderer = page.renderer();
    const SPGraphicsContext graphics = renderer.getGraphicsContext();
    renderer.saveTarget();
    renderer.restoreTarget();
    EXPECT_FALSE(graphics->getBaseTransform()) << "nothing redirected, nothing to restore";

    TransformationMatrix canvasBase;
    // Doubling tells the two bases apart: 10,10 maps to x = 20 under this one, and to 10,470 under
    // the screen's, which flips y as 480 - 10.
    canvasBase.scale(2.0f, 2.0f);
    graphics->setBaseTransform(canvasBase);
    graphics->setProjectionRect(Rectangle(0, 0, 64, 32));
    renderer.saveTarget();
    float32 x = 0, y = 0;
    graphics->getBaseTransform()->mapPoint(10, 10, x, y);
    EXPECT_EQ(10.0f, x);
    EXPECT_EQ(HEIGHT - 10.0f, y) << "the tree draws from the screen's top left";
    EXPECT_EQ(0.0f, graphics->getProjectionRect().size.width);
    renderer.restoreTarget();
    graphics->getBaseTransform()->mapPoint(10, 10, x, y);
    EXPECT_EQ(20.0f, x);
    EXPECT_EQ(64.0f, graphics->getProjectionRect().size.width);
}

TEST_F(WebKitSceneRendererTest, WebGLDrawingOwesAClearOnlyOutsideScreenCanvasMode) {
    WebKitSceneRenderer& renderer = page.renderer();
    EXPECT_FALSE(WebGLFrameFlags::drewThisFrame);
    EXPECT_FALSE(WebGLFrameFlags::clearOwed);
    renderer.setWebGLMode(true);
    float32 x = 0, y = 0;
    renderer.getGraphicsContext()->getTransform().mapPoint(3, 4, x, y);
    EXPECT_EQ(3.0f, x) << "WebGL mode draws with the identity";
    EXPECT_EQ(4.0f, y);
    // A clear is owed if WebGL drew during the frame and screen canvas mode is off, which is true
    // of the middle case alone.
    const struct {
        bool screenCanvas;
        bool drew;
        bool owed;
    } cases[] = {{false, false, false}, {false, true, true}, {true, true, false}};
    for (const auto& test : cases) {
        renderer.setScreenCanvasMode(test.screenCanvas);
        // Setting the flag stands in for real WebGL drawing; renderScene reads it and resets it
        // for the next frame.
        WebGLFrameFlags::drewThisFrame = test.drew;
        // Reset by hand, because the second case leaves it true and the third expects false.
        WebGLFrameFlags::clearOwed = false;
        renderer.renderScene();
        EXPECT_EQ(test.owed, WebGLFrameFlags::clearOwed) << test.screenCanvas << test.drew;
        EXPECT_FALSE(WebGLFrameFlags::drewThisFrame);
    }
}

} // namespace
