/*
 * Exercises WebKitTexture both directly and through script images and canvases on a test page. The
 * fixture writes picture files into the package folder, has a script point an Image at them, and
 * runs frames until the node can be inspected. The tests then compare the node, its texture frame,
 * the memory report, the screen pixels and the scissor rectangle with expected values. Reducer
 * threshold, reducer rules and default scale mode are static settings shared by the process, so
 * whatever a test changes is put back.
 */
#include "com/tessarine/service/js/WebKitTexture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <string>
#include <vector>

#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/ImageFixtures.h"
#include "support/LogAssertions.h"
#include "support/PageTestHost.h"
#include "support/StorageRoots.h"

using com::tessarine::core::Point2D;
using com::tessarine::core::Rectangle;
using com::tessarine::core::Texture2D;
using com::tessarine::core::TextureFrame;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::io::FileSystem;
using com::tessarine::service::js::SPWebKitTexture;
using com::tessarine::service::js::TextureReducerRules;
using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::WebKitTexture;

namespace {

typedef std::vector<uint8> Bytes;

// Grey at eight bits takes one byte a pixel, so the buffer holds exactly width * height bytes, all
// of value 200.
Bytes greyPng(uint32 width, uint32 height) {
    return testsupport::imagefixtures::png(width, height, PNG_COLOR_TYPE_GRAY, 8, Bytes(width * height, 200));
}

TEST(WebKitTextureMemoryTest, WithNoTexturesTheReportIsTheTotalsBetweenDashes) {
    // The live textures are counted for the whole process. One left alive by another test would
    // add a line and change the totals, so the exact comparison below holds only with none.
    if (!Texture2D::getLiveTextures().empty()) {
        GTEST_SKIP() << "textures of other tests are alive";
    }
    testsupport::ScriptTestHost host;
    // The report is written to the log, not returned, so capturing has to start before the call.
    host.beginLogCapture();
    WebKitTexture::logMemoryInfo();
    const std::vector<std::string> lines = testsupport::ScriptTestHost::consoleTranscript(host.endLogCapture());
    EXPECT_EQ((std::vector<std::string>{"QPLX_LOG_INFO: [JS] -----------------------",
                                        "QPLX_LOG_INFO: [JS] Total Textures: 0 Memory: 0.00 MB (wasted 0.00 MB)",
                                        "QPLX_LOG_INFO: [JS] -----------------------"}),
              lines);
}

class WebKitTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!page.ready()) {
            GTEST_SKIP() << "no OpenGL ES 2.0 renderer";
        }
        // Remembered before a test changes it, because the threshold is static and would otherwise
        // carry over into later tests.
        threshold = GraphicsContext::getDefaultTextureReducerThreshold();
        WebKitContext::getInstance()->setBaseLocation(FileSystem::APP_STORAGE, "");
    }

    void TearDown() override {
        GraphicsContext::setDefaultTextureReducerThreshold(threshold);
        WebKitTexture::clearTextureReducerRules();
    }

    // A new image of the file written as name, loaded over a few frames.
    SPWebKitTexture load(const std::string& name, const Bytes& bytes, const std::string& global = "image") {
        // The stream is a temporary that ends with this statement, which flushes and closes the
        // file before the script below asks for it.
        std::ofstream(roots.packageFolder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The image is held by a global variable of the page. A caller that needs two images alive
        // at once passes different names, since a second load under the same name replaces the
        // first.
        page.script().evaluate("var " + global + " = new Image(); " + global + ".src = '" + name + "';");
        // Loading does not finish inside the assignment to src, so each round draws the scene and
        // then runs the main loop to let pending work complete.
        for (int frame = 0; frame < 2; ++frame) {
            page.renderer().renderScene();
            page.script().runMainLoop();
        }
        // The cast gives null when the node is of another type, so callers that go on to use the
        // result check it first.
        return std::dynamic_pointer_cast<WebKitTexture>(page.nodeOf(page.script().global(global.c_str())));
    }

    int32 threshold = -1;
    testsupport::StorageRoots roots;
    testsupport::PageTestHost page;
};

