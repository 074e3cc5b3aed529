// What the 2D context's methods draw, seen from outside: a canvas drawn onto another canvas (or the page) shows
// what was drawn on it, and a whole clear leaves nothing, for every method of the binding's list.

#include "com/tessarine/service/js/core/CanvasDrawingFunctions.h"

#include <gtest/gtest.h>
#include <png.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "support/ImageFixtures.h"
#include "support/PageTestHost.h"

namespace {

using com::tessarine::core::Data;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::util::StringUtils;
using com::tessarine::service::js::core::CanvasDrawingFunctions;
using testsupport::PageTestHost;

// The page's helpers. A case paints the 256 × 256 canvas src through c; then src is drawn onto out twice, once in
// source-over (which leaves out what src did not paint) and once in destination-over onto transparent black (which
// draws the whole quad and gives the same picture), each at its size and scaled; the two pictures must match, and
// src must read all zero after a clear of its whole size.
const char* const HARNESS = R"(
var W = 256, H = 256;
function canvas(w, h) { var e = document.createElement('canvas'); e.width = w; e.height = h; return e; }
var src = canvas(W, H), c = src.getContext('2d');
var out = canvas(2 * W, H), o = out.getContext('2d');
var scratch = canvas(16, 16).getContext('2d');
// An image of islands: squares of four colours, some half transparent, in a transparent sea.
var img = canvas(128, 128), i2 = img.getContext('2d');
for (var k = 0; k < 16; ++k) {
    i2.fillStyle = ['rgb(255,0,0)', 'rgba(0,0,255,0.5)', 'rgb(255,255,0)', 'rgba(0,255,255,0.7)'][k % 4];
    i2.fillRect((k % 4) * 32 + 4, Math.floor(k / 4) * 32 + 4, 20, 20);
}
var gradient = c.createLinearGradient(0, 0, W, H);
gradient.addColorStop(0, 'rgb(255,0,0)');
gradient.addColorStop(1, 'rgb(0,0,255)');
var pattern = c.createPattern(img, 'repeat');
var block = c.createImageData(20, 10);
for (var b = 0; b < block.data.length; b += 4) {
    block.data[b] = 200; block.data[b + 1] = (b * 7) % 256; block.data[b + 2] = 40; block.data[b + 3] = 255;
}
function path(build) { var p = new Path(); build(p); return p; }
function shape(build) { var s = new Shape(), p = new Path(); p.fillStyle = '#8080ff'; build(p); s.addPath(p); return s; }
function drawn(operation) {
    o.globalCompositeOperation = 'source-over';
    o.clearRect(0, 0, 2 * W, H);
    o.globalCompositeOperation = operation;
    o.drawImage(src, 0, 0);
    o.drawImage(src, 0, 0, W, H, W + 3, 5, 250, 240);
    return o.getImageData(0, 0, 2 * W, H).data;
}
// way: how the case draws (a style, or an operation); drawnFromFirst: src is drawn from before it is painted.
function run(paint, way, drawnFromFirst) {
    src.width = 1; src.width = W;
    if (drawnFromFirst) scratch.drawImage(src, 0, 0);
    c.save();
    c.fillStyle = c.strokeStyle = 'rgba(0,160,80,0.8)';
    if (way === 'gradient') c.fillStyle = c.strokeStyle = gradient;
    if (way === 'pattern') c.fillStyle = c.strokeStyle = pattern;
    if (way === 'copy') c.globalCompositeOperation = 'copy';
    c.lineWidth = 5;
    c.font = '40px sans-serif';
    c.beginPath();
    paint();
    c.restore();
    var inPieces = drawn('source-over'), whole = drawn('destination-over');
    // Pixel by pixel as words, byte by byte (a rounding apart) where the words differ.
    var pieceWords = new Uint32Array(inPieces.buffer), wholeWords = new Uint32Array(whole.buffer);
    var differing = 0, painted = 0;
    for (var i = 0; i < wholeWords.length; ++i) {
        if (wholeWords[i] !== 0) ++painted;
        if (pieceWords[i] === wholeWords[i]) continue;
        for (var b = 4 * i; b < 4 * i + 4; ++b) if (Math.abs(inPieces[b] - whole[b]) > 1) ++differing;
    }
    c.clearRect(0, 0, W, H);
    var left = 0, cleared = new Uint32Array(c.getImageData(0, 0, W, H).data.buffer);
    for (var j = 0; j < cleared.length; ++j) if (cleared[j] !== 0) ++left;
    // In a colour every case paints; a gradient or pattern may paint nothing (a path drawn with a pattern from its
    // buffers), alike drawn whole or in pieces.
    return 'differing ' + differing + ', left ' + left + (painted > 0 || way !== 'colour' ? '' : ', nothing painted');
}
)";

