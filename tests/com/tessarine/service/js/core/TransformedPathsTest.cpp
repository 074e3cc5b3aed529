// Arcs and strokes under a transform, seen from outside: what a canvas paints through scales that differ in x and
// y, rotations of them and skews, on either GL version, measured as the painted extent in pixels.

#include <gtest/gtest.h>

#include <string>

#include "support/PageTestHost.h"

namespace {

using testsupport::PageTestHost;

// The page's helpers: a 64 x 64 canvas, a drawing made under a transform, and the box of the pixels it painted at
// least half opaque, as "width x height at x, y".
const char* const TRANSFORMED_HARNESS = R"(
function canvas(w, h) { var e = document.createElement('canvas'); e.width = w; e.height = h; return e; }
var c = canvas(64, 64).getContext('2d');
function box() {
    var d = c.getImageData(0, 0, 64, 64).data, left = 64, top = 64, right = -1, bottom = -1;
    for (var y = 0; y < 64; ++y) for (var x = 0; x < 64; ++x) if (d[4 * (64 * y + x) + 3] >= 128) {
        left = Math.min(left, x); right = Math.max(right, x); top = Math.min(top, y); bottom = Math.max(bottom, y);
    }
    return right < 0 ? 'nothing' : (right - left + 1) + 'x' + (bottom - top + 1) + ' at ' + left + ',' + top;
}
function painted(transform, draw) {
    c.setTransform(1, 0, 0, 1, 0, 0); c.clearRect(0, 0, 64, 64);
    c.save(); c.fillStyle = c.strokeStyle = 'rgb(255,0,0)'; c.lineWidth = 2; c.lineCap = 'butt';
    c.beginPath(); transform(c); draw(c); c.restore();
    return box();
}
var full = 2 * Math.PI;
)";

struct TransformedDrawing {
    const char* transform;
    const char* draw;
    const char* browser;
};

std::string paintedThrough(PageTestHost& page, const TransformedDrawing& c) {
    return page.script().text(page.script().evaluate(std::string("painted(function (c) { ") + c.transform +
                                                     " }, function (c) { " + c.draw + " })"));
}

// Draws each case on a page of either GL version and expects what a browser paints.
template <size_t N> void expectPaintedOnBothGLVersions(const TransformedDrawing (&cases)[N]) {
    for (const bool openGLES2 : {true, false}) {
        PageTestHost page(openGLES2);
        ASSERT_TRUE(page.ready());
        page.script().evaluate(TRANSFORMED_HARNESS);
        for (const TransformedDrawing& c : cases) {
            SCOPED_TRACE(std::string(openGLES2 ? "GL ES 2: " : "GL ES 1.1: ") + c.transform + " " + c.draw);
            EXPECT_EQ(c.browser, paintedThrough(page, c));
        }
    }
}

