// Opaque pictures and canvases drawn scaled or at a fraction of a pixel stay opaque up to their edges, as in a
// browser, which clamps filtering to the image's edge: nothing of their larger textures past the content shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/graphics/gles2/BatchRenderer.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/service/js/TextureReducerRules.h"
#include "com/tessarine/service/js/WebKitTexture.h"
#include "support/GLCallCounter.h"
#include "support/ImageFixtures.h"
#include "support/ReducerPageTest.h"

namespace {

using com::tessarine::core::Data;
using com::tessarine::core::util::StringUtils;
using com::tessarine::service::js::TextureReducerRules;
using com::tessarine::service::js::WebKitTexture;

const struct { uint32 width, height; } EDGE_CASE_SIZES[] = {{1, 1}, {3, 3}, {12, 12}, {100, 100}, {257, 257}, {10, 7}};

// The texture reducer halves pictures whose texture is wider or higher than this: of the sizes above, 100 and 257.
const int32 REDUCER_THRESHOLD = 64;

// The sources of each size, drawn onto a transparent target at each scale and position; a case answers the edges
// (of the pixels whose centres lie inside the drawing) that hold a pixel less than opaque, with the least alpha.
const char* const EDGES_HARNESS = R"(
var SIDE = 1040;
function canvas(w, h) { var e = document.createElement('canvas'); e.width = w; e.height = h; return e; }
var t = canvas(SIDE, SIDE).getContext('2d');
function painted(w, h) {
    var e = canvas(w, h), g = e.getContext('2d');
    g.fillStyle = 'rgb(200, 60, 20)';
    g.fillRect(0, 0, w, h);
    return e;
}
function sampled(w, h) {
    var e = canvas(w, h), g = e.getContext('2d', {multisampling: 4});
    g.fillStyle = 'rgb(60, 20, 200)';
    g.fillRect(0, 0, w, h);
    return e;
}
function resized(w, h) {
    var e = painted(w + 5, h + 9);
    e.width = w;
    e.height = h;
    var g = e.getContext('2d');
    g.fillStyle = 'rgb(20, 200, 60)';
    g.fillRect(0, 0, w, h);
    return e;
}
function written(w, h) {
    var e = canvas(w, h), g = e.getContext('2d'), d = g.createImageData(w, h);
    for (var i = 0; i < d.data.length; ++i) {
        d.data[i] = i % 4 === 3 ? 255 : 90;
    }
    g.putImageData(d, 0, 0);
    return e;
}
function picture(uri) { var p = new Image(); p.src = uri; return p; }
// The first and last pixel whose centre lies inside [from, from + size) by more than a hair, within the target.
function span(from, size) {
    var first = Math.max(0, Math.floor(from - 0.5 + 0.01) + 1);
    var last = Math.min(SIDE - 1, Math.ceil(from + size - 0.5 - 0.01) - 1);
    return [first, last];
}
function edgeFaults(x, y, w, h) {
    var cs = span(x, w), rs = span(y, h), text = '';
    if (cs[0] > cs[1] || rs[0] > rs[1]) {
        return 'nothing inside';
    }
    var lines = {top: [cs[0], rs[0], cs[1] - cs[0] + 1, 1], bottom: [cs[0], rs[1], cs[1] - cs[0] + 1, 1],
                 left: [cs[0], rs[0], 1, rs[1] - rs[0] + 1], right: [cs[1], rs[0], 1, rs[1] - rs[0] + 1]};
    for (var name in lines) {
        var l = lines[name], d = t.getImageData(l[0], l[1], l[2], l[3]).data, faults = 0, least = 255;
        for (var i = 3; i < d.length; i += 4) {
            if (d[i] !== 255) {
                ++faults;
                least = Math.min(least, d[i]);
            }
        }
        if (faults > 0) {
            text += ' ' + name + ' ' + faults + '/' + (d.length / 4) + ' alpha ' + least;
        }
    }
    return text;
}
function drawn(source, w, h, scale, at) {
    t.clearRect(0, 0, SIDE, SIDE);
    t.drawImage(source, at, at, w * scale, h * scale);
    return edgeFaults(at, at, w * scale, h * scale);
}
function tiled(source, w, h, scale, at) {
    t.clearRect(0, 0, SIDE, SIDE);
    t.save();
    t.translate(at, at);
    t.scale(scale, scale);
    t.fillStyle = t.createPattern(source, 'repeat');
    t.fillRect(0, 0, 2 * w, 2 * h);
    t.restore();
    return edgeFaults(at, at, 2 * w * scale, 2 * h * scale);
}
)";