// The cases of each drawing method, at ordinary and at far coordinates (which a float origin and size would let
// swallow the drawing's other end). Keyed by the binding's method names.
const std::map<std::string, std::vector<const char*>> DRAWINGS = {
    {"drawImage",
     {"c.drawImage(img, 20, 30)", "c.drawImage(img, 40, 20, 100, 90)",
      "c.drawImage(img, 10, 10, 64, 64, 100, 120, 90, 70)", "c.drawImage(img, 5, 5, 14, 14, -1e8, 10, 1e8 + 120, 50)",
      "c.drawImage(img, 5, 5, 14, 14, 30, -1e30, 60, 1e38)"}},
    {"clearRect",
     {"c.fillRect(0, 0, 200, 200); c.clearRect(50, 50, 60, 60)",
      "c.fillRect(0, 0, 200, 200); c.clearRect(-1e30, 40, 2e30, 20)"}},
    {"fillRect",
     {"c.fillRect(20, 30, 100, 60)", "c.fillRect(100, 50, 10, -1e30)", "c.fillRect(100, 50, 10, -1e8)",
      "for (var k = 0; k < 8; ++k) { c.fillRect(196, k * 30, 30 + k, 20); c.fillRect(-1e8, k * 30 + 22, 1e8 + 10 + k, "
      "2); }"}},
    {"strokeRect", {"c.strokeRect(20, 30, 100, 60)", "c.strokeRect(100, 50, 10, -1e8)"}},
    {"beginPath", {"c.beginPath(40, 40); c.lineTo(200, 60); c.lineTo(90, 200); c.fill()"}},
    {"stroke",
     {"c.moveTo(20, 20); c.lineTo(200, 60); c.lineTo(90, 200); c.stroke()",
      "c.moveTo(20, 20); c.lineTo(120, -1e8); c.lineTo(220, 200); c.stroke()",
      "c.stroke(path(function (p) { p.moveTo(30, 200); p.lineTo(220, 30); }))"}},
    {"lineTo", {"c.moveTo(30, 30); c.lineTo(220, 40); c.lineTo(120, 220); c.fill()"}},
    {"moveTo", {"c.moveTo(30, 30); c.lineTo(220, 40); c.moveTo(-1e30, 100); c.lineTo(100, 120); c.stroke()"}},
    {"arc", {"c.arc(128, 128, 60, 0, 5); c.fill()", "c.moveTo(128, -1e8); c.arc(128, 128, 50, 0, 3); c.fill()"}},
    {"arcTo",
     {"c.moveTo(20, 20); c.arcTo(200, 20, 200, 200, 50); c.lineTo(200, 200); c.stroke()",
      "c.moveTo(-1e8, 20); c.arcTo(200, 20, 200, 200, 50); c.stroke()"}},
    {"fill",
     {"c.rect(30, 40, 100, 80); c.fill()",
      "c.fill(path(function (p) { p.moveTo(30, 200); p.lineTo(220, 30); p.lineTo(220, 220); }))",
      "c.moveTo(60, 60); c.lineTo(200, -1e30); c.lineTo(220, 200); c.fill()"}},
    {"bezierCurveTo",
     {"c.moveTo(20, 200); c.bezierCurveTo(60, 20, 180, 20, 230, 200); c.fill()",
      "c.moveTo(20, 200); c.bezierCurveTo(60, -1e8, 180, 20, 230, 200); c.stroke()"}},
    {"quadraticCurveTo",
     {"c.moveTo(20, 200); c.quadraticCurveTo(128, 0, 230, 200); c.fill()",
      "c.moveTo(20, 200); c.quadraticCurveTo(128, -1e8, 230, 200); c.stroke()"}},
    {"closePath", {"c.moveTo(100, 100); c.lineTo(200, 100); c.lineTo(150, 200); c.closePath(); c.stroke()"}},
    {"fillText", {"c.fillText('Wide', 20, 100)", "c.translate(-1e8, 0); c.fillText('Far', 1e8 + 20, 100)"}},
    {"strokeText", {"c.strokeText('Wide', 20, 100)", "c.translate(0, -1e8); c.strokeText('Far', 20, 1e8 + 100)"}},
    {"putImageData",
     {"c.putImageData(block, 30, 40)", "c.putImageData(block, -10, -5)", "c.putImageData(block, 250, 250)"}},
    {"clip",
     {"c.rect(30, 30, 100, 100); c.clip(); c.fillRect(0, 0, 256, 256)",
      "c.rect(-1e30, 30, 2e30, 100); c.clip(); c.fillRect(20, 0, 100, 256)"}},
    {"rect", {"c.rect(20, 20, 100, 80); c.fill()", "c.rect(-1e30, 20, 2e30, 30); c.fill()"}},
    {"fillPath",
     {"c.fillPath(path(function (p) { p.moveTo(30, 30); p.lineTo(220, 60); p.lineTo(60, 220); }))",
      "c.translate(40, 30); c.rotate(0.4); c.fillPath(path(function (p) { p.rect(20, 10, 120, 40); }))",
      "c.fillPath(path(function (p) { p.moveTo(30, 30); p.lineTo(220, -1e30); p.lineTo(60, 220); }))"}},
    {"strokePath",
     {"c.strokePath(path(function (p) { p.moveTo(30, 30); p.lineTo(220, 60); p.lineTo(60, 220); }))",
      "c.scale(2, 1.5); c.strokePath(path(function (p) { p.moveTo(10, 10); p.lineTo(100, 120); }))"}},
    {"fillShape",
     {"c.fillShape(shape(function (p) { p.rect(60, 80, 90, 60); }))",
      "c.translate(100, 50); c.rotate(0.5); c.fillShape(shape(function (p) { p.rect(0, 0, 90, 60); }))",
      "c.fillShape(shape(function (p) { p.rect(-1e8, 80, 1e8 + 150, 20); }))"}},
    {"clear", {"c.fillStyle = 'rgb(0,0,255)'; c.clear()"}},
    {"clearWithinScissor", {"c.fillStyle = 'rgb(0,0,255)'; c.clearWithinScissor()"}},
    {"addLines",
     {"c.addLines([100, 100, 200, 100, 200, 100, 150, 200, 150, 200, 100, 100]); c.fill()",
      "c.addLines([30, 30, 220, 200, 220, 30, 30, -1e8]); c.stroke()"}},
    {"addLineStrip",
     {"c.moveTo(100, 100); c.addLineStrip([200, 100, 150, 200]); c.closePath(); c.fill()",
      "c.moveTo(100, 100); c.addLineStrip([200, 100, 150, -1e8]); c.closePath(); c.fill()",
      "c.moveTo(20, 20); c.addLineStrip([230, 40, 60, 230]); c.stroke()"}},
    {"translate",
     {"c.translate(60, 40); c.fillRect(0, 0, 50, 50)", "c.translate(-1e8, 0); c.fillRect(1e8, 10, 60, 60)"}},
    {"rotate",
     {"c.rotate(0.3); c.fillRect(60, 20, 80, 40)",
      "c.translate(128, 128); c.rotate(2e8); c.fillRect(-40, -20, 80, 40)"}},
    {"scale", {"c.scale(2, 3); c.fillRect(10, 10, 30, 20)", "c.scale(1e8, 1); c.fillRect(-1, 10, 2, 20)"}},
    {"setTransform", {"c.setTransform(1, 0.2, -0.3, 1, 40, 30); c.fillRect(0, 0, 80, 60)"}},
    {"transform", {"c.transform(1.5, 0, 0, 0.5, -1e8, 10); c.fillRect(1e8 / 1.5, 0, 60, 60)"}},
};

