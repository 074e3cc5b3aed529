/*
 * Holds a table of named drawing scenes for exercising a graphics context, along with the helpers
 * that make their textures and gradients. An entry pairs a name and a flag for the kind of target
 * with a function that draws into the context it is given; some add how OpenGL ES 1.1 differs and
 * why. The drawings are laid out for an area of 256 × 256. Many scenes return with a transform,
 * clip or style still set, so each needs a context in its starting state.
 */
#include "com/tessarine/core/graphics/GraphicsContextScenes.h"

#include <functional>
#include <memory>
#include <vector>

#include "com/tessarine/core/Font.h"
#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/graphics/Gradient.h"
#include "com/tessarine/core/graphics/Pattern.h"
#include "com/tessarine/core/path/Path.h"

using namespace com::tessarine::core;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::Gradient;
using com::tessarine::core::graphics::Pattern;

namespace testsupport {

// A premultiplied texture of side × side pixels: four quarters, red, green, blue and half-transparent white
// (the last with a transparent border one pixel wide), so that atlas frames and patterns show where they come from.
SPTextureFrame makeQuarters(uint32 side, bool opaque) {
    std::vector<uint8> pixels(side * side * 4);
    for (uint32 y = 0; y < side; ++y) {
        for (uint32 x = 0; x < side; ++x) {
            uint8* p = &pixels[(y * side + x) * 4];
            // With an odd side the division rounds down, which leaves the right and bottom halves
            // one pixel larger.
            const bool right = x >= side / 2;
            const bool bottom = y >= side / 2;
            const uint8 a = (!opaque && right && bottom) ? 128 : 255;
            // Lit channels take the value of alpha instead of 255, which is what makes the colours
            // premultiplied: the half-transparent white is (128, 128, 128, 128).
            p[0] = (!right && !bottom) || (right && bottom) ? a : 0;
            p[1] = (right && !bottom) || (right && bottom) ? a : 0;
            p[2] = (!right && bottom) || (right && bottom) ? a : 0;
            p[3] = a;
        }
    }
    SPTexture2D texture = std::make_shared<Texture2D>();
    texture->initWithData(pixels.data(), Texture2D::PIXEL_FORMAT_RGBA8888, side, side,
                          Dimension2D(static_cast<float32>(side), static_cast<float32>(side)));
    SPTextureFrame frame = std::make_shared<TextureFrame>(texture);
    // The flag has to agree with the alpha written above, since it is set by hand and not worked
    // out from the pixels.
    frame->setOpaque(opaque);
    return frame;
}

namespace {

void clearRectPixelBoxes(GraphicsContext& c) {
    // The solid background makes a cleared pixel stand out. Each transform below is wrapped in
    // save() and restore(), so the next rectangle is again given in plain coordinates.
    c.setFillColor(Color4<unsigned char>(0, 160, 255, 255));
    c.fillRect(0, 0, 256, 256);
    c.clearRect(10, 10, 50, 40);         // whole pixels
    c.clearRect(70.3f, 10.6f, 40.4f, 30.2f); // edges well inside pixels
    c.clearRect(120.1f, 10.2f, 40, 30);  // edges near whole pixels
    // Runs leftward from 240 and so covers x from 210 to 240.
    c.clearRect(240, 10, -30, 20);       // a negative width
    c.clearRect(236, 236, 40, 40);       // partly outside the target
    c.save();
    c.translate(0.5f, 0);                // edges on pixel centres
    c.clearRect(10, 60, 40, 30);
    c.restore();
    c.save();
    c.scale(2, 1.5f);
    // Scaled, this is the box from (80, 75) to (120, 105), whole pixels again.
    c.clearRect(40, 50, 20, 20);
    c.restore();
    c.save();
    c.translate(200, 200);
    c.rotate(static_cast<float32>(M_PI) / 2);
    // A quarter turn keeps the edges upright but swaps the sides: 30 × 20 covers 20 × 30 pixels.
    c.clearRect(0, 0, 30, 20);
    c.restore();
    c.save();
    c.rotate(0.3f);
    // Slanted edges: this one cannot be reduced to an upright box of pixels.
    c.clearRect(150, 100, 30, 30);
    c.restore();
    // The half-transparent band crosses both the background and part of the slanted cleared
    // rectangle, so it shows whether blending still works after the clears, over full and over
    // empty pixels.
    c.setFillColor(Color4<unsigned char>(255, 0, 0, 128));
    c.fillRect(0, 120, 256, 40);
}

SPTextureFrame sceneQuarters(bool opaque) {
    // At this size the quarters meet at 64, which the source rectangles in the image scenes rely
    // on.
    return makeQuarters(128, opaque);
}

Gradient linearGradient() {
    // The axis runs from x = 20 to 236, so yellow sits at x = 128, the middle of the drawing area.
    Gradient gradient(Point2D(20, 0), Point2D(236, 0));
    gradient.addColorStop(0.0f, Color4<float>(1.0f, 0.0f, 0.0f, 1.0f));
    gradient.addColorStop(0.5f, Color4<float>(1.0f, 1.0f, 0.0f, 1.0f));
    gradient.addColorStop(1.0f, Color4<float>(0.0f, 0.0f, 1.0f, 1.0f));
    return gradient;
}

Gradient radialGradient() {
    // The ramp lies between 10 and 110 from the centre: a point 60 away is halfway between white
    // and green.
    Gradient gradient(Point2D(128, 128), 10.0f, Point2D(128, 128), 110.0f);
    gradient.addColorStop(0.0f, Color4<float>(1.0f, 1.0f, 1.0f, 1.0f));
    gradient.addColorStop(1.0f, Color4<float>(0.0f, 0.5f, 0.0f, 1.0f));
    return gradient;
}

// Four quarters, each clipped to itself, with a blue square drawn over by drawSource (given the quarter's corner)
// under copy, source-in, destination-out and lighter.
void drawUnderCompositeOperations(GraphicsContext& c, const std::function<void(float32, float32)>& drawSource) {
    const GraphicsContext::BlendMode modes[4] = {
        GraphicsContext::BLEND_MODE_COPY, GraphicsContext::BLEND_MODE_SOURCE_IN,
        GraphicsContext::BLEND_MODE_DESTINATION_OUT, GraphicsContext::BLEND_MODE_LIGHTER};
    for (int i = 0; i < 4; ++i) {
        // Column from i % 2, row from i / 2: destination-out, at i = 2, lands in the lower left
        // quarter at (0, 128).
        const float32 x = static_cast<float32>((i % 2) * 128);
        const float32 y = static_cast<float32>((i / 2) * 128);
        c.save();
        c.beginPath();
        c.rect(x, y, 128, 128);
        // Copy and source-in, as canvas compositing defines them, also change pixels that the
        // source does not cover. Without the clip one quarter could wipe out its neighbours.
        c.clip();
        c.setFillColor(Color4<unsigned char>(0, 0, 255, 255));
        // The square is laid down before the operation changes, so it is there as the destination.
        // It ends at 80 within the quarter, leaving empty pixels beside it for the source to cover
        // as well.
        c.fillRect(x + 10, y + 10, 70, 70);
        c.setGlobalCompositeOperation(modes[i]);
        drawSource(x, y);
        // Drops the clip and the operation together, so the next quarter's blue square is drawn
        // normally.
        c.restore();
    }
}

// The vector is built during static initialisation, so static initialisers in other files must not
// count on it. Textures, fonts and paths are therefore made inside the functions, which run later
// with a context at hand.
const std::vector<Scene> SCENES = {
    {"rectangles-rotated-scaled-alpha", true,
     [](GraphicsContext& c) {
         c.setFillColor(Color4<unsigned char>(255, 0, 0, 255));
         c.fillRect(10, 10, 60, 40);
         // The transforms apply to a point in reverse order of the calls: scaled, then turned,
         // then moved. The 80 × 80 square becomes 120 × 60 about (128, 128).
         c.translate(128, 128);
         c.rotate(0.5f);
         c.scale(1.5f, 0.75f);
         c.setGlobalAlpha(0.5f);
         c.setFillColor(Color4<unsigned char>(0, 128, 255, 255));
         c.fillRect(-40, -40, 80, 80);
         c.setStrokeColor(Color4<unsigned char>(255, 255, 255, 255));
         c.setLineWidth(4);
         c.strokeRect(-60, -60, 120, 120);
     }},
    {"arcs-curves-round-caps-overlap", false,
     [](GraphicsContext& c) {
         c.setFillColor(Color4<unsigned char>(255, 160, 0, 255));
         c.beginPath();
         c.arc(70, 70, 50, 0.0f, 2.0f * static_cast<float32>(M_PI), 0);
         c.fill();
         c.setStrokeColor(Color4<unsigned char>(0, 200, 255, 255));
         c.setLineWidth(12);
         c.setLineCap(GraphicsContext::LINE_CAP_ROUND);
         c.beginPath();
         c.moveTo(20, 230);
         c.bezierCurveTo(60, 130, 140, 250, 180, 150);
         c.quadraticCurveTo(220, 100, 240, 200);
         c.stroke();
         // A star that overlaps itself: nonzero fills the middle.
         c.setFillColor(Color4<unsigned char>(200, 0, 200, 255));
         c.beginPath();
         c.moveTo(190, 10);
         c.lineTo(220, 110);
         c.lineTo(140, 45);
         c.lineTo(240, 45);
         c.lineTo(160, 110);
         c.closePath();
         c.fill();
     }},
    {"images-opaque-alpha-atlas-source-rects", true,
     [](GraphicsContext& c) {
         const SPTextureFrame opaque = sceneQuarters(true);
         const SPTextureFrame alpha = sceneQuarters(false);
         c.setFillColor(Color4<unsigned char>(60, 60, 60, 255));
         c.fillRect(0, 0, 256, 256);
         c.drawImage(opaque, 0, 0, 128, 128, 10, 10, 100, 100, false);
         // Picks the half-transparent quarter alone. Over the grey of 60 it gives about 128 + 60 ×
         // 127/255 = 158.
         c.drawImage(alpha, 64, 64, 64, 64, 140, 10, 100, 100, false);
         c.setGlobalAlpha(0.5f);
         c.drawImage(opaque, 0, 0, 64, 64, 10, 140, 100, 100, false);
         c.setGlobalAlpha(1.0f);
         // The frame is the upper right, green quarter of the shared texture. Its source rectangle
         // starts at (0, 0), so the frame's own offset must be added: red here would mean it was
         // left out.
         const SPTextureFrame atlasFrame =
             std::make_shared<TextureFrame>(alpha->getTexture(), Rectangle(64, 0, 64, 64));
         c.drawImage(atlasFrame, 0, 0, 64, 64, 140, 140, 100, 100, false);
     }},
    {"text-filled-stroked", true,
     [](GraphicsContext& c) {
         c.setFont(std::make_shared<Font>("sans-serif", 40.0f, Font::PLAIN));
         c.setFillColor(Color4<unsigned char>(255, 255, 255, 255));
         c.fillText("Fill", 20, 80);
         c.setStrokeColor(Color4<unsigned char>(255, 200, 0, 255));
         c.setLineWidth(2);
         c.strokeText("Stroke", 20, 180);
     }},
    {"text-pattern-filled-then-colour", false,
     [](GraphicsContext& c) {
         c.setFont(std::make_shared<Font>("sans-serif", 60.0f, Font::BOLD));
         const SPTextureFrame quarters = makeQuarters(32, true);
         // The tile is a 24 × 24 piece inside a 32 × 32 texture, so texture wrapping cannot repeat
         // it: that would bring in the pixels around the piece.
         c.setFillPattern(Pattern(std::make_shared<TextureFrame>(quarters->getTexture(), Rectangle(4, 4, 24, 24)),
                                  Pattern::REPEAT));
         c.setFillStyleType(GraphicsContext::STYLE_TYPE_PATTERN);
         c.fillText("Tiles", 10, 90);
         // Drawing goes on as before after the masked text.
         c.setFillStyleType(GraphicsContext::STYLE_TYPE_COLOR);
         c.setFillColor(Color4<unsigned char>(255, 255, 255, 255));
         c.fillText("After", 10, 190);
         c.drawImage(quarters, 200, 200, false);
     },
     OnES1::OWN_GOLDEN, "the text's pattern is tiled geometry here, not the pattern shader"},
    {"gradients-rect-path-text", true,
     [](GraphicsContext& c) {
         c.setFillGradient(linearGradient());
         c.setFillStyleType(GraphicsContext::STYLE_TYPE_GRADIENT);
         // Spans the gradient's axis exactly, so the left edge is red, the middle yellow and the
         // right edge blue.
         c.fillRect(20, 10, 216, 60);
         c.setFillGradient(radialGradient());
         c.beginPath();
         // The circle is centred 22 below the gradient's centre, so the rings sit off centre:
         // gradients follow the drawing coordinates and not the shape.
         c.arc(128, 150, 60, 0.0f, 2.0f * static_cast<float32>(M_PI), 0);
         c.fill();
         c.setFillGradient(linearGradient());
         c.setFont(std::make_shared<Font>("sans-serif", 36.0f, Font::PLAIN));
         c.fillText("Gradient", 30, 245);
     }},
    {"patterns-four-modes", false,
     [](GraphicsContext& c) {
         const SPTextureFrame frame = makeQuarters(32, true);
         const int32 modes[4] = {Pattern::REPEAT, Pattern::REPEAT_X, Pattern::REPEAT_Y, Pattern::NO_REPEAT};
         c.setFillStyleType(GraphicsContext::STYLE_TYPE_PATTERN);
         for (int i = 0; i < 4; ++i) {
             c.setFillPattern(Pattern(frame, modes[i]));
             const float32 x = static_cast<float32>((i % 2) * 128 + 8);
             const float32 y = static_cast<float32>((i / 2) * 128 + 8);
             c.save();
             // Moves the pattern's origin 40 into the cell. The fill then runs from −40 to 72 and,
             // with 32-pixel tiles, touches five columns of them, cut at both ends.
             c.translate(x + 40, y + 40);
             // The rectangle starts left of and above the pattern's origin: nothing may smear there.
             c.fillRect(-40, -40, 112, 112);
             c.restore();
         }
     }},
    {"patterns-cells-alpha-rotated", false,
     [](GraphicsContext& c) {
         // 20 × 20 pictures in 32 × 32 textures: laid cell by cell on OpenGL ES 1.1.
         const SPTextureFrame quarters = makeQuarters(32, true);
         const SPTextureFrame frame = std::make_shared<TextureFrame>(quarters->getTexture(), Rectangle(6, 6, 20, 20));
         // The new frame is made from the texture and not from the other frame, so the flag is set
         // again; the pixels are all opaque.
         frame->setOpaque(true);
         const int32 modes[4] = {Pattern::REPEAT, Pattern::REPEAT_X, Pattern::REPEAT_Y, Pattern::NO_REPEAT};
         c.setFillStyleType(GraphicsContext::STYLE_TYPE_PATTERN);
         for (int i = 0; i < 4; ++i) {
             c.setFillPattern(Pattern(frame, modes[i]));
             // Nothing is translated here, so the pattern starts at the target's corner and not at
             // the rectangle's. REPEAT_X fills only the first 20 rows, and the single tile of
             // NO_REPEAT lies clear of its rectangle at (132, 132).
             c.fillRect(static_cast<float32>((i % 2) * 128 + 4), static_cast<float32>((i / 2) * 128 + 4), 100, 90);
         }
         c.setFillPattern(Pattern(frame, Pattern::REPEAT));
         c.setGlobalAlpha(0.5f);
         c.save();
         c.translate(76, 196);
         // The tiles turn with the transform, so their edges no longer fall on pixel boundaries.
         c.rotate(0.4f);
         c.beginPath();
         c.arc(0, 0, 44, 0.0f, 2.0f * static_cast<float32>(M_PI), 0);
         c.fill();
         c.restore();
     },
     OnES1::OWN_GOLDEN, "tiles of cached geometry, no pattern shader: the cells' edges filter differently"},
    {"clips-nested", true,
     [](GraphicsContext& c) {
         c.beginPath();
         c.arc(128, 128, 100, 0.0f, 2.0f * static_cast<float32>(M_PI), 0);
         c.clip();
         c.setFillColor(Color4<unsigned char>(0, 0, 255, 255));
         c.fillRect(0, 0, 256, 256);
         c.save();
         c.beginPath();
         c.rect(100, 0, 156, 156);
         // Clips intersect: yellow appears only where this rectangle and the circle overlap.
         c.clip();
         c.setFillColor(Color4<unsigned char>(255, 255, 0, 255));
         c.fillRect(0, 0, 256, 256);
         c.restore();
         c.setFillColor(Color4<unsigned char>(255, 0, 0, 255));
         // restore() brought back the circle alone, so the red band reaches left of x = 100 but is
         // still cut by the circle, which ends at y = 228.
         c.fillRect(0, 200, 256, 56);
     }},
    {"composite-copy-source-in-destination-out-lighter", false,
     [](GraphicsContext& c) {
         drawUnderCompositeOperations(c, [&c](float32 x, float32 y) {
             // The alpha of 200 makes partial results visible: destination-out leaves 55/255 of
             // the blue. The circle is centred on the blue square's corner, so a quarter of it
             // meets blue and the rest falls on empty pixels.
             c.setFillColor(Color4<unsigned char>(255, 0, 0, 200));
             c.beginPath();
             c.arc(x + 80, y + 80, 40, 0.0f, 2.0f * static_cast<float32>(M_PI), 0);
             c.fill();
         });
     }},
    {"prepared-paths-colour-gradient-pattern-in-clip", true,
     [](GraphicsContext& c) {
         c.beginPath();
         c.rect(8, 8, 240, 200);
         c.clip();
         // One path, given about its own origin, is drawn three times under different transforms
         // and styles, so nothing kept with it may depend on either.
         path::SPPath star = std::make_shared<path::Path>();
         star->moveTo(0, -50);
         star->lineTo(30, 40);
         star->lineTo(-45, -15);
         star->lineTo(45, -15);
         star->lineTo(-30, 40);
         star->closePath();
         // The gradient and pattern stars get a fully transparent fill colour, so whatever they
         // show cannot come from a solid fill.
         const Color4<unsigned char> colors[3] = {Color4<unsigned char>(255, 200, 0, 255),
                                                  Color4<unsigned char>(0, 0, 0, 0), Color4<unsigned char>(0, 0, 0, 0)};
         const GraphicsContext::StyleType styles[3] = {GraphicsContext::STYLE_TYPE_COLOR,
                                                       GraphicsContext::STYLE_TYPE_GRADIENT,
                                                       GraphicsContext::STYLE_TYPE_PATTERN};
         // Colour, gradient and pattern are all held at once; the style type set in the loop
         // chooses which one fills.
         c.setFillGradient(linearGradient());
         c.setFillPattern(Pattern(makeQuarters(32, true), Pattern::REPEAT));
         c.setStrokeColor(Color4<unsigned char>(255, 255, 255, 255));
         c.setLineWidth(3);
         for (int i = 0; i < 3; ++i) {
             c.save();
             // The centres step down to the right, (50, 128), (130, 158) and (210, 188), so the
             // last star reaches past y = 208 and is cut by the clip.
             c.translate(static_cast<float32>(50 + i * 80), 128 + static_cast<float32>(i * 30));
             c.rotate(0.3f * static_cast<float32>(i));
             c.setFillColor(colors[i]);
             c.setFillStyleType(styles[i]);
             c.fillPath(star);
             c.strokePath(star);
             c.restore();
         }
     },
     OnES1::OWN_GOLDEN, "a pattern on a prepared path is drawn in tiles here; OpenGL ES 2.0 only masks it"},
    {"clear-rect-in-clip", true,
     [](GraphicsContext& c) {
         c.setFillColor(Color4<unsigned char>(0, 255, 0, 255));
         c.fillRect(0, 0, 256, 256);
         c.beginPath();
         c.arc(128, 128, 80, 0.0f, 2.0f * static_cast<float32>(M_PI), 0);
         c.clip();
         // Clearing obeys the clip: the rectangle reaches x = 260, but green must remain outside
         // the circle, which ends at x = 208.
         c.clearRect(60, 60, 200, 100);
     }},
    // Rectangles cleared in whole pixels, in fractions of pixels and under transforms, on both kinds of target:
    // each empties the pixels a quad over it covers, and drawing goes on blended afterwards.
    {"clear-rect-pixel-boxes", false, clearRectPixelBoxes},
    {"clear-rect-pixel-boxes-on-screen", true, clearRectPixelBoxes},
    {"gradients-strokes-text-strokes", true,
     [](GraphicsContext& c) {
         // Strokes have a style type and gradient of their own, apart from those for fills.
         c.setStrokeStyleType(GraphicsContext::STYLE_TYPE_GRADIENT);
         c.setStrokeGradient(linearGradient());
         c.setLineWidth(10);
         // Half the width of 10 lies on each side of the line, so the frame's outer edges fall at
         // x = 20 and 236, the ends of the gradient.
         c.strokeRect(25, 15, 206, 50);
         c.setStrokeGradient(radialGradient());
         c.setLineWidth(14);
         c.setLineCap(GraphicsContext::LINE_CAP_ROUND);
         c.beginPath();
         c.moveTo(30, 90);
         c.bezierCurveTo(90, 190, 170, 60, 230, 160);
         c.stroke();
         c.setStrokeGradient(linearGradient());
         c.setLineWidth(2);
         c.setFont(std::make_shared<Font>("sans-serif", 48.0f, Font::PLAIN));
         c.strokeText("Stroke", 30, 240);
     }},
    {"global-alpha-patterns-gradients", false,
     [](GraphicsContext& c) {
         // Stripes under everything, so that what shows through is plain to see.
         for (int i = 0; i < 8; ++i) {
             // Even stripes are black and odd ones white, each 32 wide.
             c.setFillColor(i % 2 ? Color4<unsigned char>(255, 255, 255, 255) : Color4<unsigned char>(0, 0, 0, 255));
             c.fillRect(static_cast<float32>(i * 32), 0, 32, 256);
         }
         c.setGlobalAlpha(0.5f);
         c.setFillStyleType(GraphicsContext::STYLE_TYPE_PATTERN);
         c.setFillPattern(Pattern(makeQuarters(32, true), Pattern::REPEAT));
         c.fillRect(10, 10, 110, 110);
         c.beginPath();
         c.arc(192, 64, 55, 0.0f, 2.0f * static_cast<float32>(M_PI), 0);
         c.fill();
         c.setFillStyleType(GraphicsContext::STYLE_TYPE_GRADIENT);
         c.setFillGradient(linearGradient());
         // Shows the start of the ramp only: x = 120 lies at (120 − 20) / 216 = 0.46, just short
         // of yellow.
         c.fillRect(10, 136, 110, 110);
         c.setGlobalAlpha(0.25f);
         c.setFillGradient(radialGradient());
         c.beginPath();
         // Centred about 90 from the gradient's centre, this circle covers the outer ramp and also
         // points beyond its end at 110.
         c.arc(192, 192, 55, 0.0f, 2.0f * static_cast<float32>(M_PI), 0);
         c.fill();
     }},
    {"composite-copy-source-in-destination-out-lighter-images", false,
     [](GraphicsContext& c) {
         // Images take another way than fills under these operations: a mask of the image's visible texels.
         const SPTextureFrame image = sceneQuarters(false);
         // Drawn from 40 to 120 in each quarter, the image changes quarters at 80, where the blue
         // square ends, so its red quarter alone meets blue and the others fall on empty pixels.
         // Capturing by reference is enough, as the function is used only during this call.
         drawUnderCompositeOperations(
             c, [&c, &image](float32 x, float32 y) { c.drawImage(image, 0, 0, 128, 128, x + 40, y + 40, 80, 80, false); });
     }},
    {"stroke-80000-vertices", false,
     [](GraphicsContext& c) {
         c.setFillColor(Color4<unsigned char>(0, 0, 64, 255));
         c.fillRect(0, 0, 256, 256);
         c.setStrokeColor(Color4<unsigned char>(255, 255, 255, 255));
         c.setLineWidth(1.5f);
         c.setLineJoin(GraphicsContext::LINE_JOIN_BEVEL);
         c.beginPath();
         // The spiral is added to a single path and drawn by one stroke() call, so its geometry
         // has to be handled in one go, however long it is.
         addSpiral(c);
         c.stroke();
     }},
    {"scissor-rect-limits-fill", true,
     [](GraphicsContext& c) {
         // Window coordinates: the lower-left quarter of the framebuffer, as the screen shows it too. The fill is
         // still queued when the rectangle goes: it must be drawn under the rectangle it was made under.
         c.setScissorRect(Rectangle(0, 0, 128, 128));
         c.setFillColor(Color4<unsigned char>(255, 128, 0, 255));
         c.fillRect(0, 0, 256, 256);
         // An empty rectangle lifts the limit instead of shutting out everything: the blue square
         // lies outside the first rectangle and must appear whole.
         c.setScissorRect(Rectangle(0, 0, 0, 0));
         c.setFillColor(Color4<unsigned char>(0, 0, 255, 255));
         c.fillRect(200, 200, 40, 40);
     },
     OnES1::DIFFERS, "OpenGL ES 1.1 stores the scissor rectangle but never scissors: the whole screen is orange"},
};

} // namespace

const std::vector<Scene>& graphicsContextScenes() {
    // The reference stays valid for the rest of the run, since the table is static and constant.
    return SCENES;
}

} // namespace testsupport