TEST_F(WebKitTextureTest, TheReducerHalvesLargeTexturesOnceUnlessARuleOrTheThresholdForbids) {
    const struct {
        const char* name;
        uint32 width, height;
        int32 threshold;
        std::vector<std::string> denyRules; // empty: no rules installed
        bool reduced;
    } cases[] = {
        {"a-big.png", 1500, 800, 1024, {}, true},
        {"b-square.png", 1024, 1024, 1024, {}, false},
        {"c-big.png", 1500, 800, 0, {}, false},
        {"d-keep.png", 1500, 800, 1024, {"keep"}, false},
        {"e-big.png", 1500, 800, 1024, {"keep"}, true},
        {"f-big.png", 1500, 800, 1024, {""}, false},
    };
    // Rules and threshold are read while a picture loads, so each round sets both before load and
    // uses a file name of its own. The rules match on that name: "keep" holds back d-keep.png but
    // not e-big.png.
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        GraphicsContext::setDefaultTextureReducerThreshold(item.threshold);
        // Rules from the previous round would still apply, and a case with an empty list must run
        // with none installed.
        WebKitTexture::clearTextureReducerRules();
        if (!item.denyRules.empty()) {
            TextureReducerRules rules;
            for (const std::string& rule : item.denyRules) {
                rules.addDenyRule(rule);
            }
            WebKitTexture::setTextureReducerRules(rules);
        }
        const SPWebKitTexture image = load(item.name, greyPng(item.width, item.height));
        // The lines below dereference the frame, so a failed load has to end the test here.
        ASSERT_TRUE(image && image->getTextureFrame());
        const auto& frame = image->getTextureFrame();
        // A reduced 1500x800 picture has a texture of 750x400 and a frame scale of 0.5. The
        // 1024x1024 picture at threshold 1024 stays whole, so a side has to exceed the threshold,
        // not just reach it, and a threshold of 0 turns reduction off.
        const float32 factor = item.reduced ? 0.5f : 1.0f;
        EXPECT_EQ(factor, frame->getScale());
        EXPECT_EQ(item.width * factor, frame->getTexture()->getContentSizeInPixels().width);
        EXPECT_EQ(item.height * factor, frame->getTexture()->getContentSizeInPixels().height);
        EXPECT_EQ(item.width, JSValueToNumber(page.context(), page.script().evaluate("image.width"), nullptr));
        // A reduced picture keeps the full size on the page.
        EXPECT_EQ(item.width, image->getIntrinsicSize().width);
        EXPECT_EQ(item.height, image->getIntrinsicSize().height);
    }
}

TEST_F(WebKitTextureTest, TheMemoryReportListsTexturesByMemoryWithTheirSources) {
    // Separate globals keep both pictures alive until the report is made, and the larger is loaded
    // first so that sorting by memory has to reverse the order.
    load("large.png", greyPng(64, 30), "large");
    load("small.png", greyPng(8, 8), "small");
    page.script().beginLogCapture();
    WebKitTexture::logMemoryInfo();
    const std::vector<std::string> lines = testsupport::ScriptTestHost::consoleTranscript(page.script().endLogCapture());
    // Each live texture has one line, and the two dashed lines and the totals make up the other
    // three. Textures from elsewhere may be alive, so the count is taken from the registry.
    ASSERT_EQ(Texture2D::getLiveTextures().size() + 3, lines.size()) << ::testing::PrintToString(lines);
    EXPECT_EQ("QPLX_LOG_INFO: [JS] -----------------------", lines.front());
    EXPECT_EQ("QPLX_LOG_INFO: [JS] -----------------------", lines.back());
    // The two pictures, the smaller first whatever the order they were made in; a texture's name is GL's.
    std::vector<std::string> pictures;
    // Starts after the first dashed line and stops before the totals and the last one. Adding 2 to
    // i, not subtracting it from the unsigned size, keeps a short list from wrapping round.
    for (std::size_t i = 1; i + 2 < lines.size(); ++i) {
        const std::string::size_type size = lines[i].find(" size ");
        if (lines[i].find(" - small.png") != std::string::npos || lines[i].find(" - large.png") != std::string::npos) {
            // Cutting at " size " drops the part in front, which holds the GL name and differs
            // between runs.
            pictures.push_back(lines[i].substr(size));
        }
    }
    // The bracketed size is that of the texture: 30 rows sit in 32. At four bytes a texel, 64x32
    // takes 8192 bytes, shown as 0.01 MB, while the 256 bytes of 8x8 and the 512 bytes of the two
    // spare rows both round to 0.00.
    EXPECT_EQ((std::vector<std::string>{" size 8x8 (8x8) Memory: 0.00 MB (wasted 0.00 MB) src: IMAGE - small.png",
                                        " size 64x30 (64x32) Memory: 0.01 MB (wasted 0.00 MB) src: IMAGE - large.png"}),
              pictures);
    // With only these two textures the lines are dashes, two textures, totals, dashes, so the
    // totals stand at index 3. Any further texture would change both the position and the sum.
    if (Texture2D::getLiveTextures().size() == 2) {
        EXPECT_EQ("QPLX_LOG_INFO: [JS] Total Textures: 2 Memory: 0.01 MB (wasted 0.00 MB)", lines[3]);
    }
}

