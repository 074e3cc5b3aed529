/*
 * Opens a font with FreeType at a fixed pixel size, then lays out, measures and draws UTF-8 text
 * with it. Both ways of opening start a library, load the face into a State and size it before a
 * FontFace exists, so the other methods can rely on a sized face. Measuring and drawing turn the
 * text into code points and pass them to Layout, which returns lines of positioned glyphs; drawing
 * then blends a coverage bitmap of each glyph into the image. The const methods still change
 * shared state: FreeType's single glyph slot and the cache of advances.
 */
#include "platform/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <vector>

#include "platform/TextEncoding.h"

namespace platform {

// Glyphs are drawn from their outlines, never hinted, whatever the font or the user's settings ask for.
static const FT_Int32 LOAD_FLAGS = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

struct FontFace::State {
    // Destroyed after the face and the library that read them.
    Bytes bytes;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The size after clamping in sized, which can differ from the one the caller asked for.
    float32 pixelSize = 0;
    // Whole-pixel advances by glyph index, worked out once.
    mutable std::map<FT_UInt, int32> advances;

    // The face must go before its library, because FT_Done_FreeType also destroys the faces still
    // open in it. The null checks let a State that was only partly set up be destroyed, which is
    // why the failure paths reset these pointers.
    ~State() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

namespace {

std::string freeTypeError(const std::string& what, FT_Error code) {
    return what + " (FreeType error " + std::to_string(code) + ")";
}

// Decodes text that TextEncoding::isValidUTF8 accepted.
std::vector<uint32> codePoints(const std::string& text) {
    std::vector<uint32> points;
    for (std::size_t i = 0; i < text.size();) {
        const uint8 lead = static_cast<uint8>(text[i]);
        // The lead byte alone decides the length, and the continuation bytes are read with no
        // bounds check, hence the need for validated text. For 0xC3 0xA9 the length is 2, the lead
        // gives 3, and (3 << 6) | 0x29 is 233, or U+00E9.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        uint32 point = length == 1 ? lead : length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f : lead & 0x07;
        for (std::size_t k = 1; k < length; ++k) {
            point = (point << 6) | (static_cast<uint8>(text[i + k]) & 0x3f);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

// A glyph index of the face, not a code point, with its pen position in pixels from the line's
// left edge. The bitmap's own offset from the pen is added when drawing.
struct PlacedGlyph {
    FT_UInt index;
    int32 x;
};

// The width is where the last glyph's advance ends, not where its ink ends; an empty line has
// width 0.
struct Line {
    std::vector<PlacedGlyph> glyphs;
    int32 width = 0;
};

// Breaks text into lines no wider than maxWidth (no limit for 0) with whole-pixel glyph positions.
class Layout {
public:
    explicit Layout(const FontFace::State& state) : state(state) {}

    // The loop runs one step past the last point so that the final paragraph is also wrapped. An
    // empty text therefore gives one empty line, and "a" followed by a line feed gives two lines.
    std::vector<Line> lines(const std::vector<uint32>& points, int32 maxWidth) const {
        std::vector<Line> result;
        std::size_t start = 0;
        for (std::size_t i = 0; i <= points.size(); ++i) {
            if (i == points.size() || points[i] == '\n') {
                wrap(points, start, i, maxWidth, result);
                start = i + 1;
            }
        }
        return result;
    }

    // The cache has no size in its key, so it holds only while the face keeps the size set in
    // sized. A miss loads the glyph and overwrites the face's glyph slot. The linear advance is in
    // 16.16 fixed point: 681574 is about 10.4 pixels and gives 10. A glyph that fails to load is
    // remembered with advance 0.
    int32 advance(FT_UInt glyph) const {
        const auto known = state.advances.find(glyph);
        if (known != state.advances.end()) {
            return known->second;
        }
        int32 pixels = 0;
        if (FT_Load_Glyph(state.face, glyph, LOAD_FLAGS) == 0) {
            pixels = static_cast<int32>(std::lround(state.face->glyph->linearHoriAdvance / 65536.0));
        }
        state.advances[glyph] = pixels;
        return pixels;
    }

private:
    // The delta is in 26.6 fixed point and is rounded with halves away from zero: -96 is -1.5
    // pixels and gives -2. A face without kerning, or a failed lookup, counts as 0.
    int32 kerning(FT_UInt previous, FT_UInt glyph) const {
        FT_Vector delta = {0, 0};
        if (!FT_HAS_KERNING(state.face) ||
            FT_Get_Kerning(state.face, previous, glyph, FT_KERNING_UNFITTED, &delta) != 0) {
            return 0;
        }
        return static_cast<int32>(std::lround(delta.x / 64.0));
    }

    // One paragraph, points [begin, end): greedy, breaking after the last space that fits, or before the glyph
    // that overflows when the line has no space.
    void wrap(const std::vector<uint32>& points, std::size_t begin, std::size_t end, int32 maxWidth,
              std::vector<Line>& result) const {
        Line line;
        // For each glyph in the line, the index of its code point. It runs parallel to
        // line.glyphs, so the two must grow, shrink and be cleared together.
        std::vector<std::size_t> sources;
        int32 pen = 0;
        for (std::size_t i = begin; i < end;) {
            // A character the font lacks gives glyph 0, the font's missing-glyph shape, which is
            // laid out like any other.
            const FT_UInt glyph = FT_Get_Char_Index(state.face, points[i]);
            const int32 x = line.glyphs.empty() ? 0 : pen + kerning(line.glyphs.back().index, glyph);
            const int32 right = x + advance(glyph);
            // A space may run past the limit, so it never forces a break itself. The check for an
            // empty line guarantees progress: a glyph wider than maxWidth is still placed, alone
            // if need be, instead of being retried for ever.
            if (maxWidth > 0 && right > maxWidth && points[i] != ' ' && !line.glyphs.empty()) {
                // An index equal to the glyph count means that no space was found. With glyphs 10
                // pixels wide and a limit of 30, "ab cd" overflows at c; the space is at 2, so
                // this line keeps "ab" with width 20 and the next starts at c.
                std::size_t lastSpace = line.glyphs.size();
                for (std::size_t k = line.glyphs.size(); k-- > 0;) {
                    if (points[sources[k]] == ' ') {
                        lastSpace = k;
                        break;
                    }
                }
                if (lastSpace < line.glyphs.size()) {
                    // The word that overflows starts the next line; the spaces before it end this one unseen.
                    i = sources[lastSpace] + 1;
                    std::size_t kept = lastSpace;
                    while (kept > 0 && points[sources[kept - 1]] == ' ') {
                        --kept;
                    }
                    line.glyphs.resize(kept);
                    sources.resize(kept);
                    line.width = kept == 0 ? 0 : line.glyphs.back().x + advance(line.glyphs.back().index);
                }
                result.push_back(line);
                line = Line();
                sources.clear();
                pen = 0;
                // Skips the increment, so the point i now names is placed afresh at x 0 with no
                // kerning against the line before.
                continue;
            }
            line.glyphs.push_back({glyph, x});
            sources.push_back(i);
            pen = right;
            line.width = right;
            ++i;
        }
        // Pushed even when empty, so that a blank paragraph keeps its row.
        result.push_back(line);
    }

    const FontFace::State& state;
};

// The small tolerance keeps float rounding errors from costing a whole pixel: 12.00005 gives 12,
// while 12.01 gives 13.
int32 ceilPixels(float32 value) {
    return static_cast<int32>(std::ceil(value - 1e-4f));
}

// Source-over of one colour at coverage (0 to 255) onto a premultiplied pixel.
void blend(uint8* pixel, const FontFace::Colour& colour, uint8 coverage) {
    const float32 alpha = colour.alpha * (coverage / 255.0f);
    const float32 source[4] = {colour.red * alpha, colour.green * alpha, colour.blue * alpha, alpha};
    for (int c = 0; c < 4; ++c) {
        const float32 value = source[c] * 255.0f + pixel[c] * (1.0f - alpha);
        pixel[c] = static_cast<uint8>(std::min(255.0f, std::max(0.0f, value + 0.5f)));
    }
}

// NaN counts as 0, so that blend has only finite values to convert to bytes.
float32 clampUnit(float32 value) {
    return std::isnan(value) ? 0.0f : std::min(1.0f, std::max(0.0f, value));
}

} // namespace

FontFace::FontFace(std::unique_ptr<State> state) : state(std::move(state)) {
}

// Defined here because destroying the unique_ptr needs the complete State, which the header only
// declares.
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::open(const std::string& path, int32 index, float32 pixelSize, std::string& error) {
    std::unique_ptr<State> state = started(error);
    if (!state) {
        return nullptr;
    }
    const FT_Error code = FT_New_Face(state->library, path.c_str(), index, &state->face);
    if (code != 0) {
        // Keeps ~State from releasing a face that was never opened; the library is still released
        // when state goes out of scope.
        state->face = nullptr;
        error = freeTypeError("The font file " + path + " cannot be opened", code);
        return nullptr;
    }
    return sized(std::move(state), path, pixelSize, error);
}

std::unique_ptr<FontFace> FontFace::open(const Bytes& bytes, const std::string& name, int32 index, float32 pixelSize,
                                         std::string& error) {
    std::unique_ptr<State> state = started(error);
    if (!state) {
        return nullptr;
    }
    // FreeType reads the bytes for as long as the face lives: the state keeps them.
    state->bytes = bytes;
    const FT_Error code =
        FT_New_Memory_Face(state->library, bytes.start.get(), static_cast<FT_Long>(bytes.length), index, &state->face);
    if (code != 0) {
        state->face = nullptr;
        error = freeTypeError("The font " + name + " cannot be opened", code);
        return nullptr;
    }
    return sized(std::move(state), name, pixelSize, error);
}

std::unique_ptr<FontFace::State> FontFace::started(std::string& error) {
    std::unique_ptr<State> state(new State());
    const FT_Error code = FT_Init_FreeType(&state->library);
    if (code != 0) {
        state->library = nullptr;
        error = freeTypeError("FreeType cannot start", code);
        return nullptr;
    }
    return state;
}

std::unique_ptr<FontFace> FontFace::sized(std::unique_ptr<State> state, const std::string& name, float32 pixelSize,
                                          std::string& error) {
    // NaN becomes 1 and sizes are held to 1 to 10000, which keeps the 26.6 value below in range:
    // 12.5 pixels become 800.
    state->pixelSize = std::isnan(pixelSize) ? 1.0f : std::min(10000.0f, std::max(1.0f, pixelSize));
    // At 72 dots an inch a point is a pixel.
    const FT_Error code =
        FT_Set_Char_Size(state->face, 0, static_cast<FT_F26Dot6>(std::lround(state->pixelSize * 64)), 72, 72);
    if (code != 0) {
        error =
            freeTypeError("The font " + name + " cannot be sized to " + std::to_string(pixelSize) + " pixels", code);
        return nullptr;
    }
    return std::unique_ptr<FontFace>(new FontFace(std::move(state)));
}

float32 FontFace::getPixelSize() const {
    return state->pixelSize;
}

FontFace::Metrics FontFace::getMetrics() const {
    const FT_Face face = state->face;
    // Converts font units to pixels: with 1000 units to the em at 20 pixels the scale is 0.02, so
    // an ascender of 800 gives 16. A face without units per em gets 0 for the scaled distances.
    const float32 scale = face->units_per_EM > 0 ? state->pixelSize / face->units_per_EM : 0.0f;
    Metrics metrics;
    metrics.ascender = face->ascender * scale;
    metrics.descender = face->descender * scale;
    metrics.lineHeight = face->height * scale;
    // Null when the font has no such table. FreeType also uses version 0xffff to mark a missing
    // one.
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The OS/2 table has the two heights from its version 2 on.
    const bool hasHeights = os2 != nullptr && os2->version >= 2 && os2->version != 0xffff;
    // Reads the top of the unhinted glyph above the baseline, in 26.6 fixed point at the face's
    // current size. Gives 0 when the font lacks the letter or it cannot be loaded, and overwrites
    // the glyph slot.
    const auto topOf = [face](char letter) {
        const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(letter));
        if (glyph == 0 || FT_Load_Glyph(face, glyph, LOAD_FLAGS) != 0) {
            return 0.0f;
        }
        return face->glyph->metrics.horiBearingY / 64.0f;
    };
    metrics.capHeight = hasHeights && os2->sCapHeight > 0 ? os2->sCapHeight * scale : topOf('H');
    metrics.xHeight = hasHeights && os2->sxHeight > 0 ? os2->sxHeight * scale : topOf('x');
    return metrics;
}

bool FontFace::measure(const std::string& text, uint32& width, uint32& height) const {
    if (!TextEncoding::isValidUTF8(reinterpret_cast<const uint8*>(text.data()), text.size())) {
        return false;
    }
    width = 0;
    height = 0;
    // Must return before the layout, which would give an empty text one line and so a height.
    if (text.empty()) {
        return true;
    }
    const std::vector<Line> lines = Layout(*state).lines(codePoints(text), 0);
    for (const Line& line : lines) {
        // Negative kerning or advances could leave a width below 0, which would become huge as an
        // unsigned number.
        width = std::max(width, static_cast<uint32>(std::max(0, line.width)));
    }
    // The line height is rounded up before multiplying, as render does for its line step: three
    // lines of 14.2 pixels take 45, not 43.
    height = static_cast<uint32>(ceilPixels(getMetrics().lineHeight)) * static_cast<uint32>(lines.size());
    return true;
}

bool FontFace::render(const std::string& text, uint32 width, uint32 height, Alignment alignment, float32 lineWidth,
                      const Colour& colour, std::unique_ptr<uint8[]>& rgba, std::string& error) const {
    if (!TextEncoding::isValidUTF8(reinterpret_cast<const uint8*>(text.data()), text.size())) {
        error = "The text is not valid UTF-8";
        return false;
    }
    if (width == 0 || height == 0) {
        error = "A text cannot be drawn into " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        return false;
    }
    // The trailing parentheses zero the pixels, which makes the bitmap start transparent. Widening
    // to size_t comes first so that the product is not computed in 32 bits.
    std::unique_ptr<uint8[]> bitmap(new (std::nothrow) uint8[static_cast<std::size_t>(width) * height * 4]());
    if (!bitmap) {
        error = "There is not enough memory for a text of " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels";
        return false;
    }
    const Colour paint = {clampUnit(colour.red), clampUnit(colour.green), clampUnit(colour.blue),
                          clampUnit(colour.alpha)};
    const Metrics metrics = getMetrics();
    const int32 firstBaseline = ceilPixels(metrics.ascender);
    const int32 lineStep = ceilPixels(metrics.lineHeight);
    const std::vector<Line> lines = Layout(*state).lines(codePoints(text), static_cast<int32>(width));

    FT_Stroker stroker = nullptr;
    // A null stroker later means filled glyphs. A width of 3 gives a radius of 96, which is 1.5
    // pixels.
    if (lineWidth > 0) {
        const FT_Error code = FT_Stroker_New(state->library, &stroker);
        if (code != 0) {
            error = freeTypeError("The text's outline cannot be drawn", code);
            return false;
        }
        // The stroke's radius, half the line's width, in 26.6 fixed point.
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(std::min(lineWidth, 1000.0f) * 32)),
                       FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    }
    // A failed glyph ends both loops through this flag instead of returning, so that the stroker
    // is still released below.
    bool drawn = true;
    for (std::size_t row = 0; row < lines.size() && drawn; ++row) {
        const int64 baseline = firstBaseline + static_cast<int64>(lineStep) * static_cast<int64>(row);
        // Stops at the first line whose top is at or below the bitmap's bottom: with a step of 15
        // and a height of 40, the tops 0, 15 and 30 are drawn and 45 ends the loop.
        if (baseline - firstBaseline >= static_cast<int64>(height)) {
            break;
        }
        const Line& line = lines[row];
        // Can be negative, as when trailing spaces or a single glyph reach past the width; the
        // pixel checks below then clip what falls outside.
        const int32 room = static_cast<int32>(width) - line.width;
        const int32 left = alignment == RIGHT ? room : alignment == CENTRE ? room / 2 : 0;
        for (const PlacedGlyph& placed : line.glyphs) {
            FT_Glyph glyph = nullptr;
            FT_Error code = FT_Load_Glyph(state->face, placed.index, LOAD_FLAGS);
            // Copies the glyph out of the face's slot, so this loop owns it and must release it.
            // Each step runs only if the one before succeeded.
            code = code != 0 ? code : FT_Get_Glyph(state->face->glyph, &glyph);
            if (code == 0 && stroker != nullptr) {
                code = FT_Glyph_Stroke(&glyph, stroker, 1);
            }
            // The last argument, as in the stroking call, makes FreeType destroy the glyph it
            // replaces. On failure the pointer still holds the earlier glyph, which is released
            // below.
            code = code != 0 ? code : FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1);
            if (code != 0) {
                error = freeTypeError("A glyph of the text cannot be drawn", code);
                drawn = false;
                if (glyph != nullptr) {
                    FT_Done_Glyph(glyph);
                }
                break;
            }
            const FT_BitmapGlyph image = reinterpret_cast<FT_BitmapGlyph>(glyph);
            const FT_Bitmap& coverage = image->bitmap;
            const int64 originX = static_cast<int64>(left) + placed.x + image->left;
            // The bitmap's top is measured upwards from the baseline while rows count downwards: a
            // baseline of 16 and a top of 12 put the first row at 4.
            const int64 originY = baseline - image->top;
            for (unsigned int y = 0; y < coverage.rows; ++y) {
                const int64 targetY = originY + y;
                if (targetY < 0 || targetY >= static_cast<int64>(height)) {
                    continue;
                }
                // Rows are pitch bytes apart, which can differ from the width.
                const uint8* source = coverage.buffer + static_cast<int64>(y) * coverage.pitch;
                for (unsigned int x = 0; x < coverage.width; ++x) {
                    const int64 targetX = originX + x;
                    if (targetX < 0 || targetX >= static_cast<int64>(width) || source[x] == 0) {
                        continue;
                    }
                    blend(&bitmap[(static_cast<std::size_t>(targetY) * width + static_cast<std::size_t>(targetX)) * 4],
                          paint, source[x]);
                }
            }
            FT_Done_Glyph(glyph);
        }
    }
    if (stroker != nullptr) {
        FT_Stroker_Done(stroker);
    }
    if (!drawn) {
        return false;
    }
    // The caller's pointer changes only on success; whatever it held before is freed when bitmap
    // goes out of scope.
    rgba.swap(bitmap);
    return true;
}

} // namespace platform