std::string flatPngDataUri(uint32 width, uint32 height, const std::vector<uint8>& rgba) {
    const std::vector<uint8> file = testsupport::imagefixtures::flatPng(width, height, rgba);
    const auto data = std::make_shared<Data>(const_cast<uint8*>(file.data()), static_cast<uint32>(file.size()), true);
    return "data:image/png;base64," + StringUtils::base64Encode(data);
}

class ScaledDrawingEdgesTest : public testsupport::ReducerPageTest {
protected:
    ScaledDrawingEdgesTest() : ReducerPageTest(REDUCER_THRESHOLD) {}
};

TEST_P(ScaledDrawingEdgesTest, OpaqueSourcesStayOpaqueAtEveryEdgeWhenDrawnScaledOrAtAFraction) {
    evaluate(EDGES_HARNESS);
    // Whole pictures are kept from the reducer by a rule naming their sources; halved ones differ in colour, so
    // that their sources do not match the rule.
    TextureReducerRules rules;
    evaluate("var sources = {};");
    for (const auto& size : EDGE_CASE_SIZES) {
        const std::string key = std::to_string(size.width) + "x" + std::to_string(size.height);
        const std::string whole = flatPngDataUri(size.width, size.height, {200, 60, 20, 255});
        const std::string halved = flatPngDataUri(size.width, size.height, {20, 60, 200, 255});
        rules.addDenyRule(whole);
        const std::string w = std::to_string(size.width), h = std::to_string(size.height);
        evaluate("sources['" + key + "'] = {picture: picture('" + whole + "'), halved: picture('" + halved +
                 "'), canvas: painted(" + w + ", " + h + "), resized: resized(" + w + ", " + h +
                 "), written: written(" + w + ", " + h + "), sampled: sampled(" + w + ", " + h + ")};");
    }
    WebKitTexture::setTextureReducerRules(rules);
    const char* const allLoaded = "Object.keys(sources).every(function (k) { "
                                  "return sources[k].picture.width > 0 && sources[k].halved.width > 0; })";
    ASSERT_TRUE(framesUntil(allLoaded)) << "the pictures did not load";

    const char* const kinds[] = {"picture", "halved", "canvas", "resized", "written", "sampled"};
    const char* const scales[] = {"1", "2.5", "4"};
    const char* const positions[] = {"0", "0.3", "7.61"};
    for (const auto& size : EDGE_CASE_SIZES) {
        const std::string key = std::to_string(size.width) + "x" + std::to_string(size.height);
        const std::string sides = std::to_string(size.width) + ", " + std::to_string(size.height);
        for (const char* kind : kinds) {
            for (const char* scale : scales) {
                for (const char* at : positions) {
                    const std::string source = "sources['" + key + "']." + kind;
                    const std::string placed = sides + ", " + scale + ", " + at;
                    SCOPED_TRACE(std::string(kind) + " " + key + " at " + at + " times " + scale);
                    EXPECT_EQ("", evaluate("drawn(" + source + ", " + placed + ")")) << "drawn";
                    if (std::string(kind) == "picture" || std::string(kind) == "canvas") {
                        EXPECT_EQ("", evaluate("tiled(" + source + ", " + placed + ")")) << "as a pattern";
                    }
                }
            }
        }
    }
    // The reducer did halve what it should: the halved cases above drew its targets.
    const auto halved =
        std::dynamic_pointer_cast<WebKitTexture>(page.nodeOf(page.script().evaluate("sources['257x257'].halved")));
    ASSERT_TRUE(halved && halved->getTextureFrame());
    EXPECT_EQ(0.5f, halved->getTextureFrame()->getScale());
}