TEST_F(WebKitTextureTest, ANodeTakesItsFrameSizeAndDefaultScaleModeAndDrawsOnlyWithContent) {
    const auto frame = std::make_shared<TextureFrame>(std::make_shared<Texture2D>(), Rectangle(0, 0, 300, 150));
    // The default is changed only around New and restored at once. The node still reports mode 1
    // afterwards, which shows that it takes the mode when it is made and does not look it up
    // later.
    WebKitTexture::setDefaultScaleMode(1);
    const SPWebKitTexture node = WebKitTexture::New(frame);
    WebKitTexture::setDefaultScaleMode(WebKitTexture::INITIAL_DEFAULT_SCALE_MODE);
    EXPECT_EQ(300, node->getSize().width);
    EXPECT_EQ(150, node->getSize().height);
    EXPECT_EQ(1, node->getLayoutMode());
    EXPECT_EQ(1u, WebKitTexture::getLiveTextureNodes().count(node.get()));
    // Having a frame is not enough to be drawn: the node stays hidden until it counts as having
    // content, which being the screen canvas provides.
    EXPECT_FALSE(node->isVisible()) << "no content yet";
    node->setScreenCanvas(true);
    EXPECT_TRUE(node->isVisible());

    // Display text for a data URL is cut to "data:image", so its payload stays out of reports. The
    // third source shows that the mark is found anywhere in the text, not just at the start.
    const struct {
        const char* src;
        const char* display;
    } sources[] = {
        {"data:image/png;base64,AAAA", "data:image"},
        {"img/a.png", "img/a.png"},
        {"x data:image/png", "data:image"},
    };
    for (const auto& source : sources) {
        node->setSrc(source.src);
        EXPECT_EQ(source.display, node->getDisplaySrc());
    }
    // Ending the node takes it out of the live set and releases its frame even though this test
    // still holds a pointer to it.
    node->end();
    EXPECT_EQ(0u, WebKitTexture::getLiveTextureNodes().count(node.get()));
    EXPECT_FALSE(node->getTextureFrame());
}

