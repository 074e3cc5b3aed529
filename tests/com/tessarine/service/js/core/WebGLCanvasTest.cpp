#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/service/js/core/JSCanvas.h"
#include "com/tessarine/service/js/core/WebGLStateDefender.h"
#include "support/ImageFixtures.h"
#include "support/PageTestHost.h"

using com::tessarine::core::Color4;
using com::tessarine::core::Data;
using com::tessarine::core::util::StringUtils;
using com::tessarine::service::js::core::JSCanvas;
using com::tessarine::service::js::core::webGLStateDefender;

namespace {

// Draws the page's next frame and answers the red, green and blue of the screen's pixels at the points (x, y) of a
// 320-pixel-wide screen, "r,g,b" each, joined by spaces.
std::string screenColoursAt(testsupport::PageTestHost& page,
                            std::initializer_list<std::pair<std::size_t, std::size_t>> points) {
    page.renderer().renderScene();
    const std::vector<uint8> screen = page.screenPixels();
    std::string answer;
    for (const auto& at : points) {
        const uint8* pixel = &screen[(at.second * 320 + at.first) * 4];
        answer += (answer.empty() ? "" : " ") + std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," +
                  std::to_string(pixel[2]);
    }
    return answer;
}

std::string text(testsupport::PageTestHost& page, const std::string& script) {
    const JSValueRef value = page.script().evaluate(script);
    return value != nullptr ? page.script().text(value) : "(script failed)";
}

TEST(WebGLCanvasTest, GetContextMakesOneWebGLContextOnTheTargetItsSettingsChoose) {
    testsupport::PageTestHost page;
    ASSERT_TRUE(page.ready());
    const uint32 screen = page.renderer().getGraphicsContext()->getFramebufferName();
    const struct Case {
        int32 mode;
        const char* attribute; // null: absent
        bool onScreen;
    } cases[] = {{0, nullptr, true}, {0, "false", false}, {2, "false", true}, {3, "true", false}, {1, nullptr, false}};
    for (const Case& test : cases) {
        JSCanvas::setWebGLScreenCanvasMode(test.mode);
        page.renderer().setScreenCanvasMode(false);
        page.script().evaluate(std::string("var c = document.createElement('canvas');") +
                               (test.attribute != nullptr ? "c.screencanvas = '" + std::string(test.attribute) + "';"
                                                          : "") +
                               "var gl = c.getContext('webgl');");
        EXPECT_EQ("true,true,true", text(page, "[gl instanceof WebGLRenderingContext, gl.canvas === c, "
                                               "c.getContext('experimental-webgl') === gl].join()"));
        EXPECT_EQ(test.onScreen, webGLStateDefender.getFramebuffer() == screen) << test.mode;
    }
    JSCanvas::setWebGLScreenCanvasMode(0);
    EXPECT_TRUE(page.renderer().isWebGLMode());
}

TEST(WebGLCanvasTest, A2DCanvasAnswersItsContextAndStillTurnsThePageToWebGL) {
    testsupport::PageTestHost page;
    ASSERT_TRUE(page.ready());
    page.renderer().setWebGLMode(false);
    EXPECT_EQ("true", text(page, "var c = document.createElement('canvas'); var g = c.getContext('2d');"
                                 "c.getContext('webgl') === g"));
    EXPECT_TRUE(page.renderer().isWebGLMode());
}

TEST(WebGLCanvasTest, WithoutOpenGLES2OrWithWebGLOffThereIsNoContext) {
    {
        testsupport::PageTestHost page(false);
        ASSERT_TRUE(page.ready());
        EXPECT_EQ("null", text(page, "document.createElement('canvas').getContext('webgl')"));
    }
    testsupport::PageTestHost page;
    ASSERT_TRUE(page.ready());
    JSCanvas::setWebGLEnabled(false);
    EXPECT_EQ("null", text(page, "document.createElement('canvas').getContext('webgl')"));
    JSCanvas::setWebGLEnabled(true);
    EXPECT_FALSE(page.renderer().isWebGLMode());
}

TEST(WebGLCanvasTest, AResizedOffscreenCanvasKeepsWebGLDrawingIntoIt) {
    testsupport::PageTestHost page;
    ASSERT_TRUE(page.ready());
    page.script().evaluate("var c = document.createElement('canvas'); c.screencanvas = 'false';"
                           "var gl = c.getContext('webgl'); gl.viewport(0, 0, 10, 10);");
    const uint32 before = webGLStateDefender.getFramebuffer();
    EXPECT_EQ("0,255,0,255,0", text(page, "c.width = 64; c.height = 48; gl.clearColor(0, 1, 0, 1);"
                                          "gl.clear(gl.COLOR_BUFFER_BIT); var px = new Uint8Array(4);"
                                          "gl.readPixels(63, 47, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);"
                                          "Array.prototype.join.call(px) + ',' + gl.getError()"));
    EXPECT_NE(before, webGLStateDefender.getFramebuffer()) << "the keeper follows the new target";
    EXPECT_EQ(10.0f, webGLStateDefender.getViewport().size.width) << "the viewport stays the script's";
}

// A 2D canvas is drawn only where it painted; WebGL draws into its target unmarked, so its canvas is drawn whole.
TEST(WebGLCanvasTest, A2DCanvasDrawsOnlyWhatItPaintedAndAWebGLCanvasDrawsWhole) {
    testsupport::PageTestHost page;
    ASSERT_TRUE(page.ready());
    page.script().evaluate("function canvas() { var c = document.createElement('canvas'); c.width = 16;"
                           "  c.height = 16; return c; }"
                           "var w = canvas(); w.screencanvas = 'false'; var gl = w.getContext('webgl');"
                           "gl.clearColor(0, 1, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);"
                           "var layer = canvas(); var l = layer.getContext('2d'); l.fillStyle = 'rgb(255,0,0)';"
                           "l.fillRect(4, 4, 4, 4);"
                           "var out = canvas(); var o = out.getContext('2d');"
                           "function at(x, y) { return Array.prototype.join.call(o.getImageData(x, y, 1, 1).data); }");
    EXPECT_EQ("0,255,0,255", text(page, "o.drawImage(w, 0, 0); at(3, 3)"));
    EXPECT_EQ("255,0,0,255|0,255,0,255", text(page, "o.drawImage(layer, -8, -8, 32, 32); at(3, 3) + '|' + at(12, 12)"));
}

// A WebGL canvas drawn from its own target turns the page to drawing bottom up; every canvas on it still stands
// upright: a WebGL canvas and a 2D canvas, each green in its top half and red in its bottom half, show green on top.
TEST(WebGLCanvasTest, EveryCanvasOnAPageWithAWebGLCanvasOfItsOwnTargetStandsUpright) {
    testsupport::PageTestHost page;
    ASSERT_TRUE(page.ready());
    page.script().evaluate(
        "function placed(left) { var c = document.createElement('canvas'); c.width = 16; c.height = 16;"
        "  c.setAttribute('style', 'position:absolute; top:20px; width:16px; height:16px; left:' + left + 'px');"
        "  document.body.appendChild(c); return c; }"
        "var w = placed(10); w.screencanvas = 'false'; var gl = w.getContext('webgl');"
        "gl.enable(gl.SCISSOR_TEST);"
        "gl.scissor(0, 8, 16, 8); gl.clearColor(0, 1, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);"
        "gl.scissor(0, 0, 16, 8); gl.clearColor(1, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);"
        "gl.disable(gl.SCISSOR_TEST);"
        "var flat = placed(40).getContext('2d');"
        "flat.fillStyle = 'rgb(0,255,0)'; flat.fillRect(0, 0, 16, 8);"
        "flat.fillStyle = 'rgb(255,0,0)'; flat.fillRect(0, 8, 16, 8);");
    ASSERT_TRUE(page.renderer().isWebGLMode());
    page.renderer().renderScene();
    const std::vector<uint8> screen = page.screenPixels();
    const auto colourAt = [&screen](std::size_t x, std::size_t y) {
        const uint8* pixel = &screen[(y * 320 + x) * 4];
        return pixel[0] == 0 && pixel[1] == 255 ? "green" : pixel[0] == 255 && pixel[1] == 0 ? "red" : "other";
    };
    for (const std::size_t left : {10u, 40u}) {
        SCOPED_TRACE(left == 10 ? "WebGL canvas" : "2D canvas");
        EXPECT_STREQ("green", colourAt(left + 8, 22));
        EXPECT_STREQ("red", colourAt(left + 8, 33));
    }
}

// A WebGL canvas of its own target drawn by 2D stands upright, as in a browser, in every form of drawImage: green in
// its top half and red in its bottom half, it shows green on top, whole, scaled, or in part (a part reaching past its
// bottom edge is cut there), and so again once resized.
TEST(WebGLCanvasTest, AWebGLCanvasOfItsOwnTargetDrawnBy2DStandsUpright) {
    testsupport::PageTestHost page;
    ASSERT_TRUE(page.ready());
    page.script().evaluate(
        "function canvas(side) { var c = document.createElement('canvas'); c.width = c.height = side; return c; }"
        "var w = canvas(16); w.screencanvas = 'false'; var gl = w.getContext('webgl');"
        "gl.enable(gl.SCISSOR_TEST);"
        "gl.scissor(0, 8, 16, 8); gl.clearColor(0, 1, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);"
        "gl.scissor(0, 0, 16, 8); gl.clearColor(1, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);"
        "gl.disable(gl.SCISSOR_TEST);"
        "var out = canvas(32).getContext('2d');"
        "function colour(x, y) { var d = out.getImageData(x, y, 1, 1).data;"
        "  return d[3] === 0 ? 'none' : d[0] === 0 && d[1] === 255 ? 'green' : d[0] === 255 && d[1] === 0 ? 'red'"
        "    : Array.prototype.join.call(d); }"
        "function drawn(args, points) { out.clearRect(0, 0, 32, 32); out.drawImage.apply(out, [w].concat(args));"
        "  return points.map(function (p) { return colour(p[0], p[1]); }).join(' '); }");
    const struct {
        const char* script;
        const char* expected;
    } cases[] = {
        {"drawn([0, 0], [[8, 1], [8, 6], [8, 9], [8, 14]])", "green green red red"},
        {"drawn([0, 0, 32, 32], [[16, 2], [16, 13], [16, 18], [16, 29]])", "green green red red"},
        {"drawn([3.5, 2.25, 20, 24], [[12, 4], [12, 23]])", "green red"},
        {"drawn([0, 0, 16, 8, 0, 0, 32, 32], [[16, 2], [16, 29]])", "green green"},
        {"drawn([0, 8, 16, 8, 0, 0, 32, 32], [[16, 2], [16, 29]])", "red red"},
        {"drawn([0, 4, 16, 16, 0, 0, 16, 16], [[8, 1], [8, 6], [8, 10], [8, 14]])", "green red red none"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(test.expected, text(page, test.script)) << test.script;
    }
    EXPECT_EQ("green red",
              text(page, "w.height = 24; gl.enable(gl.SCISSOR_TEST);"
                         "gl.scissor(0, 12, 16, 12); gl.clearColor(0, 1, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);"
                         "gl.scissor(0, 0, 16, 12); gl.clearColor(1, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);"
                         "gl.disable(gl.SCISSOR_TEST); drawn([0, 0], [[8, 2], [8, 21]])"))
        << "resized";
}

// On a page drawn for a WebGL canvas of its own target, what is translucent shows what lies under it, as in a
// browser: a transparent HUD canvas over the green WebGL scene keeps the scene around its yellow square, and a red
// picture at half alpha blends with the scene, or with the page's colour (black, or the body's) where nothing else is
// under it (drawn first, before the scene), the same in every frame.
TEST(WebGLCanvasTest, TranslucentPicturesAndCanvasesOnAPageWithWebGLShowWhatLiesUnderThem) {
    testsupport::PageTestHost page;
    ASSERT_TRUE(page.ready());
    std::vector<uint8> png = testsupport::imagefixtures::flatPng(8, 8, {255, 0, 0, 128});
    const auto data = std::make_shared<Data>(png.data(), static_cast<uint32>(png.size()), true);
    page.script().evaluate(
        "function placed(e, left, top) {"
        "  e.setAttribute('style', 'position:absolute; left:' + left + 'px; top:' + top + 'px');"
        "  document.body.appendChild(e); return e; }"
        "function canvas(side) { var c = document.createElement('canvas'); c.width = c.height = side; return c; }"
        "var loaded = 0; function picture(left, top) { var p = document.createElement('img');"
        "  p.onload = function () { ++loaded; }; p.src = 'data:image/png;base64," +
        StringUtils::base64Encode(data) +
        "'; return placed(p, left, top); }"
        "picture(100, 40);"
        "var w = placed(canvas(64), 0, 0); w.screencanvas = 'false'; var gl = w.getContext('webgl');"
        "gl.clearColor(0, 1, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);"
        "var hud = placed(canvas(64), 0, 0).getContext('2d');"
        "hud.fillStyle = 'rgb(255,255,0)'; hud.fillRect(16, 16, 8, 8);"
        "picture(40, 40);");
    ASSERT_TRUE(page.renderer().isWebGLMode());
    for (int frame = 0; frame < 10 && text(page, "loaded") != "2"; ++frame) {
        page.renderer().renderScene();
        page.script().runMainLoop();
    }
    ASSERT_EQ("2", text(page, "loaded"));
    const auto shown = [&page]() { return screenColoursAt(page, {{4, 4}, {20, 20}, {44, 44}, {104, 44}}); };
    const std::string expected = "0,255,0 255,255,0 128,127,0 128,0,0";
    EXPECT_EQ(expected, shown()) << "the first frame";
    EXPECT_EQ(expected, shown()) << "the next frame";
    page.script().evaluate("document.body.style.setProperty('background-color', 'rgb(0,0,255)');");
    page.renderer().renderScene();
    EXPECT_EQ("0,255,0 255,255,0 128,127,0 128,0,127", shown()) << "over the body's colour";
}

// A WebGL canvas filling the page, transparent in its left half, shows the page's colour there, black or the body's,
// and nothing of what an earlier frame showed there.
TEST(WebGLCanvasTest, AWebGLCanvasFillingThePageShowsThePageColourWhereItIsTransparent) {
    testsupport::PageTestHost page;
    ASSERT_TRUE(page.ready());
    page.script().evaluate(
        "function placed(e, left, top, w, h) { e.width = w; e.height = h; e.setAttribute('style', 'position:absolute;"
        "  left:' + left + 'px; top:' + top + 'px; width:' + w + 'px; height:' + h + 'px');"
        "  document.body.appendChild(e); return e; }"
        "var w = placed(document.createElement('canvas'), 0, 0, 320, 480); w.screencanvas = 'false';"
        "var gl = w.getContext('webgl'); gl.clearColor(0, 0, 0, 0); gl.clear(gl.COLOR_BUFFER_BIT);"
        "gl.enable(gl.SCISSOR_TEST); gl.scissor(160, 0, 160, 480); gl.clearColor(0, 1, 0, 1);"
        "gl.clear(gl.COLOR_BUFFER_BIT); gl.disable(gl.SCISSOR_TEST);"
        "var marker = placed(document.createElement('canvas'), 8, 8, 8, 8), m = marker.getContext('2d');"
        "m.fillStyle = 'rgb(255,0,0)'; m.fillRect(0, 0, 8, 8);");
    ASSERT_TRUE(page.renderer().isWebGLMode());
    const auto shown = [&page]() { return screenColoursAt(page, {{12, 12}, {200, 12}}); };
    EXPECT_EQ("255,0,0 0,255,0", shown()) << "with the marker";
    page.script().evaluate("document.body.removeChild(marker);");
    EXPECT_EQ("0,0,0 0,255,0", shown()) << "the marker gone";
    page.script().evaluate("document.body.style.setProperty('background-color', 'rgb(0,0,255)');");
    EXPECT_EQ("0,0,255 0,255,0", shown()) << "over the body's colour";
}

// A WebGL canvas that deletes the framebuffer it has bound draws into its own drawing buffer again, as after
// bindFramebuffer(null), whether WebGL kept GL or the 2D drawing took it in between; deleting another framebuffer, or
// the same one again, leaves the binding alone.
TEST(WebGLCanvasTest, DeletingTheBoundFramebufferFallsBackToTheCanvasesOwn) {
    testsupport::PageTestHost page;
    ASSERT_TRUE(page.ready());
    page.script().evaluate(
        "function canvas() { var c = document.createElement('canvas'); c.width = 16; c.height = 16; return c; }"
        "var w = canvas(); w.screencanvas = 'false'; var gl = w.getContext('webgl');"
        "var own = gl.getParameter(gl.FRAMEBUFFER_BINDING);"
        "var out = canvas().getContext('2d');"
        "function shown() { out.clearRect(0, 0, 16, 16); out.drawImage(w, 0, 0);"
        "  return Array.prototype.join.call(out.getImageData(8, 8, 1, 1).data); }"
        "function redClear() { gl.clearColor(1, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT); var px = new Uint8Array(4);"
        "  gl.readPixels(8, 8, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px); return Array.prototype.join.call(px); }");
    const struct Row {
        const char* name;
        const char* script; // leaves the framebuffer gl draws into as the answer's "bound" says
        const char* bound;  // "own" or "other"
    } rows[] = {
        {"deleted while bound",
         "var fb = gl.createFramebuffer(); gl.bindFramebuffer(gl.FRAMEBUFFER, fb);"
         "gl.deleteFramebuffer(fb);",
         "own"},
        {"deleted while bound, after 2D drawing",
         "var fb = gl.createFramebuffer(); gl.bindFramebuffer(gl.FRAMEBUFFER, fb); shown(); gl.deleteFramebuffer(fb);",
         "own"},
        {"deleted twice",
         "var fb = gl.createFramebuffer(); gl.bindFramebuffer(gl.FRAMEBUFFER, fb);"
         "gl.deleteFramebuffer(fb); gl.deleteFramebuffer(fb);",
         "own"},
        {"another deleted",
         "var fb = gl.createFramebuffer(), kept = gl.createFramebuffer(), t = gl.createTexture();"
         "gl.bindTexture(gl.TEXTURE_2D, t);"
         "gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 16, 16, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);"
         "gl.bindFramebuffer(gl.FRAMEBUFFER, kept);"
         "gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, t, 0); "
         "gl.deleteFramebuffer(fb);",
         "other"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        text(page,
             "gl.bindFramebuffer(gl.FRAMEBUFFER, null); gl.clearColor(0, 0, 1, 1); gl.clear(gl.COLOR_BUFFER_BIT);");
        page.script().evaluate(row.script);
        const bool own = std::string(row.bound) == "own";
        EXPECT_EQ(std::string(own ? "true" : "false") + "|255,0,0,255|0",
                  text(page, "[gl.getParameter(gl.FRAMEBUFFER_BINDING) === own, redClear(), gl.getError()].join('|')"));
        EXPECT_EQ(own ? "255,0,0,255" : "0,0,255,255", text(page, "shown()")) << "what the canvas shows";
    }
}

// A program deleted while WebGL uses it goes when its game ends: the next game, on a GL context of its own, finds no
// error of it and draws with 2D as it should.
TEST(WebGLCanvasTest, AProgramDeletedWhileInUseGoesWithItsGame) {
    const char game[] = "var c = document.createElement('canvas'); c.screencanvas = 'false';"
                        "var gl = c.getContext('webgl'); var p = gl.createProgram();"
                        "[gl.VERTEX_SHADER, gl.FRAGMENT_SHADER].forEach(function (type, i) {"
                        "  var s = gl.createShader(type); gl.shaderSource(s, ["
                        "    'attribute vec4 a; void main() { gl_Position = a; }',"
                        "    'void main() { gl_FragColor = vec4(1.0); }'][i]);"
                        "  gl.compileShader(s); gl.attachShader(p, s); });"
                        "gl.linkProgram(p); gl.useProgram(p); gl.deleteProgram(p);"
                        "var g = document.createElement('canvas').getContext('2d');"
                        "g.fillStyle = 'rgb(255,0,0)'; g.fillRect(0, 0, 4, 4);"
                        "[gl.getError(), Array.prototype.join.call(g.getImageData(1, 1, 1, 1).data)].join('|')";
    for (int run = 0; run < 2; ++run) {
        testsupport::PageTestHost page;
        ASSERT_TRUE(page.ready());
        EXPECT_EQ("0|255,0,0,255", text(page, game)) << "game " << run;
    }
}

// A picture kept as pixels on a page with WebGL is built when the page first shows it: an <img> on a page with a WebGL
// canvas of its own target is drawn without the game having drawn it with 2D.
TEST(WebGLCanvasTest, APictureOnAPageWithAWebGLCanvasOfItsOwnTargetIsShown) {
    testsupport::PageTestHost page;
    ASSERT_TRUE(page.ready());
    std::vector<uint8> png = testsupport::imagefixtures::flatPng(8, 8, {255, 0, 0, 255});
    const auto data = std::make_shared<Data>(png.data(), static_cast<uint32>(png.size()), true);
    page.script().evaluate("var w = document.createElement('canvas'); w.width = 16; w.height = 16;"
                           "w.screencanvas = 'false'; var gl = w.getContext('webgl');"
                           "var loaded = false; var picture = document.createElement('img');"
                           "picture.onload = function () { loaded = true; };"
                           "picture.setAttribute('style', 'position:absolute; left:40px; top:20px');"
                           "picture.src = 'data:image/png;base64," +
                           StringUtils::base64Encode(data) + "'; document.body.appendChild(picture);");
    ASSERT_TRUE(page.renderer().isWebGLMode());
    for (int frame = 0; frame < 10 && text(page, "loaded") != "true"; ++frame) {
        page.renderer().renderScene();
        page.script().runMainLoop();
    }
    ASSERT_EQ("true", text(page, "loaded"));
    page.renderer().renderScene();
    const std::vector<uint8> screen = page.screenPixels();
    const uint8* pixel = &screen[(24 * 320 + 44) * 4];
    EXPECT_EQ("255,0,0", std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," + std::to_string(pixel[2]));
}

// Shown on a page drawn for a WebGL canvas of its own target, a 2D canvas stays as transparent as it is: drawn later
// over red, its transparent half keeps the red.
TEST(WebGLCanvasTest, A2DCanvasShownBesideAWebGLCanvasOfItsOwnTargetKeepsItsTransparency) {
    testsupport::PageTestHost page;
    ASSERT_TRUE(page.ready());
    page.script().evaluate("var w = document.createElement('canvas'); w.width = 16; w.height = 16;"
                           "w.screencanvas = 'false'; var gl = w.getContext('webgl');"
                           "var half = document.createElement('canvas'); half.width = 16; half.height = 16;"
                           "var h = half.getContext('2d'); h.fillStyle = 'rgb(0,255,0)'; h.fillRect(0, 0, 8, 16);"
                           "document.body.appendChild(half);"
                           "var out = document.createElement('canvas').getContext('2d');");
    ASSERT_TRUE(page.renderer().isWebGLMode());
    page.renderer().renderScene();
    EXPECT_EQ("false", text(page, "half.PevrixJSOpaque"));
    EXPECT_EQ("0,255,0,255|255,0,0,255",
              text(page, "out.fillStyle = 'rgb(255,0,0)'; out.fillRect(0, 0, 16, 16); out.drawImage(half, 0, 0);"
                         "[4, 12].map(function (x) {"
                         "  return Array.prototype.join.call(out.getImageData(x, 8, 1, 1).data); }).join('|')"));
}

} // namespace