// A halved picture keeps its own size, odd or even, as its texture holds a texel for each two pixels of a side and one
// for an odd side's last pixel: its element's size, a second element's of its source (made from the cached picture)
// and the size drawImage draws it at with none given, up to its last column and row and no further.
TEST_P(ScaledDrawingEdgesTest, AHalvedPictureKeepsItsOwnSizeOddOrEven) {
    evaluate(EDGES_HARNESS);
    evaluate("function alphaAt(x, y) { return t.getImageData(x, y, 1, 1).data[3]; }"
             "function drawnWhole(p) {"
             "  t.clearRect(0, 0, SIDE, SIDE); t.drawImage(p, 3, 3);"
             "  return [p.width, p.height, edgeFaults(3, 3, p.width, p.height), alphaAt(3 + p.width, 4),"
             "          alphaAt(4, 3 + p.height)].join('|');"
             "}");
    const struct {
        uint32 width, height, texelsWide, texelsHigh;
    } sizes[] = {{301, 21, 151, 11}, {5, 67, 3, 34}, {300, 20, 150, 10}, {257, 257, 129, 129}};
    for (const auto& size : sizes) {
        const std::string w = std::to_string(size.width), h = std::to_string(size.height);
        SCOPED_TRACE(w + "x" + h);
        const std::string uri = flatPngDataUri(size.width, size.height, {20, 60, 200, 255});
        evaluate("var first = picture('" + uri + "');");
        ASSERT_TRUE(framesUntil("first.width > 0")) << "the picture did not load";
        const auto node = std::dynamic_pointer_cast<WebKitTexture>(page.nodeOf(page.script().evaluate("first")));
        ASSERT_TRUE(node && node->getTextureFrame() && node->getTextureFrame()->getTexture());
        EXPECT_EQ(0.5f, node->getTextureFrame()->getScale());
        EXPECT_EQ(static_cast<float32>(size.texelsWide),
                  node->getTextureFrame()->getTexture()->getContentSizeInPixels().width);
        EXPECT_EQ(static_cast<float32>(size.texelsHigh),
                  node->getTextureFrame()->getTexture()->getContentSizeInPixels().height);
        EXPECT_EQ(w + "|" + h + "||0|0", evaluate("drawnWhole(first)"));
        evaluate("var second = picture('" + uri + "');");
        ASSERT_TRUE(framesUntil("second.width > 0")) << "the second picture did not load";
        EXPECT_EQ(w + "|" + h + "||0|0", evaluate("drawnWhole(second)")) << "the second element";
    }
}

// WebGL's pixel store alignments stay WebGL's: a canvas's edges are read and written whatever WebGL left, and a
// narrow canvas (a column of one texel per row) is refilled within its rows.
TEST_P(ScaledDrawingEdgesTest, ACanvasKeepsItsEdgesWhateverAlignmentsWebGLLeft) {
    evaluate(EDGES_HARNESS);
    if (evaluate("var gl = canvas(4, 4).getContext('webgl'); !!gl") != "true") {
        GTEST_SKIP() << "no WebGL here";
    }
    evaluate("gl.pixelStorei(gl.PACK_ALIGNMENT, 8); gl.pixelStorei(gl.UNPACK_ALIGNMENT, 8);");
    EXPECT_EQ("", evaluate("drawn(painted(10, 200), 10, 200, 2.5, 0.3)"));
    EXPECT_EQ("", evaluate("drawn(painted(3, 501), 3, 501, 2, 7.61)"));
    EXPECT_EQ("8 8", evaluate("gl.getParameter(gl.PACK_ALIGNMENT) + ' ' + gl.getParameter(gl.UNPACK_ALIGNMENT)"));
}

