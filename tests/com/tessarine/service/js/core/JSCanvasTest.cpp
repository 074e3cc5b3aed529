// The canvas element and its 2D context: game packages run headless by the
// program against golden transcripts and pictures, and the checks that need
// the native side (targets, settings) inside a page host.

#include "com/tessarine/service/js/core/JSCanvas.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/core/graphics/ImageData.h"
#include "com/tessarine/core/graphics/Pattern.h"
#include "com/tessarine/service/js/core/JSCanvasRenderingContext2D.h"
#include "com/tessarine/service/js/core/JSImageData.h"
#include "com/tessarine/service/js/core/JSPattern.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/BuildPaths.h"
#include "support/GamePackage.h"
#include "support/GoldenImages.h"
#include "support/PageTestHost.h"
#include "support/PngFiles.h"

namespace {

using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::ImageData;
using com::tessarine::core::graphics::SPGraphicsContext;
using com::tessarine::service::js::core::JSCanvasRenderingContext2D;
using com::tessarine::service::js::core::JSImageData;
using com::tessarine::service::js::core::JSPattern;
using testsupport::GamePackage;
using testsupport::PageTestHost;
using testsupport::ProgramRun;

class JSCanvasHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!page.ready()) {
            GTEST_SKIP() << "no OpenGL ES 2.0 renderer";
        }
    }

    SPGraphicsContext graphicsOf(const char* contextName) {
        return JSCanvasRenderingContext2D::getGraphicsContext(page.context(), page.script().global(contextName));
    }

    // A script run on the page, and the text of the value it should answer.
    struct ScriptCase {
        const char* script;
        const char* answer;
    };

    void expectAnswers(std::initializer_list<ScriptCase> cases) {
        for (const ScriptCase& c : cases) {
            SCOPED_TRACE(c.script);
            EXPECT_EQ(c.answer, page.script().text(page.script().evaluate(c.script)));
        }
    }

    PageTestHost page;
};

// The options of getContext reach the target; a resize makes a new target inside the same context object and
// keeps the auto-clear flag but not the render quality, and a resize to the current size changes nothing.
TEST_F(JSCanvasHostTest, ContextOptionsAndResizesReachTheTarget) {
    page.script().evaluate("var c = document.createElement('canvas');"
                           "var ctx = c.getContext('2d', {autoclear: true, renderquality: 0.5});");
    const SPGraphicsContext first = graphicsOf("ctx");
    ASSERT_TRUE(first);
    EXPECT_EQ(300u, first->getWidth());
    EXPECT_EQ(150u, first->getHeight());
    EXPECT_TRUE(first->isAutoClear());
    EXPECT_FLOAT_EQ(0.5f, first->getRenderQuality());

    page.script().evaluate("c.width = '300'; c.height = 150;");
    EXPECT_EQ(first, graphicsOf("ctx"));

    page.script().evaluate("c.width = 200; var same = c.getContext('2d') === ctx;");
    const SPGraphicsContext resized = graphicsOf("ctx");
    ASSERT_TRUE(resized);
    EXPECT_NE(first, resized);
    EXPECT_EQ("true", page.script().text(page.script().global("same")));
    EXPECT_EQ(200u, resized->getWidth());
    EXPECT_EQ(150u, resized->getHeight());
    EXPECT_TRUE(resized->isAutoClear());
    EXPECT_FLOAT_EQ(GraphicsContext::getDefaultRenderQuality(), resized->getRenderQuality());

    page.script().evaluate("var plain = document.createElement('canvas').getContext('2d', 'not an object');");
    EXPECT_FALSE(graphicsOf("plain")->isAutoClear());
}

