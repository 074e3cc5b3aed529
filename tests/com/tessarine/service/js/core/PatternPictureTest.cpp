// A pattern repeats exactly its picture, as a browser draws it: every texel of it once a period, the period the
// picture's own size (whatever the texture reducer or supersampling made of its texture), laid from the origin of the
// space the transform maps, and nothing past the picture along a side that does not repeat.

#include <gtest/gtest.h>
#include <png.h>

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/service/js/TextureReducerRules.h"
#include "com/tessarine/service/js/WebKitTexture.h"
#include "support/ImageFixtures.h"
#include "support/ReducerPageTest.h"

namespace {

using com::tessarine::core::Data;
using com::tessarine::core::util::StringUtils;
using com::tessarine::service::js::TextureReducerRules;
using com::tessarine::service::js::WebKitTexture;

// The texture reducer halves pictures whose texture is wider or higher than this.
const int32 PATTERN_REDUCER_THRESHOLD = 64;

// Five colours, and the one of a picture's pixel: blocks of block × block pixels, the colour moving on by one a block
// to the right and by two a block down (a 5 × 1 picture of blocks of 1 is red, green, blue, yellow, magenta).
const uint8 BLOCK_PALETTE[5][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}};

std::vector<uint8> blockPixels(uint32 width, uint32 height, uint32 block, uint32 shift) {
    std::vector<uint8> rgba;
    for (uint32 y = 0; y < height; ++y) {
        for (uint32 x = 0; x < width; ++x) {
            const uint8* colour = BLOCK_PALETTE[(x / block + 2 * (y / block) + shift) % 5];
            rgba.insert(rgba.end(), {colour[0], colour[1], colour[2], 255});
        }
    }
    return rgba;
}

std::string blockPngDataUri(uint32 width, uint32 height, uint32 block, uint32 shift) {
    const std::vector<uint8> file = testsupport::imagefixtures::png(width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8,
                                                                    blockPixels(width, height, block, shift));
    const auto data = std::make_shared<Data>(const_cast<uint8*>(file.data()), static_cast<uint32>(file.size()), true);
    return "data:image/png;base64," + StringUtils::base64Encode(data);
}