// The methods that draw nothing themselves: they change the drawing state (used by the cases above), answer, or
// end the context.
const std::set<std::string> DRAWING_NOTHING = {
    "save",         "restore",         "dispose",       "measureText",          "endPath",
    "getImageData", "createImageData", "createPattern", "createRadialGradient", "createLinearGradient"};

const struct {
    const char* way;
    bool drawnFromFirst;
} RUNS[] = {{"colour", false}, {"colour", true}, {"gradient", true}, {"pattern", true}, {"copy", true}};

class CanvasDrawingFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!page.ready()) {
            GTEST_SKIP() << "no OpenGL ES 2.0 renderer";
        }
        page.script().evaluate(HARNESS);
    }

    PageTestHost page;
};

// Every method of the binding's list is a drawing with its cases or is listed as drawing nothing, so a method added
// later cannot be left out. Each case, in each style and operation (drawn from before it is painted, and in a
// colour also drawn from only after it is painted): the canvas drawn leaving out what it did not paint gives the
// picture of the canvas drawn whole, and a clear of its whole size leaves nothing.
TEST_F(CanvasDrawingFunctionsTest, EveryDrawingShowsWhereTheCanvasIsDrawnAndAWholeClearLeavesNothing) {
    for (const JSStaticFunction* function = CanvasDrawingFunctions::getFunctions(); function->name != nullptr;
         ++function) {
        const std::string name = function->name;
        const auto drawing = DRAWINGS.find(name);
        if (drawing == DRAWINGS.end()) {
            EXPECT_EQ(1u, DRAWING_NOTHING.count(name)) << name << " is neither a drawing with cases nor listed";
            continue;
        }
        EXPECT_EQ(0u, DRAWING_NOTHING.count(name)) << name;
        for (const char* paint : drawing->second) {
            for (const auto& run : RUNS) {
                SCOPED_TRACE(std::string(paint) + " in " + run.way + (run.drawnFromFirst ? ", drawn from first" : ""));
                EXPECT_EQ("differing 0, left 0", page.script().text(page.script().evaluate(
                                                     std::string("run(function () { ") + paint + "; }, '" + run.way +
                                                     "', " + (run.drawnFromFirst ? "true" : "false") + ")")));
            }
        }
    }
}