TEST_F(JSCanvasHostTest, PatternsTakeTheRepetitionTheyName) {
    const struct {
        const char* name;
        int repetition;
    } cases[] = {{"repeat-y", 2}, {"REPEAT-X", 0}, {"repeat-x", 1}, {"no-repeat", 3}, {"repeat", 0}, {"", 0}};
    page.script().evaluate("var ctx = document.createElement('canvas').getContext('2d'); var image = new Image();");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JSValueRef pattern =
            page.script().evaluate(std::string("ctx.createPattern(image, '") + c.name + "')");
        const auto* native = JSPattern::getPattern(page.context(), pattern);
        ASSERT_NE(nullptr, native);
        EXPECT_EQ(c.repetition, native->repetition);
        EXPECT_TRUE(native->frame);
    }
}

// A colour's numbers are read as whole numbers up to the first character out of place: a percentage or a fraction is
// misread, not refused, and draws the numbers read before it with 0 for the rest, on a canvas and as the page's
// background alike. A '#' and three or six characters is scanned the same way, as hexadecimal numbers of one or two
// digits each, spaces and a sign before a number taken; its characters are counted in bytes, so 'é' counts as two.
// A name the program does not know, and a '#' whose first number cannot be read, draw the colour drawn before on a
// canvas, and no background.
TEST_F(JSCanvasHostTest, AColourStringDrawsTheNumbersItsScanReadsOnACanvasAndAsABackground) {
    typedef std::string RGB;
    const RGB before = "0,0,255";
    const struct {
        const char* colour;
        RGB canvas;
        RGB background;
    } cases[] = {
        {"rgb(128,64,32)", "128,64,32", "128,64,32"},
        {"rgb(50%,50%,50%)", "50,0,0", "50,0,0"},
        {"rgb(100%,0%,0%)", "100,0,0", "100,0,0"},
        {"rgb(10, 20, 30.5)", "10,20,30", "10,20,30"},
        {"hsl(120,100%,50%)", "0,255,0", "0,255,0"},
        {"hsl(120.5,100%,50%)", "0,0,0", "0,0,0"},
        {"hsl(240deg,100%,50%)", "0,0,0", "0,0,0"},
        {"hsl(0.5turn,100%,50%)", "0,0,0", "0,0,0"},
        {"orangered", before, "0,0,0"},
        {"rebeccapurple", before, "0,0,0"},
        {"#0f8", "0,255,136", "0,255,136"},
        {"#00ff88", "0,255,136", "0,255,136"},
        {"#12g", "17,34,0", "17,34,0"},
        {"# 12", "17,34,0", "17,34,0"},
        {"#+f+f+f", "15,15,15", "15,15,15"},
        {"#-f-f-f", "0,0,0", "0,0,0"},
        {"#12345g", "18,52,5", "18,52,5"},
        {"#1\xC3\xA9", "17,0,0", "17,0,0"},
        {"#1234\xC3\xA9", "18,52,0", "18,52,0"},
        {"#g12", before, "0,0,0"},
        {"#+12", before, "0,0,0"},
        {"#ff0000ff", before, "0,0,0"},
    };
    page.script().evaluate("var canvas = document.createElement('canvas'); var ctx = canvas.getContext('2d');"
                           "function drawn() { var d = ctx.getImageData(0, 0, 1, 1).data; return d[0] + ',' + d[1] +"
                           "  ',' + d[2]; }");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        const std::string colour = std::string("'") + c.colour + "'";
        EXPECT_EQ(c.canvas, page.script().text(page.script().evaluate(
                                "ctx.fillStyle = '#0000ff'; ctx.fillRect(0, 0, 4, 4); ctx.fillStyle = " + colour +
                                "; ctx.fillRect(0, 0, 4, 4); drawn()")));
        page.script().evaluate("document.body.style.setProperty('background-color', '#0000ff');"
                               "document.body.style.setProperty('background-color', " +
                               colour + ");");
        page.renderer().renderScene();
        const std::vector<uint8> pixels = page.screenPixels();
        EXPECT_EQ(c.background,
                  std::to_string(pixels[0]) + "," + std::to_string(pixels[1]) + "," + std::to_string(pixels[2]));
    }
}