// Each case fills a 320 × 240 canvas through a transform and compares the pixels on a grid with what a browser
// draws: the picture sampled bilinearly at the pixel's place in pattern space. Left out are the pixels near the
// rectangle's edges, those whose samples would take texels across a seam that differ from the ones wrapping would
// take (a browser wraps, the program clamps there) or lie on a seam, and those within half a texel of the edge of a
// side that does not repeat. A case answers its first differing pixels.
const char* const PATTERN_HARNESS = R"(
var BLOCK_PALETTE = [[255, 0, 0], [0, 255, 0], [0, 0, 255], [255, 255, 0], [255, 0, 255]];
var W = 320, H = 240, FILL = [-13, -9, 400, 300], SEAM = 0.01;
function canvas(w, h) { var e = document.createElement('canvas'); e.width = w; e.height = h; return e; }
var target = canvas(W, H), t = target.getContext('2d');
function blockColour(s, x, y) { return BLOCK_PALETTE[(Math.floor(x / s.block) + 2 * Math.floor(y / s.block) + s.shift) % 5]; }
// A source: its element, its size, its blocks, and its texels per pixel.
function source(element, w, h, block, shift, texels) {
    return {element: element, w: w, h: h, block: block, shift: shift, texels: texels};
}
function picture(uri, w, h, block, shift, texels) { var p = new Image(); p.src = uri; return source(p, w, h, block, shift, texels); }
function written(w, h, block) {
    var e = canvas(w, h), g = e.getContext('2d'), d = g.createImageData(w, h);
    for (var y = 0; y < h; ++y) {
        for (var x = 0; x < w; ++x) {
            var c = blockColour({block: block, shift: 0}, x, y), i = 4 * (y * w + x);
            d.data[i] = c[0]; d.data[i + 1] = c[1]; d.data[i + 2] = c[2]; d.data[i + 3] = 255;
        }
    }
    g.putImageData(d, 0, 0);
    return source(e, w, h, block, 0, 1);
}
function supersampled(w, h, block) {
    var e = canvas(w, h), g = e.getContext('2d', {supersampling: 2}), s = source(e, w, h, block, 0, 2);
    for (var y = 0; y < h; y += block) {
        for (var x = 0; x < w; x += block) {
            var c = blockColour(s, x, y);
            g.fillStyle = 'rgb(' + c.join(',') + ')';
            g.fillRect(x, y, block, block);
        }
    }
    return s;
}
// The texel (i, j) of a side's texture, wrapped or clamped along each side. A halved picture's texel takes two pixels
// of a side, or an odd side's last pixel alone.
function texel(s, i, j, wrap) {
    var tw = Math.ceil(s.w * s.texels), th = Math.ceil(s.h * s.texels);
    i = wrap ? ((i % tw) + tw) % tw : Math.min(Math.max(i, 0), tw - 1);
    j = wrap ? ((j % th) + th) % th : Math.min(Math.max(j, 0), th - 1);
    return blockColour(s, (i + 0.5) / s.texels, (j + 0.5) / s.texels);
}
function bilinear(s, u, v, wrap) {
    var x = u * s.texels - 0.5, y = v * s.texels - 0.5, i = Math.floor(x), j = Math.floor(y), fx = x - i, fy = y - j;
    var a = texel(s, i, j, wrap), b = texel(s, i + 1, j, wrap), c = texel(s, i, j + 1, wrap), d = texel(s, i + 1, j + 1, wrap);
    return [0, 1, 2].map(function (k) {
        return (a[k] * (1 - fx) + b[k] * fx) * (1 - fy) + (c[k] * (1 - fx) + d[k] * fx) * fy;
    });
}
function differs(a, b, tolerance) { return a.some(function (value, k) { return Math.abs(value - b[k]) > tolerance; }); }
// What a browser draws at (u, v) of pattern space: null where this test does not look.
function expected(s, repetition, u, v) {
    var half = 0.5 / s.texels;
    var sides = [[u, s.w, repetition === 'repeat' || repetition === 'repeat-x'],
                 [v, s.h, repetition === 'repeat' || repetition === 'repeat-y']];
    var outside = false;
    for (var k = 0; k < 2; ++k) {
        var at = sides[k][0], size = sides[k][1];
        if (!sides[k][2]) {
            if (Math.abs(at) < half || Math.abs(at - size) < half) {
                return null;
            }
            outside = outside || at < 0 || at >= size;
        }
    }
    if (outside) {
        return [0, 0, 0, 0];
    }
    var pu = u - Math.floor(u / s.w) * s.w, pv = v - Math.floor(v / s.h) * s.h;
    // A sample on a seam, to within the rounding of the positions, is taken from either cell.
    if (Math.min(pu, s.w - pu) < SEAM || Math.min(pv, s.h - pv) < SEAM) {
        return null;
    }
    var wrapped = bilinear(s, pu, pv, true), clamped = bilinear(s, pu, pv, false);
    return differs(wrapped, clamped, 3) ? null : wrapped.concat([255]);
}
function faults(s, repetition, matrix) {
    t.setTransform(1, 0, 0, 1, 0, 0);
    t.clearRect(0, 0, W, H);
    t.setTransform.apply(t, matrix);
    t.fillStyle = t.createPattern(s.element, repetition);
    t.fillRect(FILL[0], FILL[1], FILL[2], FILL[3]);
    t.setTransform(1, 0, 0, 1, 0, 0);
    var d = t.getImageData(0, 0, W, H).data, m = matrix, det = m[0] * m[3] - m[1] * m[2], found = [], looked = 0;
    function toUser(x, y) {
        x -= m[4]; y -= m[5];
        return [(m[3] * x - m[2] * y) / det, (-m[1] * x + m[0] * y) / det];
    }
    function inFill(x, y) {
        var p = toUser(x, y);
        return p[0] > FILL[0] && p[0] < FILL[0] + FILL[2] && p[1] > FILL[1] && p[1] < FILL[1] + FILL[3];
    }
    for (var y = 1; y < H - 1; y += 3) {
        for (var x = 1; x < W - 1; x += 3) {
            var cx = x + 0.5, cy = y + 0.5;
            if (!inFill(cx - 1.5, cy - 1.5) || !inFill(cx + 1.5, cy - 1.5) || !inFill(cx - 1.5, cy + 1.5) ||
                !inFill(cx + 1.5, cy + 1.5)) {
                continue;
            }
            var p = toUser(cx, cy), want = expected(s, repetition, p[0], p[1]);
            if (want === null) {
                continue;
            }
            ++looked;
            var i = 4 * (y * W + x), got = [d[i], d[i + 1], d[i + 2], d[i + 3]];
            if (differs(got, want, 8) && found.length < 3) {
                found.push('(' + x + ',' + y + ') ' + got.join(',') + ' for ' + want.map(Math.round).join(','));
            }
        }
    }
    return looked < 20 ? 'only ' + looked + ' pixels looked at' : found.join('; ');
}
)";

class PatternPictureTest : public testsupport::ReducerPageTest {
protected:
    PatternPictureTest() : ReducerPageTest(PATTERN_REDUCER_THRESHOLD) {}
};