// A green triangle of the host's own line strip on a canvas on the page: the page shows it, and a clear of the
// whole canvas leaves nothing of it; in a gradient or a pattern it paints as in a colour.
TEST_F(CanvasDrawingFunctionsTest, AFillOfTheHostsLineStripShowsOnThePageAndAWholeClearEmptiesIt) {
    page.script().evaluate("var shown = canvas(W, H); document.body.appendChild(shown);"
                           "var s = shown.getContext('2d'); s.fillStyle = 'rgb(0,255,0)';"
                           "s.moveTo(100, 100); s.addLineStrip([200, 100, 150, 200]); s.closePath(); s.fill();"
                           "function at(x, y) { return Array.prototype.join.call(s.getImageData(x, y, 1, 1).data); }");
    EXPECT_EQ("0,255,0,255", page.script().text(page.script().evaluate("at(150, 130)")));
    page.renderer().renderScene();
    const std::vector<uint8> screen = page.screenPixels();
    const std::size_t green = (130u * 320u + 150u) * 4u;
    EXPECT_EQ(0, screen[green]);
    EXPECT_EQ(255, screen[green + 1]);
    EXPECT_EQ("0,0,0,0", page.script().text(page.script().evaluate("s.clearRect(0, 0, W, H); at(150, 130)")));
    // Filled in a gradient or a pattern, which fill the strip's box through its mask, the triangle paints too.
    page.script().evaluate("var g = s.createLinearGradient(0, 0, W, 0); g.addColorStop(0, 'rgb(0,255,0)');"
                           "g.addColorStop(1, 'rgb(0,255,0)');"
                           "var tile = canvas(4, 4), t = tile.getContext('2d'); t.fillStyle = 'rgb(0,255,0)';"
                           "t.fillRect(0, 0, 4, 4);"
                           "function strip(style) { s.clearRect(0, 0, W, H); s.fillStyle = style; s.beginPath();"
                           "  s.moveTo(100, 100); s.addLineStrip([200, 100, 150, 200]); s.closePath(); s.fill();"
                           "  return at(150, 130) + ' ' + at(150, 90); }");
    EXPECT_EQ("0,255,0,255 0,0,0,0", page.script().text(page.script().evaluate("strip(g)")));
    EXPECT_EQ("0,255,0,255 0,0,0,0",
              page.script().text(page.script().evaluate("strip(s.createPattern(tile, 'repeat'))")));
}