// A gradient draws as it was when assigned: stops added after the assignment wait for the next one.
TEST_F(JSCanvasHostTest, AGradientDrawsTheStopsItHadWhenAssigned) {
    page.script().evaluate("var ctx = document.createElement('canvas').getContext('2d');"
                           "function drawn() { return Array.prototype.join.call(ctx.getImageData(2, 2, 1, 1).data); }"
                           "var g = ctx.fillStyle = ctx.createLinearGradient(0, 0, 0, 10);"
                           "g.addColorStop(0, 'rgb(255,0,0)'); g.addColorStop(1, 'rgb(255,0,0)');");
    EXPECT_EQ("0,0,0,0", page.script().text(page.script().evaluate("ctx.fillRect(0, 0, 4, 4); drawn()")));
    EXPECT_EQ("255,0,0,255",
              page.script().text(page.script().evaluate("ctx.fillStyle = g; ctx.fillRect(0, 0, 4, 4); drawn()")));
}

// Where the canvas draws otherwise than a browser, what it draws, each beside the ordinary case: a square cap adds
// nothing to the line (a browser extends it by half the line's width); an arc's sweep is taken modulo a whole turn in
// its direction, so one past a full turn draws the remainder (a browser draws the whole circle); destination-over
// scales the destination by its own alpha (a browser reads about 128,0,128,255 over half-transparent red); a radial
// gradient's ramp is centred on the end circle whatever the start circle's centre, and equal circles paint (a
// browser paints nothing).
TEST_F(JSCanvasHostTest, SquareCapsLongArcsDestinationOverAndRadialStartCirclesDrawOtherwiseThanABrowser) {
    page.script().evaluate(
        "function fresh() { var c = document.createElement('canvas'); c.width = c.height = 64;"
        "  var ctx = c.getContext('2d'); ctx.strokeStyle = 'rgb(255,0,0)'; return ctx; }"
        "function rgba(ctx, x, y) { return Array.prototype.join.call(ctx.getImageData(x, y, 1, 1).data); }"
        "function seen(ctx, x, y) { return ctx.getImageData(x, y, 1, 1).data[3] ? 'drawn' : 'empty'; }"
        // A 24-pixel line from x 20 to 44, 10 wide, looked at 3 pixels past its end.
        "function capped(cap) { var ctx = fresh(); ctx.lineWidth = 10; ctx.lineCap = cap;"
        "  ctx.moveTo(20, 32); ctx.lineTo(44, 32); ctx.stroke(); return ctx.lineCap + ' ' + seen(ctx, 47, 32); }"
        // A circle of radius 24 stroked 4 wide, looked at at the angles 0.36 (inside what 7 - 2 pi leaves of a turn
        // from 0), 1.36 (inside it from 1), pi, and -0.36.
        "function arced(start, end, anticlockwise) { var ctx = fresh(); ctx.lineWidth = 4;"
        "  ctx.arc(32, 32, 24, start, end, anticlockwise); ctx.stroke();"
        "  return [0.36, 1.36, Math.PI, -0.36].map(function (a) {"
        "    return seen(ctx, Math.round(32 + 24 * Math.cos(a)), Math.round(32 + 24 * Math.sin(a))); }).join(' '); }"
        "function under(destination) { var ctx = fresh(); ctx.fillStyle = destination; ctx.fillRect(0, 0, 8, 8);"
        "  ctx.globalCompositeOperation = 'destination-over'; ctx.fillStyle = 'rgb(0,0,255)';"
        "  ctx.fillRect(0, 0, 8, 8); return rgba(ctx, 4, 4); }"
        // Red at the start circle to blue at the end circle over the whole canvas, looked at at the end circle's
        // centre and 20 pixels left of it, where the offset start circle is centred.
        "function radial(x0, r0, r1) { var ctx = fresh(); var g = ctx.createRadialGradient(x0, 32, r0, 32, 32, r1);"
        "  g.addColorStop(0, 'rgb(255,0,0)'); g.addColorStop(1, 'rgb(0,0,255)'); ctx.fillStyle = g;"
        "  ctx.fillRect(0, 0, 64, 64); return rgba(ctx, 32, 32) + ' ' + rgba(ctx, 12, 32); }");
    expectAnswers({
        {"capped('round')", "round drawn"},
        {"capped('butt')", "butt empty"},
        {"capped('square')", "square empty"},
        {"arced(0, 2 * Math.PI, false)", "drawn drawn drawn drawn"},
        {"arced(0, 4 * Math.PI, false)", "drawn drawn drawn drawn"},
        {"arced(0, -7, false)", "drawn drawn drawn empty"},
        {"arced(0, 7, true)", "empty drawn drawn drawn"},
        {"arced(0, 7, false)", "drawn empty empty empty"},
        {"arced(1, 8, false)", "empty drawn empty empty"},
        {"arced(0, -7, true)", "empty empty empty drawn"},
        {"under('rgb(255,0,0)')", "255,0,0,255"},
        {"under('rgba(0,0,0,0)')", "0,0,255,255"},
        {"under('rgba(255,0,0,0.5)')", "63,0,128,191"},
        {"radial(32, 0, 32)", "255,0,0,255 95,0,159,255"},
        {"radial(12, 0, 32)", "255,0,0,255 95,0,159,255"},
        {"radial(32, 16, 16)", "248,0,7,255 0,0,255,255"},
    });
}