TEST_P(PatternPictureTest, APatternOfAPictureOrACanvasRepeatsExactlyItsPictureAtEveryScaleAndTurn) {
    evaluate(PATTERN_HARNESS);
    const struct {
        const char* name;
        uint32 width, height, block;
        bool halved;
    } pictures[] = {{"picture 1x1", 1, 1, 1, false},        {"picture 3x3", 3, 3, 1, false},
                    {"picture 5x1", 5, 1, 1, false},        {"picture 4x4", 4, 4, 1, false},
                    {"picture 300x20", 300, 20, 10, false}, {"halved 300x20", 300, 20, 10, true},
                    {"halved 301x21", 301, 21, 10, true},   {"halved 5x67", 5, 67, 2, true}};
    // Whole pictures are kept from the reducer by a rule naming their sources; the halved one's colours start
    // elsewhere, so that its source differs.
    TextureReducerRules rules;
    evaluate("var sources = {};");
    for (const auto& p : pictures) {
        const uint32 shift = p.halved ? 1 : 0;
        const std::string uri = blockPngDataUri(p.width, p.height, p.block, shift);
        if (!p.halved) {
            rules.addDenyRule(uri);
        }
        evaluate(std::string("sources['") + p.name + "'] = picture('" + uri + "', " + std::to_string(p.width) + ", " +
                 std::to_string(p.height) + ", " + std::to_string(p.block) + ", " + std::to_string(shift) + ", " +
                 (p.halved ? "0.5" : "1") + ");");
    }
    WebKitTexture::setTextureReducerRules(rules);
    evaluate("sources['canvas 1x1'] = written(1, 1, 1); sources['canvas 3x3'] = written(3, 3, 1);"
             "sources['canvas 5x1'] = written(5, 1, 1); sources['canvas 300x20'] = written(300, 20, 10);"
             "sources['supersampled 20x20'] = supersampled(20, 20, 5);"
             "sources['supersampled 16x16'] = supersampled(16, 16, 4);");
    const char* const allLoaded = "Object.keys(sources).every(function (k) { return sources[k].element.width > 0; })";
    ASSERT_TRUE(framesUntil(allLoaded)) << "the pictures did not load";

    const struct {
        const char* name;
        const char* matrix;
    } transforms[] = {{"at scale 1", "[1, 0, 0, 1, 31, 17]"},
                      {"at scale 2", "[2, 0, 0, 2, 9, 5]"},
                      {"at scale 3", "[3, 0, 0, 3, 0, 0]"},
                      {"turned", "[1.3787, 0.5823, -0.5823, 1.3787, 60, -20]"}};
    const std::vector<std::string> names = {"picture 1x1",        "picture 3x3",       "picture 5x1",   "picture 4x4",
                                            "picture 300x20",     "halved 300x20",     "halved 301x21", "halved 5x67",
                                            "canvas 1x1",         "canvas 3x3",        "canvas 5x1",    "canvas 300x20",
                                            "supersampled 20x20", "supersampled 16x16"};
    for (const std::string& name : names) {
        for (const char* repetition : {"repeat", "repeat-x", "repeat-y", "no-repeat"}) {
            for (const auto& transform : transforms) {
                SCOPED_TRACE(name + " " + repetition + " " + transform.name);
                EXPECT_EQ("",
                          evaluate("faults(sources['" + name + "'], '" + repetition + "', " + transform.matrix + ")"));
            }
        }
    }
}

// A picture drawn as a "repeat" pattern wraps only there: drawn scaled afterwards, each corner keeps its own colour,
// as before it was a pattern, where a wrap left on its texture would blend in the opposite edge. The picture's sides
// are powers of two, which OpenGL ES 1.1 tiles as one quad that the texture repeats.
TEST_P(PatternPictureTest, APictureDrawnAsARepeatPatternKeepsItsEdgesWhenDrawnScaledAfterwards) {
    evaluate(PATTERN_HARNESS);
    // Blocks of 2 × 2: red, green above blue, yellow.
    const std::string uri = blockPngDataUri(4, 4, 2, 0);
    evaluate("var quarters = new Image(); quarters.src = '" + uri + "';");
    evaluate(
        "function corners() {"
        "  t.setTransform(1, 0, 0, 1, 0, 0); t.clearRect(0, 0, W, H); t.drawImage(quarters, 0, 0, 40, 40);"
        "  return [[0, 0], [39, 0], [0, 39], [39, 39]].map(function (p) {"
        "    return Array.prototype.slice.call(t.getImageData(p[0], p[1], 1, 1).data, 0, 3).join(','); }).join(' ');"
        "}");
    ASSERT_TRUE(framesUntil("quarters.width > 0")) << "the picture did not load";
    const std::string expected = "255,0,0 0,255,0 0,0,255 255,255,0";
    ASSERT_EQ(expected, evaluate("corners()")) << "before it was a pattern";
    for (const char* fill : {"t.fillRect(0, 0, 64, 64);", "t.scale(2, 2); t.fillRect(-3, -3, 64, 64);"}) {
        SCOPED_TRACE(fill);
        evaluate(std::string("t.fillStyle = t.createPattern(quarters, 'repeat');") + fill);
        EXPECT_EQ(expected, evaluate("corners()"));
    }
}

INSTANTIATE_TEST_SUITE_P(OnBothGLVersions, PatternPictureTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OpenGLES2" : "OpenGLES1");
                         });

} // namespace