// Two edges no copy past a canvas's content can keep, as nothing marks them: the canvas's own drawing reads its edge
// while it is still being drawn into, and WebGL draws into its target directly. Yellow (or green) shows to the last
// column and row, as in a browser, whatever the texels past them held (the blue or red drawn there before).
const char* const UNMARKED_EDGES_HARNESS = R"(
function pixel(g, x, y) { return Array.prototype.slice.call(g.getImageData(x, y, 1, 1).data).join(','); }
// The last column and row of a 40 x 40 canvas drawn, scaled twice, beside themselves on the same canvas.
function ontoItself() {
    var c = canvas(40, 40), g = c.getContext('2d');
    g.fillStyle = 'rgb(0, 0, 255)';
    g.fillRect(0, 0, 40, 40);
    t.clearRect(0, 0, 100, 100);
    t.drawImage(c, 0, 0, 100, 100);
    t.getImageData(0, 0, 1, 1);
    g.fillStyle = 'rgb(255, 255, 0)';
    g.fillRect(0, 0, 40, 40);
    g.drawImage(c, 30, 0, 10, 40, 0, 0, 20, 40);
    g.drawImage(c, 20, 30, 20, 10, 20, 0, 20, 20);
    return pixel(g, 19, 5) + ' ' + pixel(g, 25, 19);
}
// A WebGL canvas of 30 x 20 of its own target, cleared red whole and then green within the canvas, drawn by 2D at
// 2.5 times its size: its right edge, its top and bottom rows (one of them next to its texture's unused texels, as
// WebGL draws bottom up) and the corners of its right edge.
function webGLDrawnBy2D() {
    var c = canvas(30, 20);
    c.setAttribute('screencanvas', 'false');
    var gl = c.getContext('webgl');
    if (!gl) {
        return 'no WebGL';
    }
    gl.clearColor(1, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.enable(gl.SCISSOR_TEST);
    gl.scissor(0, 0, 30, 20);
    gl.clearColor(0, 1, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.disable(gl.SCISSOR_TEST);
    t.clearRect(0, 0, 100, 100);
    t.drawImage(c, 0, 0, 75, 50);
    return [pixel(t, 74, 20), pixel(t, 30, 0), pixel(t, 30, 49), pixel(t, 74, 0), pixel(t, 74, 49)].join(' ');
}
)";

TEST_P(ScaledDrawingEdgesTest, ACanvasDrawnScaledOntoItselfKeepsItsEdges) {
    evaluate(EDGES_HARNESS);
    evaluate(UNMARKED_EDGES_HARNESS);
    EXPECT_EQ("255,255,0,255 255,255,0,255", evaluate("ontoItself()"));
}

TEST_P(ScaledDrawingEdgesTest, AWebGLCanvasOfItsOwnTargetKeepsItsEdgesWhenDrawnScaledBy2D) {
    evaluate(EDGES_HARNESS);
    evaluate(UNMARKED_EDGES_HARNESS);
    const std::string answer = evaluate("webGLDrawnBy2D()");
    if (answer == "no WebGL") {
        GTEST_SKIP() << "no WebGL here";
    }
    EXPECT_EQ("0,255,0,255 0,255,0,255 0,255,0,255 0,255,0,255 0,255,0,255", answer);
}

// What keeping the edges costs a game that redraws its canvases every frame and draws them scaled: on OpenGL ES 2.0
// nothing is read back, as the programs clamp their sampling; on OpenGL ES 1.1 a canvas's padding (a column and a
// row) is read back once each time it is drawn from after being drawn into, and never merely because the drawing
// moved from one canvas to another.
TEST_P(ScaledDrawingEdgesTest, ACanvasIsReadBackOnlyWhereItsPaddingIsSampledAndOnlyOnceItWasDrawnInto) {
    evaluate(EDGES_HARNESS);
    evaluate("var caches = [painted(30, 20), painted(30, 20), painted(30, 20)];"
             "function redraw(c, i) { var g = c.getContext('2d'); g.clearRect(0, 0, 30, 20);"
             "  g.fillStyle = 'rgb(' + (i * 40) + ', 90, 20)'; g.fillRect(0, 0, 30, 20); }"
             "function frame() { caches.forEach(redraw);"
             "  caches.forEach(function (c, i) { t.drawImage(c, i * 50, 0.3, 45, 30); }); }"
             "function switching() { for (var k = 0; k < 4; ++k) { caches.forEach(redraw); } }"
             "t.drawImage(caches[0], 0, 0);");
    const struct {
        const char* script;
        std::size_t openGLES2;
        std::size_t openGLES1;
    } cases[] = {
        {"frame()", 0, 6},
        {"frame(); frame(); frame()", 0, 18},
        {"switching()", 0, 0},
        {"switching(); t.drawImage(caches[1], 0, 0, 60, 40)", 0, 2},
        // Texel for pixel, filtering reads nothing past the edge: the padding waits for a scaled drawing.
        {"switching(); t.drawImage(caches[1], 7, 3)", 0, 0},
        {"t.drawImage(caches[1], 7, 3, 45, 30)", 0, 2},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        testsupport::logGLCalls(true);
        evaluate(test.script);
        const std::size_t readBacks = testsupport::loggedGLCallsNamed("glReadPixels").size();
        testsupport::logGLCalls(false);
        EXPECT_EQ(GetParam() ? test.openGLES2 : test.openGLES1, readBacks);
    }
    EXPECT_EQ("", evaluate("edgeFaults(100, 0.3, 45, 30)"));
}

// Every way a texture is drawn from, for each source: texel for pixel, scaled at a fraction, a part inside it, a part
// reaching its edge, translucent, turned, as a pattern; then text scaled. Answers the target's pixels.
const char* const EVERY_DRAWING_HARNESS = R"(
function stripes(w, h) {
    var e = canvas(w, h), g = e.getContext('2d');
    for (var x = 0; x < w; ++x) {
        g.fillStyle = 'rgb(' + (x * 37 % 256) + ',' + (x * 91 % 256) + ',200)';
        g.fillRect(x, 0, 1, h);
    }
    g.fillStyle = 'rgba(255,255,0,0.6)';
    g.fillRect(0, h - 1, w, 1);
    return e;
}
function everyDrawing(sources) {
    t.clearRect(0, 0, SIDE, SIDE);
    var y = 0;
    sources.forEach(function (s) {
        var w = s.width, h = s.height;
        t.drawImage(s, 2, y + 2);
        t.drawImage(s, 40.3, y + 2.6, w * 2.5, h * 2.5);
        if (w > 2 && h > 2) t.drawImage(s, 1, 1, w - 2, h - 2, 90, y, (w - 2) * 3, (h - 2) * 3);
        t.drawImage(s, w / 2, h / 2, w / 2, h / 2, 140.5, y, w * 2, h * 2);
        t.globalAlpha = 0.5;
        t.drawImage(s, 200.5, y + 1, w * 3, h * 3);
        t.globalAlpha = 1;
        t.save(); t.translate(520, y + 5); t.rotate(0.4); t.drawImage(s, 0, 0, w * 2, h * 2); t.restore();
        t.save(); t.fillStyle = t.createPattern(s, 'repeat'); t.translate(700, y); t.scale(1.5, 1.5);
        t.fillRect(0, 0, w * 3, h * 2); t.restore();
        y += Math.min(Math.max(h * 4, 30), 300);
    });
    t.save(); t.scale(1.7, 1.3); t.font = '23px sans-serif';
    t.fillStyle = 'rgb(10, 200, 90)'; t.fillText('Edges', 5, y / 1.3 + 20);
    t.strokeStyle = 'rgb(255, 0, 0)'; t.strokeText('Edges', 120, y / 1.3 + 20);
    t.restore();
    return t.getImageData(0, 0, SIDE, y + 60).data;
}
function comparedWith(first, second) {
    var painted = 0, differing = 0;
    for (var i = 0; i < first.length; ++i) {
        if (i % 4 === 3 && first[i] !== 0) ++painted;
        if (Math.abs(first[i] - second[i]) > 1) ++differing;
    }
    return 'painted ' + (painted > 2000 ? 'enough' : painted) + ', differing ' + differing;
}
)";