// More of what the canvas draws otherwise than a browser, each beside the ordinary case: a new context's fill and
// stroke are transparent (a browser's are black); putImageData writes its whole block, whatever dirty rectangle it is
// given; a transform given a number that is not finite makes what is drawn after it vanish until the transform is
// replaced (a browser ignores the call); a WebGL canvas draws nothing onto a 2D one, as its context draws on the
// screen, unless its screencanvas attribute is false.
TEST_F(JSCanvasHostTest, NewContextsDirtyRectanglesNonFiniteTransformsAndWebGLSourcesDrawOtherwiseThanABrowser) {
    page.script().evaluate(
        "function blank() { var c = document.createElement('canvas'); c.width = c.height = 32;"
        "  return c.getContext('2d'); }"
        "function seen(ctx, x, y) { return ctx.getImageData(x, y, 1, 1).data[3] ? 'drawn' : 'empty'; }"
        "function painted(ctx) { var d = ctx.getImageData(0, 0, 32, 32).data;"
        "  for (var i = 3; i < d.length; i += 4) { if (d[i]) return 'drawn'; } return 'empty'; }"
        // What a new context's fill, stroke and text draw, the style set first by set.
        "function styled(set) { var ctx = blank(); set(ctx); ctx.fillRect(0, 0, 8, 8); var fill = seen(ctx, 4, 4);"
        "  ctx = blank(); set(ctx); ctx.lineWidth = 4; ctx.moveTo(0, 16); ctx.lineTo(32, 16); ctx.stroke();"
        "  var stroke = seen(ctx, 16, 16);"
        "  ctx = blank(); set(ctx); ctx.font = '24px sans-serif'; ctx.fillText('W', 2, 24);"
        "  return fill + ' ' + stroke + ' ' + painted(ctx); }"
        // A 4 x 4 block of red put at (8, 8), with the dirty rectangle args, looked at at its first and last pixels.
        "function put(args) { var ctx = blank(); var block = ctx.createImageData(4, 4);"
        "  for (var i = 0; i < block.data.length; i += 4) { block.data[i] = 255; block.data[i + 3] = 255; }"
        "  ctx.putImageData.apply(ctx, [block, 8, 8].concat(args)); return seen(ctx, 8, 8) + ' ' + seen(ctx, 11, 11); }"
        // A square filled after the transform, after a finite translate, and after the transform is set anew.
        "function transformed(call) { var ctx = blank(); ctx.fillStyle = 'rgb(255,0,0)'; call(ctx);"
        "  ctx.fillRect(0, 0, 32, 32); var after = painted(ctx);"
        "  ctx.translate(1, 1); ctx.fillRect(0, 0, 32, 32); var later = painted(ctx);"
        "  ctx.setTransform(1, 0, 0, 1, 0, 0); ctx.fillRect(0, 0, 32, 32);"
        "  return after + ' ' + later + ' ' + painted(ctx); }"
        "function restored() { var ctx = blank(); ctx.fillStyle = 'rgb(255,0,0)'; ctx.save(); ctx.translate(NaN, 0);"
        "  ctx.restore(); ctx.fillRect(0, 0, 32, 32); return painted(ctx); }"
        // A canvas cleared red by WebGL, drawn onto a 2D canvas; screen, its screencanvas attribute if any.
        "function webGLSource(screen) { var c = document.createElement('canvas'); c.width = c.height = 32;"
        "  if (screen) c.setAttribute('screencanvas', screen);"
        "  var gl = c.getContext('webgl'); gl.clearColor(1, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);"
        "  var ctx = blank(); ctx.drawImage(c, 0, 0); return painted(ctx); }"
        "function canvasSource() { var c = blank(); c.fillStyle = 'rgb(255,0,0)'; c.fillRect(0, 0, 32, 32);"
        "  var ctx = blank(); ctx.drawImage(c.canvas, 0, 0); return painted(ctx); }");
    expectAnswers({
        {"styled(function () {})", "empty empty empty"},
        {"styled(function (ctx) { ctx.fillStyle = ctx.strokeStyle = 'black'; })", "drawn drawn drawn"},
        {"put([])", "drawn drawn"},
        {"put([0, 0, 1, 1])", "drawn drawn"},
        {"put([0, 0, 0, 0])", "drawn drawn"},
        {"transformed(function (ctx) { ctx.translate(0, 0); })", "drawn drawn drawn"},
        {"transformed(function (ctx) { ctx.translate(Infinity, 0); })", "empty empty drawn"},
        {"transformed(function (ctx) { ctx.translate(0, NaN); })", "empty empty drawn"},
        {"transformed(function (ctx) { ctx.scale(Infinity, 1); })", "empty empty drawn"},
        {"transformed(function (ctx) { ctx.scale(NaN, 1); })", "empty empty drawn"},
        {"transformed(function (ctx) { ctx.transform(1, 0, 0, 1, -Infinity, 0); })", "empty empty drawn"},
        {"transformed(function (ctx) { ctx.setTransform(1, 0, 0, NaN, 0, 0); })", "empty empty drawn"},
        {"transformed(function (ctx) { ctx.rotate(Infinity); })", "empty empty drawn"},
        {"restored()", "drawn"},
        {"canvasSource()", "drawn"},
        {"webGLSource()", "empty"},
        {"webGLSource('true')", "empty"},
        {"webGLSource('false')", "drawn"},
    });
}