// A source thinner than a float's step at its place cannot be cut to the pieces a canvas painted: it is drawn once,
// whatever the number of islands (the canvas is drawn from before it is painted, so each island is a piece), as one
// a pixel wide is.
TEST_F(CanvasDrawingFunctionsTest, ASourceThinnerThanAFloatStepIsDrawnOnceHoweverManyIslandsItsCanvasHas) {
    for (const int islands : {1, 2, 4}) {
        for (const char* width : {"1e-6", "1"}) {
            SCOPED_TRACE(std::to_string(islands) + " islands, " + width + " wide");
            EXPECT_EQ("255,128,128,255",
                      page.script().text(page.script().evaluate(
                          "var off = canvas(W, H), f = off.getContext('2d'); scratch.drawImage(off, 0, 0);"
                          "f.fillStyle = 'rgba(255,0,0,0.5)';"
                          "f.fillRect(100, 0, 10, 10);"
                          "for (var k = 1; k < " +
                          std::to_string(islands) +
                          "; ++k) f.fillRect(100, k * 60, 10, 10);"
                          "var white = canvas(64, 64), w = white.getContext('2d');"
                          "w.fillStyle = 'white'; w.fillRect(0, 0, 64, 64);"
                          "w.drawImage(off, 104, 0, " +
                          width +
                          ", 10, 0, 0, 50, 50);"
                          "Array.prototype.join.call(w.getImageData(20, 20, 1, 1).data)")));
        }
    }
}

// A source past the image's edge is cut to the image, and the destination in proportion; a source or destination
// of no width or height, or not finite, draws nothing; a negative size moves its rectangle's origin and flips
// nothing: what a browser draws, from an image and from a canvas (whose texture past its edge a stroke at far
// coordinates painted white), by the method and by the fast function, on a transparent 6 × 2 canvas. The sources are
// 3 × 1: red, green, blue.
TEST_F(CanvasDrawingFunctionsTest, AnImageIsDrawnCutToItsEdgesAsInABrowser) {
    const std::vector<uint8> file =
        testsupport::imagefixtures::png(3, 1, PNG_COLOR_TYPE_RGB, 8, {255, 0, 0, 0, 255, 0, 0, 0, 255});
    const auto data = std::make_shared<Data>(const_cast<uint8*>(file.data()), static_cast<uint32>(file.size()), true);
    page.script().evaluate("var photo = new Image(); photo.src = 'data:image/png;base64," +
                           StringUtils::base64Encode(data) + "';");
    for (int frame = 0; frame < 3; ++frame) {
        page.renderer().renderScene();
        page.script().runMainLoop();
    }
    ASSERT_EQ("3", page.script().text(page.script().evaluate("photo.width")));
    page.script().evaluate(R"(
        var sheet = canvas(3, 1), h = sheet.getContext('2d');
        h.strokeStyle = 'white';
        h.strokeRect(-1e9, 0.17, 3e38, 7.14);
        ['red', 'lime', 'blue'].forEach(function (colour, x) { h.fillStyle = colour; h.fillRect(x, 0, 1, 1); });
        var t = canvas(6, 2).getContext('2d');
        var names = {'255,0,0,255': 'r', '0,255,0,255': 'g', '0,0,255,255': 'b', '255,255,255,255': 'w',
                     '0,0,0,0': '.'};
        function drawn(draw) {
            t.clearRect(0, 0, 6, 2);
            draw();
            var d = t.getImageData(0, 0, 6, 2).data, text = '';
            for (var i = 0; i < d.length; i += 4) {
                text += (i === 24 ? '|' : '') + (names[Array.prototype.slice.call(d, i, i + 4).join()] || '?');
            }
            return text;
        }
    )");
    const struct {
        const char* arguments;
        const char* browser;
    } cases[] = {
        {"0, 0", "rgb...|......"},
        {"1, 1, 3, 1", "......|.rgb.."},
        {"1, 0, 2, 1, 0, 0, 2, 1", "gb....|......"},
        {"0, 0, 3, 1, 2, 1, 3, 1", "......|..rgb."},
        {"0, 0, 0, 1, 0, 0, 6, 2", "......|......"},
        {"0, 0, 3, 0, 0, 0, 6, 2", "......|......"},
        {"0, 0, 3, 1, 0, 0, 0, 2", "......|......"},
        {"1, 0, 4, 1, 0, 0, 4, 1", "gb....|......"},
        {"-1, 0, 3, 1, 0, 0, 3, 1", ".rg...|......"},
        {"0, -1, 3, 2, 0, 0, 3, 2", "......|rgb..."},
        {"0, 0, 3, 2, 0, 0, 3, 2", "rgb...|......"},
        {"-3, 0, 9, 1, -3, 1, 9, 1", "......|rgb..."},
        {"-1, 0, 5, 1, 0, 1, 5, 1", "......|.rgb.."},
        {"3, 0, 2, 1, 0, 0, 2, 1", "......|......"},
        {"0, 1, 3, 1, 0, 0, 3, 1", "......|......"},
        {"3, 0, -2, 1, 0, 0, 2, 1", "gb....|......"},
        {"0, 0, 2, 1, 2, 0, -2, 1", "rg....|......"},
        {"3, 1, -2, -1, 4, 2, -2, -1", "......|..gb.."},
        {"2, 0, -4, 1, 0, 0, 4, 1", "..rg..|......"},
        {"NaN, 0, 3, 1, 0, 0, 3, 1", "......|......"},
        {"0, 0, Infinity, 1, 0, 0, 3, 1", "......|......"},
        {"0, 0, 3, 1, 0, 0, Infinity, 1", "......|......"},
        {"0, 0, 3, 1, -Infinity, 0, Infinity, 2", "......|......"},
    };
    for (const char* source : {"photo", "sheet"}) {
        for (const char* call : {"t.drawImage(", "Math.qplxdrawimage.call(t, "}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(call) + source + ", " + c.arguments + ")");
                EXPECT_EQ(c.browser,
                          page.script().text(page.script().evaluate(std::string("drawn(function () { ") + call +
                                                                    source + ", " + c.arguments + "); })")));
            }
        }
    }
}