// A canvas of red and blue columns one pixel wide: where it lands texel for pixel the screen shows each column as
// drawn; anywhere else it is filtered, so some pixel mixes two columns. The unscaled case comes first: its sharper
// sampling must not outlive its own drawing.
TEST_F(WebKitTextureTest, ACanvasOnThePageKeepsItsPixelsWhereItIsUnscaledAndIsFilteredElsewhere) {
    page.script().evaluate(R"(
        var striped = document.createElement('canvas');
        striped.width = 8;
        striped.height = 8;
        document.body.appendChild(striped);
        var stripes = striped.getContext('2d');
        for (var x = 0; x < 8; ++x) {
            stripes.fillStyle = x % 2 ? '#0000ff' : '#ff0000';
            stripes.fillRect(x, 0, 1, 8);
        }
    )");
    // Half a pixel of offset or a doubled width makes screen pixels fall between canvas columns.
    // The last case follows two filtered ones and must be sharp again, at a different place.
    const struct {
        const char* style;
        bool sharp;
    } cases[] = {
        {"position:absolute; left:10px; top:10px; width:8px; height:8px", true},
        {"position:absolute; left:10.5px; top:10px; width:8px; height:8px", false},
        {"position:absolute; left:10px; top:10px; width:16px; height:8px", false},
        {"position:absolute; left:20px; top:30px; width:8px; height:8px", true},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.style);
        page.script().evaluate(std::string("striped.setAttribute('style', '") + item.style + "');");
        page.renderer().renderScene();
        const Bytes pixels = page.screenPixels();
        const Rectangle box = page.nodeOf(page.script().global("striped"))->getRect();
        bool allPure = true;
        // The first and last columns are left out because they may blend with what lies beside the
        // canvas. For a box from 10 to 18, x runs from 11 to 16.
        for (int32 x = static_cast<int32>(box.origin.x) + 1; x < static_cast<int32>(box.origin.x + box.size.width) - 1;
             ++x) {
            // The screen is 320 pixels wide with four bytes each, and y + 4 is the middle row of
            // the 8-pixel box. For left 10 and top 10, x = 11 gives (14 * 320 + 11) * 4 = 17964.
            const std::size_t at = (static_cast<std::size_t>(box.origin.y + 4) * 320 + static_cast<std::size_t>(x)) * 4;
            const bool red = pixels[at] == 255 && pixels[at + 2] == 0;
            const bool blue = pixels[at] == 0 && pixels[at + 2] == 255;
            allPure = allPure && (red || blue);
            if (item.sharp) {
                // Pure colours alone would also pass if the columns were shifted by one, so the
                // order is checked too: even offsets from the left edge are red, odd ones blue.
                EXPECT_EQ((x - static_cast<int32>(box.origin.x)) % 2 == 0, red) << "column " << x;
            }
        }
        EXPECT_EQ(item.sharp, allPure);
    }
}

TEST_F(WebKitTextureTest, AScreenCanvasClipsTheScreenToItsBoxAndMapsTouchesIntoCanvasPixels) {
    // The canvas has 160x240 pixels on a 320x480 screen, so a mapping that scales can be told
    // apart from one that only shifts.
    const auto frame = std::make_shared<TextureFrame>(std::make_shared<Texture2D>(), Rectangle(0, 0, 160, 240));
    const SPWebKitTexture canvas = WebKitTexture::New(frame);
    canvas->setTagName("canvas");
    canvas->setScreenCanvas(true);
    page.body()->appendChild(canvas);
    // Scissor rectangles count y from the bottom: 480 - 20 - 150 gives 310, and a box that covers
    // the screen expects an empty one. For the positioned boxes a touch is only shifted by the box
    // origin, (60 - 10, 95 - 20) = (50, 75), while the fill style scales it by 160/320, so (160,
    // 240) becomes (80, 120).
    const struct {
        const char* style;
        Rectangle clip;
        Point2D touch, local;
    } cases[] = {
        {"position:absolute; left:0px; top:0px; width:320px; height:480px", Rectangle(), {40, 60}, {40, 60}},
        {"position:absolute; left:10px; top:20px; width:100px; height:150px", Rectangle(10, 310, 100, 150), {60, 95}, {50, 75}},
        {"qplxscale:fill", Rectangle(), {160, 240}, {80, 120}}, // the whole screen, in canvas pixels
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.style);
        // The clip is read straight after this call with no frame drawn in between, so the style
        // change itself has to set it.
        canvas->styleChanged(com::tessarine::service::js::utils::JSUtilities::parseStyle(item.style));
        const Rectangle clip = page.renderer().getGraphicsContext()->getScissorRect();
        EXPECT_EQ(item.clip.origin.x, clip.origin.x);
        EXPECT_EQ(item.clip.origin.y, clip.origin.y);
        EXPECT_EQ(item.clip.size.width, clip.size.width);
        EXPECT_EQ(item.clip.size.height, clip.size.height);
        const Point2D local = canvas->toLocalCoordinates(item.touch);
        EXPECT_EQ(item.local.x, local.x);
        EXPECT_EQ(item.local.y, local.y);
    }
    canvas->removeFromParent();
}

} // namespace