// A resize makes the context anew: every state it reads back is a new context's, and is what it draws with. A game
// that sets a style only when it differs from what it reads draws in that style after a resize. A resize refused
// (past the largest texture) keeps the context and what it reads.
TEST_F(JSCanvasHostTest, AResizedContextReadsTheStateItDrawsWith) {
    page.script().evaluate(
        "var fresh = document.createElement('canvas').getContext('2d');"
        "var STATE = ['fillStyle', 'strokeStyle', 'lineWidth', 'font', 'globalAlpha', 'globalCompositeOperation',"
        "  'textAlign', 'textBaseline', 'lineCap', 'lineJoin'];"
        "function everything(ctx) { ctx.fillStyle = 'rgb(255,0,0)'; ctx.strokeStyle = 'rgb(0,0,255)';"
        "  ctx.lineWidth = 5; ctx.font = '30px sans-serif'; ctx.globalAlpha = 0.5;"
        "  ctx.globalCompositeOperation = 'xor'; ctx.textAlign = 'center'; ctx.textBaseline = 'top';"
        "  ctx.lineCap = 'round'; ctx.lineJoin = 'bevel'; }"
        // A 16 x 16 canvas given its state by set, then given the sizes: its width, its height, its width again.
        "function resized(set, sizes) { var c = document.createElement('canvas'); c.width = c.height = 16;"
        "  var ctx = c.getContext('2d'); set(ctx);"
        "  for (var i = 0; i < sizes.length; ++i) { if (i % 2) c.height = sizes[i]; else c.width = sizes[i]; }"
        "  return ctx; }"
        "function unlikeNew(ctx) {"
        "  return STATE.filter(function (p) { return ctx[p] !== fresh[p]; }).join(' ') || 'as new'; }"
        "function rgba(ctx, x, y) { return Array.prototype.join.call(ctx.getImageData(x, y, 1, 1).data); }"
        // Red filled or stroked over the top left 8 x 8 square, the style set only when it reads otherwise.
        "function drawn(set, sizes) { var ctx = resized(set, sizes);"
        "  if (ctx.fillStyle !== 'rgb(255,0,0)') ctx.fillStyle = 'rgb(255,0,0)';"
        "  ctx.fillRect(0, 0, 8, 8); return rgba(ctx, 4, 4); }"
        "function stroked(set, sizes) { var ctx = resized(set, sizes);"
        "  if (ctx.strokeStyle !== 'rgb(255,0,0)') ctx.strokeStyle = 'rgb(255,0,0)';"
        "  if (ctx.lineWidth !== 8) ctx.lineWidth = 8;"
        "  ctx.beginPath(); ctx.moveTo(0, 4); ctx.lineTo(8, 4); ctx.stroke(); return rgba(ctx, 4, 4); }"
        "function styled(ctx) { ctx.fillStyle = ctx.strokeStyle = 'rgb(255,0,0)'; ctx.lineWidth = 8; }");
    expectAnswers({
        {"unlikeNew(resized(everything, []))",
         "fillStyle strokeStyle lineWidth font globalAlpha globalCompositeOperation textAlign textBaseline lineCap "
         "lineJoin"},
        {"unlikeNew(resized(everything, [32]))", "as new"},
        {"unlikeNew(resized(everything, [16, 32]))", "as new"},
        {"unlikeNew(resized(function (ctx) { ctx.save(); everything(ctx); }, [32]))", "as new"},
        {"unlikeNew(resized(everything, [0, 16, 16]))", "as new"},
        {"unlikeNew(resized(everything, [1e6]))",
         "fillStyle strokeStyle lineWidth font globalAlpha globalCompositeOperation textAlign textBaseline lineCap "
         "lineJoin"},
        {"drawn(styled, [])", "255,0,0,255"},
        {"drawn(styled, [32])", "255,0,0,255"},
        {"drawn(styled, [0, 16, 16])", "255,0,0,255"},
        {"drawn(styled, [1e6])", "255,0,0,255"},
        {"stroked(styled, [])", "255,0,0,255"},
        {"stroked(styled, [32])", "255,0,0,255"},
        {"drawn(function (ctx) { styled(ctx); ctx.translate(100, 0); }, [32])", "255,0,0,255"},
        {"drawn(function (ctx) { styled(ctx); ctx.globalAlpha = 0; }, [32])", "255,0,0,255"},
        {"drawn(function (ctx) { styled(ctx); ctx.globalCompositeOperation = 'destination-out'; }, [32])",
         "255,0,0,255"},
        {"drawn(function (ctx) { styled(ctx); ctx.rect(20, 20, 1, 1); ctx.clip(); }, [32])", "255,0,0,255"},
    });
}