// A circle of radius 8 filled or stroked 2 wide, and lines stroked 2 wide, through transforms that keep circles
// circles and through ones that do not: a scale that differs in x and y draws an ellipse and widens each line as
// its direction in user space makes it, a rotation of such a scale turns the ellipse, and a skew slants it.
TEST(TransformedPathsTest, ArcsAndStrokesTakeTheShapeOfTheTransformOnEitherGLVersion) {
    const TransformedDrawing cases[] = {
        // Transforms that keep circles circles draw as they always did.
        {"", "c.arc(16, 16, 8, 0, full); c.fill();", "16x16 at 8,8"},
        {"c.scale(2, 2);", "c.arc(8, 16, 8, 0, full); c.fill();", "32x32 at 0,16"},
        {"c.scale(2, 2);", "c.arc(8, 16, 7, 0, full); c.stroke();", "32x32 at 0,16"},
        {"c.translate(32, 32); c.rotate(0.5); c.scale(-1.5, 1.5);", "c.arc(0, 0, 8, 0, full); c.fill();",
         "24x24 at 20,20"},
        // An uneven scale: an ellipse.
        {"c.scale(2, 1);", "c.arc(8, 16, 8, 0, full); c.fill();", "32x16 at 0,8"},
        {"c.scale(1, 2);", "c.arc(8, 16, 8, 0, full); c.fill();", "16x32 at 0,16"},
        {"c.scale(4, 0.5);", "c.arc(8, 16, 8, 0, full); c.fill();", "64x8 at 0,4"},
        {"c.scale(2, 1);", "c.moveTo(16, 32); c.arc(16, 32, 8, 0, Math.PI / 2); c.fill();", "16x8 at 32,32"},
        {"c.scale(-2, 1);", "c.arc(-16, 32, 8, 0, Math.PI, true); c.fill();", "32x8 at 16,24"},
        // Its stroke is wider where the scale is larger: 2 pixels across x, 1 across y.
        {"c.scale(2, 1);", "c.arc(16, 32, 8, 0, full); c.stroke();", "36x18 at 14,23"},
        {"c.scale(1, 3);", "c.moveTo(4, 8); c.lineTo(28, 8); c.stroke();", "24x6 at 4,21"},
        {"c.scale(1, 3);", "c.moveTo(16, 2); c.lineTo(16, 18); c.stroke();", "2x48 at 15,6"},
        {"c.scale(1, 3);",
         "var g = c.createLinearGradient(0, 0, 0, 20); g.addColorStop(0, 'red'); g.addColorStop(1, 'blue');"
         " c.strokeStyle = g; c.moveTo(4, 8); c.lineTo(28, 8); c.stroke();",
         "24x6 at 4,21"},
        {"c.scale(3, 1);", "c.lineCap = 'round'; c.moveTo(4, 32); c.lineTo(16, 32); c.stroke();", "42x2 at 9,31"},
        {"c.scale(3, 1);", "c.rect(4, 16, 12, 32); c.stroke();", "42x34 at 9,15"},
        {"c.scale(1, 3);", "c.lineJoin = 'round'; c.moveTo(4, 4); c.lineTo(16, 4); c.lineTo(16, 18); c.stroke();",
         "13x45 at 4,9"},
        {"c.scale(3, 1);", "c.strokeRect(4, 16, 12, 32);", "42x34 at 9,15"},
        {"c.scale(1, 3);", "c.strokeRect(16, 4, 16, 8);", "18x30 at 15,9"},
        {"c.scale(2, 2);", "c.strokeRect(4, 4, 8, 8);", "20x20 at 6,6"},
        // An ellipse drawn as the README says: the arc keeps its shape after the restore.
        {"", "c.save(); c.translate(32, 32); c.scale(16, 8); c.arc(0, 0, 1, 0, full); c.restore(); c.fill();",
         "32x16 at 16,24"},
        // The same through the fast functions, and a Path object stroked through the transform: widened once, by
        // the user-space width, not by the transformed width and then by the transform again.
        {"Math.qplxscale.call(c, 2, 1);", "Math.qplxarc.call(c, 8, 16, 8, 0, full, 0); Math.qplxfill.call(c);",
         "32x16 at 0,8"},
        {"Math.qplxscale.call(c, 1, 3);",
         "Math.qplxmoveto.call(c, 16, 2); Math.qplxlineto.call(c, 16, 18); Math.qplxstroke.call(c);", "2x48 at 15,6"},
        {"c.scale(2, 2);", "var p = new Path(); p.moveTo(4, 8); p.lineTo(28, 8); c.stroke(p);", "48x4 at 8,14"},
        {"c.scale(1, 3);", "var p = new Path(); p.moveTo(16, 2); p.lineTo(16, 18); c.stroke(p);", "2x48 at 15,6"},
        // Rotated: the ellipse stands upright.
        {"c.translate(32, 32); c.rotate(Math.PI / 2); c.scale(2, 1);", "c.arc(0, 0, 8, 0, full); c.fill();",
         "16x32 at 24,16"},
        {"c.translate(32, 32); c.rotate(Math.PI / 2); c.scale(3, 1);", "c.moveTo(0, -8); c.lineTo(0, 8); c.stroke();",
         "16x6 at 24,29"},
        // Skewed: x moves by half of y, so the circle is 2 · 8 · √1.25 ≈ 17.9 wide and stays 16 high.
        {"c.transform(1, 0, 0.5, 1, 0, 0);", "c.arc(16, 32, 8, 0, full); c.fill();", "18x16 at 23,24"},
        // arcTo rounds its corner in user space: under scale(2, 1) the corner's arc runs from 16 pixels before the
        // corner across x to 8 below it across y, where its stroke is 4 wide.
        {"c.scale(2, 1);", "c.moveTo(0, 4); c.arcTo(20, 4, 20, 24, 8); c.stroke();", "42x9 at 0,3"},
    };
    expectPaintedOnBothGLVersions(cases);
}

// Transforms no game means, each beside a sane one: an arc and a stroke through scales of 1e-9 and 1e9 draw nothing
// (the ellipse and the pen are thinner than a pixel), through scales whose points overflow a float or through a
// number that is not one draw nothing, and a width of 1e5 through an uneven scale covers the canvas across the line;
// none of them crashes, and the points an arc flattens into stay within their bound (PathTest).
TEST(TransformedPathsTest, HostileTransformsDrawNothingTheyCannotMean) {
    const TransformedDrawing cases[] = {
        {"c.scale(1e-9, 1e9);", "c.arc(16, 0, 8, 0, full); c.fill(); c.stroke();", "nothing"},
        {"c.scale(1e9, 1e-9);", "c.lineCap = 'round'; c.arc(0, 16, 8, 0, full); c.stroke();", "nothing"},
        {"c.scale(1e-9, 1e9);", "c.moveTo(0, 0); c.arcTo(16, 0, 16, 16, 8); c.lineTo(16, 16); c.stroke();", "nothing"},
        {"c.scale(3e38, 1);", "c.arc(0, 16, 8, 0, full); c.fill(); c.stroke();", "nothing"},
        {"c.scale(NaN, 2);", "c.arc(16, 16, 8, 0, full); c.fill(); c.stroke();", "nothing"},
        {"c.transform(1, 0, Infinity, 1, 0, 0);", "c.arc(16, 16, 8, 0, full); c.fill(); c.stroke();", "nothing"},
        {"c.scale(2, 1);", "c.arc(16, 16, NaN, 0, full); c.arc(16, 16, 8, NaN, full); c.fill(); c.stroke();",
         "nothing"},
        {"c.scale(1e5, 1e4);", "c.arc(0, 0, 8, 0, full); c.fill();", "64x64 at 0,0"},
        {"c.scale(2, 1);", "c.lineWidth = 1e5; c.moveTo(4, 8); c.lineTo(28, 8); c.stroke();", "48x64 at 8,0"},
    };
    expectPaintedOnBothGLVersions(cases);
}

} // namespace