// A stroke at far coordinates paints inside the canvas what the same stroke at near ones paints, and a copy of the
// canvas drawn from a source past its edges paints no more pixels than the canvas has.
TEST_F(CanvasDrawingFunctionsTest, AStrokeAtFarCoordinatesPaintsInsideTheCanvasWhatANearOnePaints) {
    EXPECT_EQ("17 17 true", page.script().text(page.script().evaluate(R"(
        function stroked(x, width) {
            var e = canvas(17, 1), s = e.getContext('2d');
            s.strokeStyle = 'white';
            s.strokeRect(x, 0.17, width, 7.14);
            return e;
        }
        var far = stroked(-1e9, 3e38), near = stroked(-10, 100);
        function painted(context, w, h) {
            var d = context.getImageData(0, 0, w, h).data, n = 0;
            for (var i = 3; i < d.length; i += 4) if (d[i] !== 0) ++n;
            return n;
        }
        var copy = canvas(34, 4).getContext('2d');
        copy.drawImage(far, 0, 0, 34, 4, 0, 0, 34, 4);
        var same = Array.prototype.join.call(far.getContext('2d').getImageData(0, 0, 17, 1).data) ===
                   Array.prototype.join.call(near.getContext('2d').getImageData(0, 0, 17, 1).data);
        painted(far.getContext('2d'), 17, 1) + ' ' + painted(copy, 34, 4) + ' ' + same
    )")));
}

// A canvas made with supersampling is as big as its width and height say, whatever form of drawImage draws it, by
// the method and by the fast function, on either GL version: an 8 × 8 green canvas drawn at (4, 4) covers (11, 11)
// and stops before (12, 12).
TEST(CanvasDrawImageSizeTest, EveryFormDrawsASupersampledCanvasAtItsOwnSize) {
    for (const bool openGLES2 : {true, false}) {
        PageTestHost page(openGLES2);
        ASSERT_TRUE(page.ready());
        page.script().evaluate(
            "function canvas(w, h) { var e = document.createElement('canvas'); e.width = w; e.height = h; return e; }"
            "var fine = canvas(8, 8), f = fine.getContext('2d', {supersampling: 2});"
            "f.fillStyle = 'rgb(0,255,0)'; f.fillRect(0, 0, 8, 8);"
            "var out = canvas(32, 32), o = out.getContext('2d');"
            "function at(x, y) { return Array.prototype.join.call(o.getImageData(x, y, 1, 1).data); }"
            "function drawn(draw) { o.clearRect(0, 0, 32, 32); draw(); return at(11, 11) + '|' + at(12, 12); }");
        for (const char* call : {"o.drawImage(", "Math.qplxdrawimage.call(o, "}) {
            for (const char* arguments : {"4, 4", "4, 4, 8, 8", "0, 0, 8, 8, 4, 4, 8, 8"}) {
                SCOPED_TRACE(std::string(openGLES2 ? "GL ES 2: " : "GL ES 1.1: ") + call + "fine, " + arguments + ")");
                EXPECT_EQ("0,255,0,255|0,0,0,0",
                          page.script().text(page.script().evaluate(std::string("drawn(function () { ") + call +
                                                                    "fine, " + arguments + "); })")));
            }
        }
    }
}

// A picture the texture reducer halved is drawn at its own size and read at its own coordinates by every form of
// drawImage, whatever supersampling new canvases take by default (the halved picture is a target made with it), by
// the method and by the fast function, on either GL version; a picture one pixel wide stays one pixel wide. The
// 300 × 20 picture is red left of x 150 and blue from it; the 1 × 300 one is green.
TEST(CanvasDrawImageSizeTest, EveryFormDrawsAHalvedPictureAtItsOwnSizeWhateverTheDefaultSupersampling) {
    std::vector<uint8> halves;
    for (uint32 y = 0; y < 20; ++y) {
        for (uint32 x = 0; x < 300; ++x) {
            const uint8 left = x < 150 ? 255 : 0;
            halves.insert(halves.end(), {left, 0, static_cast<uint8>(255 - left)});
        }
    }
    const auto uri = [](const std::vector<uint8>& file) {
        const auto data =
            std::make_shared<Data>(const_cast<uint8*>(file.data()), static_cast<uint32>(file.size()), true);
        return "data:image/png;base64," + StringUtils::base64Encode(data);
    };
    const std::string wide = uri(testsupport::imagefixtures::png(300, 20, PNG_COLOR_TYPE_RGB, 8, halves));
    const std::string narrow = uri(testsupport::imagefixtures::flatPng(1, 300, {0, 255, 0, 255}));
    const struct {
        const char* arguments;
        const char* at;
        const char* browser;
    } cases[] = {
        {"wide, 4, 4", "at(302, 10) + '|' + at(305, 10)", "0,0,255,255|0,0,0,0"},
        {"wide, 4, 4, 300, 20", "at(302, 10) + '|' + at(305, 10)", "0,0,255,255|0,0,0,0"},
        {"wide, 150, 0, 150, 20, 4, 4, 150, 20", "at(10, 10) + '|' + at(152, 10)", "0,0,255,255|0,0,255,255"},
        {"wide, 0, 0, 150, 20, 4, 4, 150, 20", "at(140, 10) + '|' + at(156, 10)", "255,0,0,255|0,0,0,0"},
        {"narrow, 4, 4", "at(4, 200) + '|' + at(6, 200)", "0,255,0,255|0,0,0,0"},
        {"narrow, 0, 0, 1, 300, 4, 4, 1, 300", "at(4, 200) + '|' + at(6, 200)", "0,255,0,255|0,0,0,0"},
    };
    const int32 threshold = GraphicsContext::getDefaultTextureReducerThreshold();
    const float32 supersampling = GraphicsContext::getDefaultSuperSampling();
    GraphicsContext::setDefaultTextureReducerThreshold(64);
    for (const bool openGLES2 : {true, false}) {
        for (const float32 factor : {1.0f, 1.5f, 2.0f}) {
            GraphicsContext::setDefaultSuperSampling(factor);
            PageTestHost page(openGLES2);
            ASSERT_TRUE(page.ready());
            page.script().evaluate("var wide = new Image(), narrow = new Image(); wide.src = '" + wide +
                                   "'; narrow.src = '" + narrow + "';");
            page.script().evaluate(
                "var out = document.createElement('canvas'); out.width = out.height = 320;"
                "var o = out.getContext('2d', {supersampling: 1});"
                "function at(x, y) { return Array.prototype.join.call(o.getImageData(x, y, 1, 1).data); }");
            for (int frame = 0; frame < 5; ++frame) {
                page.renderer().renderScene();
                page.script().runMainLoop();
            }
            ASSERT_EQ("300 1", page.script().text(page.script().evaluate("wide.width + ' ' + narrow.width")));
            for (const char* call : {"o.drawImage(", "Math.qplxdrawimage.call(o, "}) {
                for (const auto& c : cases) {
                    SCOPED_TRACE(std::string(openGLES2 ? "GL ES 2" : "GL ES 1.1") + ", supersampling " +
                                 std::to_string(factor) + ": " + call + c.arguments + ")");
                    const std::string draw = std::string("o.clearRect(0, 0, 320, 320); ") + call + c.arguments + "); ";
                    EXPECT_EQ(c.browser, page.script().text(page.script().evaluate(draw + c.at)));
                }
            }
        }
    }
    GraphicsContext::setDefaultSuperSampling(supersampling);
    GraphicsContext::setDefaultTextureReducerThreshold(threshold);
}

} // namespace