// The context of a canvas of no pixels draws nothing, but answers the objects it makes as any other does:
// getImageData transparent black of the size asked, createImageData its block, gradients that draw elsewhere,
// measureText a width. A size no typed array may hold, or no size, is refused as on any canvas.
TEST_F(JSCanvasHostTest, AContextOfACanvasOfNoPixelsAnswersTheObjectsItMakes) {
    page.script().evaluate(
        "function sized(w, h) { var c = document.createElement('canvas'); var ctx = c.getContext('2d');"
        "  c.width = w; c.height = h; return ctx; }"
        "function block(d) { return d.width + 'x' + d.height + ' ' + d.data.length + ' bytes, '"
        "  + (Array.prototype.every.call(d.data, function (b) { return b === 0; }) ? 'clear' : 'painted'); }"
        "function made(make) { try { return block(make()); } catch (e) { return 'threw ' + e; } }"
        "function red(g) { g.addColorStop(0, 'rgb(255,0,0)'); g.addColorStop(1, 'rgb(255,0,0)'); return g; }"
        // A red gradient made on ctx, filled there and on an ordinary canvas.
        "function gradientFilled(ctx, make) { var g = red(make(ctx)); ctx.fillStyle = g; ctx.fillRect(0, 0, 8, 8);"
        "  var other = sized(8, 8); other.fillStyle = g; other.fillRect(0, 0, 8, 8);"
        "  return g + ' ' + Array.prototype.join.call(other.getImageData(4, 4, 1, 1).data); }"
        "function linear(ctx) { return ctx.createLinearGradient(0, 0, 8, 0); }"
        "function radial(ctx) { return ctx.createRadialGradient(4, 4, 0, 4, 4, 8); }"
        "function measured(ctx) { var m = ctx.measureText('Wide text'); return m.width > 0 && m.height > 0; }");
    expectAnswers({
        {"made(function () { return sized(8, 8).getImageData(0, 0, 3, 2); })", "3x2 24 bytes, clear"},
        {"made(function () { return sized(0, 150).getImageData(0, 0, 3, 2); })", "3x2 24 bytes, clear"},
        {"made(function () { return sized(300, 0).getImageData(-5, 7, 2, 2); })", "2x2 16 bytes, clear"},
        {"made(function () { return sized(0, 0).getImageData(4, 4, -3, 2); })", "3x2 24 bytes, clear"},
        {"made(function () { return sized(0, 150).getImageData(0, 0, 0, 2); })", "threw IndexSizeError"},
        {"made(function () { return sized(8, 8).getImageData(0, 0, 1e5, 1e5); })", "threw IndexSizeError"},
        {"made(function () { return sized(0, 150).getImageData(0, 0, 1e5, 1e5); })", "threw IndexSizeError"},
        {"made(function () { return sized(8, 8).createImageData(4, 5); })", "4x5 80 bytes, clear"},
        {"made(function () { return sized(0, 150).createImageData(4, 5); })", "4x5 80 bytes, clear"},
        {"made(function () { return sized(8, 8).createImageData(1e5, 1e5); })", "threw IndexSizeError"},
        {"made(function () { return sized(0, 150).createImageData(1e5, 1e5); })", "threw IndexSizeError"},
        {"made(function () { return sized(0, 150).createImageData(0, 5); })", "threw IndexSizeError"},
        {"made(function () { return sized(0, 150).createImageData(5); })", "threw Not enought parameters"},
        {"gradientFilled(sized(8, 8), linear)", "[object CanvasGradient] 255,0,0,255"},
        {"gradientFilled(sized(0, 150), linear)", "[object CanvasGradient] 255,0,0,255"},
        {"gradientFilled(sized(300, 0), radial)", "[object CanvasGradient] 255,0,0,255"},
        {"String(sized(0, 150).createPattern(new Image(), 'repeat'))", "[object CanvasPattern]"},
        {"measured(sized(8, 8))", "true"},
        {"measured(sized(0, 150))", "true"},
        {"sized(0, 150).measureText('Wide text').width === sized(8, 8).measureText('Wide text').width", "true"},
    });
}