// Which lists are drawn clamped to their picture's edge is chosen for speed: every drawing from a picture, a halved
// picture or a canvas gives the same picture with every list clamped.
TEST_P(ScaledDrawingEdgesTest, EveryDrawingFromATextureGivesThePictureItGivesWithEveryListClamped) {
    if (!GetParam()) {
        GTEST_SKIP() << "OpenGL ES 1.1 draws with no program to choose";
    }
    evaluate(EDGES_HARNESS);
    evaluate(EVERY_DRAWING_HARNESS);
    TextureReducerRules rules;
    const std::string whole = flatPngDataUri(10, 7, {200, 60, 20, 255});
    rules.addDenyRule(whole);
    WebKitTexture::setTextureReducerRules(rules);
    evaluate("var sources = [picture('" + whole + "'), picture('" + flatPngDataUri(100, 100, {20, 60, 200, 255}) +
             "'), stripes(10, 7), stripes(13, 5), written(10, 7), resized(7, 3), stripes(1, 9)];");
    const char* const allLoaded = "sources[0].width > 0 && sources[1].width > 0";
    ASSERT_TRUE(framesUntil(allLoaded)) << "the pictures did not load";
    auto& batch = *com::tessarine::core::graphics::gles2::BatchRenderer::getInstance();
    evaluate("var chosen = everyDrawing(sources);");
    batch.setClampingEveryList(true);
    evaluate("var clamped = everyDrawing(sources);");
    batch.setClampingEveryList(false);
    EXPECT_EQ("painted enough, differing 0", evaluate("comparedWith(chosen, clamped)"));
}

INSTANTIATE_TEST_SUITE_P(OnBothGLVersions, ScaledDrawingEdgesTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OpenGLES2" : "OpenGLES1");
                         });

} // namespace