// Without a typed array the block's bytes show through an external array: indices read and write bytes (writes
// keep the low 8 bits), every other name is an ordinary property.
TEST_F(JSCanvasHostTest, AnExternalArrayShowsTheBlocksBytes) {
    const auto block = std::make_shared<ImageData>(2, 1, new uint8[8]{10, 11, 12, 13, 14, 15, 16, 17}, true);
    const JSObjectRef object = JSImageData::JSClass()->makeObject(page.context(), block, nullptr);
    com::tessarine::service::js::utils::JSUtilities::setPropertyAsObject(page.context(), page.script().globalObject(),
                                                                        "d", object, false);
    expectAnswers({
        {"d.data[7]", "17"},
        {"d.data['8']", "undefined"},
        {"d.data['-1']", "undefined"},
        {"d.data.length", "8"},
        {"d.data[0] = 300, d.data[0]", "44"},
        {"d.data[1] = -1, d.data[1]", "255"},
        {"d.data[2] = 1e12, d.data[2]", "255"},
        {"d.data[3] = NaN, d.data[3]", "0"},
        {"d.data['1abc']", "255"},
        {"d.data[' 4']", "14"},
        {"d.data['0a']", "undefined"},
        {"d.data[9] = 5, d.data[9]", "5"},
        {"typeof d.data.toString", "function"},
        {"d.width = 7, d.width + 'x' + d.height + ' ' + d.length", "2x1 8"},
        {"delete d.data, typeof d.data", "object"},
    });
    EXPECT_EQ(44, block->pixels[0]);
    EXPECT_EQ(0, block->pixels[3]);
    EXPECT_EQ(JSImageData::getNativeImageData(page.context(), object), block);
    EXPECT_FALSE(JSImageData::getNativeImageData(page.context(), page.script().globalObject()));
}

class JSCanvasPackageTest : public GamePackage {
protected:
    // The script helpers every canvas package shares (note, attempt, pixel, pngColourType).
    void copyNotes() const {
        writeGameFile("game/notes.js",
                      readFile(std::string(PEVRIXJS_SERVICE_FIXTURES) + "/canvas-shared/notes.js"));
    }

    // Runs the fixture package name for frames frames and compares its script transcript with its golden.
    ProgramRun runFixture(const std::string& name, unsigned frames, const std::string& options = "",
                          const std::string& environment = "") {
        copyFixture(name);
        copyNotes();
        configure();
        const ProgramRun result = run(PEVRIXJS_PROGRAM, frames, options, environment);
        EXPECT_EQ(0, result.status) << result.output;
        expectGoldenTranscript(name, result.output);
        return result;
    }
};

// The reference scene drawn on a page canvas and straight on the screen: the last frame against its golden.
TEST_F(JSCanvasPackageTest, TheReferenceSceneMatchesItsGoldenOffscreenAndOnTheScreen) {
    // The screen version is the scene's package with a page of its own, without the page canvas.
    for (const char* name : {"canvas-scene", "canvas-screen"}) {
        SCOPED_TRACE(name);
        boost::filesystem::remove_all(package);
        copyFixture("canvas-scene");
        const std::string screenshot = folder.path + "/" + name + ".png";
        const ProgramRun result =
            runFixture(name, 6, "--screenshot '" + screenshot + "'", std::string("FONTCONFIG_FILE=") + PEVRIXJS_TEST_FONTCONFIG);
        const testsupport::PngImage image = testsupport::readPng(screenshot);
        ASSERT_EQ(320u, image.width) << result.output;
        EXPECT_TRUE(testsupport::GoldenImages::matches(std::string("service-") + name + ".png", image.width,
                                                       image.height, image.rgba));
    }
}

TEST_F(JSCanvasPackageTest, TheCanvasElementMakesOneContextAndSizesItsTarget) {
    runFixture("canvas-element", 3);
}

TEST_F(JSCanvasPackageTest, TheContextStateTakesValidValuesAndIgnoresTheRest) {
    runFixture("canvas-state", 3);
}

TEST_F(JSCanvasPackageTest, TheMethodsActOnlyWithTheArgumentsTheyTake) {
    runFixture("canvas-methods", 6);
}

TEST_F(JSCanvasPackageTest, FastFunctionsImageDataAndBadInputDrawWhatTheyShouldAndNothingElse) {
    runFixture("canvas-math", 3);
}

} // namespace
