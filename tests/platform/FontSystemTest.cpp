/*
 * Finds, measures and draws fonts, and checks the results against the DejaVu test fonts. A lookup
 * in FontSystem fills a Face, opening that at a size gives a FontFace, and the FontFace measures
 * text and renders it into an RGBA bitmap. Most drawing cases do not compare whole images: they
 * ask whether certain rectangles hold ink, with a few pixels of margin for soft edges. Measured
 * sizes serve as bitmap sizes, so measuring and drawing must agree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/FontFace.h"
#include "platform/FontSystem.h"
#include "platform/OpenedFile.h"
#include "support/GoldenImages.h"
#include "support/StorageRoots.h"
#include "support/TestFonts.h"

using platform::FontFace;
using platform::FontSystem;

namespace {

class FontSystemTest : public ::testing::Test {
protected:
    // The comma operator makes the order certain: the test fonts are chosen before the FontSystem
    // is built.
    FontSystemTest() : fonts((testsupport::useTestFonts(), new FontSystem())) {}

    // A failure here is recorded but does not stop the case, and null may come back; callers
    // therefore assert the result before using it.
    std::unique_ptr<FontFace> open(const std::string& family, float32 size) {
        FontSystem::Face face;
        EXPECT_TRUE(fonts->findFamily(family, face)) << family;
        std::string error;
        std::unique_ptr<FontFace> opened = fonts->open(face, size, error);
        EXPECT_TRUE(opened) << error;
        return opened;
    }

    std::unique_ptr<FontSystem> fonts;
};

// The alpha of column x, row y of a bitmap width pixels wide.
uint8 alphaAt(const std::vector<uint8>& rgba, uint32 width, uint32 x, uint32 y) {
    // Four bytes a pixel with alpha last: at width 10, column 2 of row 1 is at (1 * 10 + 2) * 4 +
    // 3 = 51. The cast keeps the product from wrapping at 32 bits.
    return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
}

// Whether any pixel of the rectangle [x0, x1) × [y0, y1) is drawn.
bool inked(const std::vector<uint8>& rgba, uint32 width, uint32 x0, uint32 y0, uint32 x1, uint32 y1) {
    for (uint32 y = y0; y < y1; ++y) {
        for (uint32 x = x0; x < x1; ++x) {
            if (alphaAt(rgba, width, x, y) != 0) {
                return true;
            }
        }
    }
    return false;
}

// Copies the pixels into a vector, whose size is width * height * 4. If rendering gives no bitmap,
// the failure is recorded and the vector is empty.
std::vector<uint8> render(const FontFace& face, const std::string& text, uint32 width, uint32 height,
                          FontFace::Alignment alignment = FontFace::LEFT, float32 lineWidth = 0,
                          const FontFace::Colour& colour = FontFace::Colour()) {
    std::unique_ptr<uint8[]> rgba;
    std::string error;
    EXPECT_TRUE(face.render(text, width, height, alignment, lineWidth, colour, rgba, error)) << error;
    if (!rgba) {
        return std::vector<uint8>();
    }
    return std::vector<uint8>(rgba.get(), rgba.get() + static_cast<std::size_t>(width) * height * 4);
}

TEST_F(FontSystemTest, FindsOnlyTheFamiliesItHas) {
    FontSystem::Face face;
    // Family names match whatever their case, but only as a whole: "DejaVu" alone is refused
    // below.
    ASSERT_TRUE(fonts->findFamily("dejavu sans", face));
    EXPECT_EQ(testsupport::dejaVuFolder() + "/DejaVuSans.ttf", face.path);
    EXPECT_EQ("DejaVuSans", face.postScriptName);
    // fontconfig would answer its nearest font for these.
    EXPECT_FALSE(fonts->findFamily("Arial", face));
    EXPECT_FALSE(fonts->findFamily("DejaVu", face));

    ASSERT_TRUE(fonts->findDefault(face));
    EXPECT_EQ("DejaVuSans", face.postScriptName);
    ASSERT_TRUE(fonts->findPostScriptName("DejaVuSans-Bold", face));
    EXPECT_EQ(testsupport::dejaVuFolder() + "/DejaVuSans-Bold.ttf", face.path);
    // Unlike family names, PostScript names must match in case as well.
    EXPECT_FALSE(fonts->findPostScriptName("dejavusans-bold", face));
}

TEST_F(FontSystemTest, ListsAFamilysFacesByPostScriptName) {
    std::vector<std::string> names;
    for (const FontSystem::Face& face : fonts->listFamily("DejaVu Sans Mono")) {
        names.push_back(face.postScriptName);
    }
    // Comparing whole vectors also fixes the order, which is by PostScript name.
    EXPECT_EQ((std::vector<std::string>{"DejaVuSansMono", "DejaVuSansMono-Bold", "DejaVuSansMono-BoldOblique",
                                        "DejaVuSansMono-Oblique"}),
              names);
    EXPECT_TRUE(fonts->listFamily("Arial").empty());
}

// A font is added from bytes its caller read: fontconfig and FreeType never open it by a name, its faces come before
// the machine's of the same name, and they are drawn from the bytes kept.
TEST_F(FontSystemTest, AddsFontsFromTheirBytesOnly) {
    // The two-argument shared_ptr points at the characters but shares ownership of the string, so
    // the bytes stay valid for as long as any copy of bytes.start is held.
    const auto bytesOf = [](const std::string& text) {
        const auto kept = std::make_shared<const std::string>(text);
        FontFace::Bytes bytes;
        bytes.start = std::shared_ptr<const uint8>(kept, reinterpret_cast<const uint8*>(kept->data()));
        bytes.length = kept->size();
        return bytes;
    };
    std::string font;
    std::string error;
    {
        platform::OpenedFile file;
        ASSERT_TRUE(file.open(testsupport::dejaVuFolder() + "/DejaVuSansMono.ttf", error)) << error;
        ASSERT_TRUE(file.readRest(font, error)) << error;
    }
    std::string name;
    ASSERT_TRUE(fonts->addFont("/games/a/GameFont.ttf", bytesOf(font), name, error)) << error;
    EXPECT_EQ("DejaVuSansMono", name);
    FontSystem::Face face;
    ASSERT_TRUE(fonts->findPostScriptName("DejaVuSansMono", face));
    // The face's path is a label, not a place on disk: it has no leading slash, yet contains the
    // name given so that messages can show it.
    EXPECT_NE('/', face.path.at(0)) << face.path;
    EXPECT_NE(std::string::npos, face.path.find("/games/a/GameFont.ttf")) << face.path;
    const std::unique_ptr<FontFace> opened = fonts->open(face, 20, error);
    ASSERT_TRUE(opened) << error;
    uint32 iii = 0;
    uint32 www = 0;
    uint32 height = 0;
    EXPECT_TRUE(opened->measure("iii", iii, height));
    EXPECT_TRUE(opened->measure("WWW", www, height));
    // Equal widths for narrow and wide letters show that the fixed-width font was opened, not a
    // proportional one.
    EXPECT_EQ(iii, www);

    // A marker: the refused fonts below must leave the name as it was.
    name = "unchanged";
    EXPECT_FALSE(fonts->addFont("/games/a/notes.ttf", bytesOf("not a font"), name, error));
    EXPECT_NE(std::string::npos, error.find("/games/a/notes.ttf")) << error;
    EXPECT_FALSE(fonts->addFont("/games/a/empty.ttf", bytesOf(""), name, error));
    // Cut short: the font's tables lie past its end.
    EXPECT_FALSE(fonts->addFont("/games/a/cut.ttf", bytesOf(font.substr(0, 1024)), name, error));
    EXPECT_EQ("unchanged", name);
}

TEST_F(FontSystemTest, ReportsMetricsInPixelsAtTheSize) {
    const std::unique_ptr<FontFace> face = open("DejaVu Sans", 20);
    ASSERT_TRUE(face);
    const FontFace::Metrics metrics = face->getMetrics();
    // DejaVu Sans: 2048 units to the em, ascender 1901, descender -483, line 2384, cap height 1493, x height 1120.
    EXPECT_NEAR(18.56f, metrics.ascender, 0.01f);
    EXPECT_NEAR(-4.72f, metrics.descender, 0.01f);
    EXPECT_NEAR(23.28f, metrics.lineHeight, 0.01f);
    EXPECT_NEAR(14.58f, metrics.capHeight, 0.01f);
    EXPECT_NEAR(10.94f, metrics.xHeight, 0.01f);
}

TEST_F(FontSystemTest, MeasuresWithTheAdvancesItDrawsWith) {
    const std::unique_ptr<FontFace> face = open("DejaVu Sans", 20);
    ASSERT_TRUE(face);
    uint32 width = 0;
    uint32 height = 0;
    ASSERT_TRUE(face->measure("Hello", width, height));
    // The line height of 23.28 is rounded up to whole pixels, so that nothing is cut off.
    EXPECT_EQ(24u, height);
    EXPECT_GT(width, 40u);
    EXPECT_LT(width, 60u);
    // A box of the measured size holds the whole word on one line: the "o" ends at the right edge.
    const std::vector<uint8> rgba = render(*face, "Hello", width, height);
    EXPECT_TRUE(inked(rgba, width, width - 4, 0, width, height));

    ASSERT_TRUE(face->measure("", width, height));
    EXPECT_EQ(0u, width);
    EXPECT_EQ(0u, height);
    // Ends in the first byte of a two-byte UTF-8 sequence whose second byte is absent, so the text
    // is invalid.
    EXPECT_FALSE(face->measure("caf\xc3", width, height));
    std::unique_ptr<uint8[]> untouched;
    std::string error;
    // These three bytes would encode the surrogate U+D800, which UTF-8 forbids. The output pointer
    // must stay null.
    EXPECT_FALSE(face->render("\xed\xa0\x80", 10, 10, FontFace::LEFT, 0, FontFace::Colour(), untouched, error));
    EXPECT_FALSE(untouched);

    const std::unique_ptr<FontFace> mono = open("DejaVu Sans Mono", 20);
    ASSERT_TRUE(mono);
    uint32 narrow = 0;
    uint32 wide = 0;
    ASSERT_TRUE(mono->measure("iii", narrow, height));
    ASSERT_TRUE(mono->measure("WWW", wide, height));
    EXPECT_EQ(narrow, wide);
}

TEST_F(FontSystemTest, WrapsAtSpacesAndAlignsEachLine) {
    const std::unique_ptr<FontFace> face = open("DejaVu Sans", 20);
    ASSERT_TRUE(face);
    uint32 wordWidth = 0;
    uint32 lineHeight = 0;
    ASSERT_TRUE(face->measure("Hello", wordWidth, lineHeight));
    // Room for one word and ten pixels more, so a second "Hello" has to go to the next line. The
    // height leaves a third line that must stay empty.
    const uint32 width = wordWidth + 10;
    const uint32 height = lineHeight * 3;

    const std::vector<uint8> wrapped = render(*face, "Hello Hello", width, height);
    EXPECT_TRUE(inked(wrapped, width, 0, 0, width, lineHeight));
    EXPECT_TRUE(inked(wrapped, width, 0, lineHeight, width, 2 * lineHeight));
    EXPECT_FALSE(inked(wrapped, width, 0, 2 * lineHeight, width, height));
    // Ten pixels to spare: a left line leaves them on the right, a right line on the left, a centred one on both.
    EXPECT_FALSE(inked(wrapped, width, wordWidth + 2, 0, width, height));
    const std::vector<uint8> right = render(*face, "Hello Hello", width, height, FontFace::RIGHT);
    // The ten spare pixels are now on the left; checking only eight leaves two for soft edges.
    EXPECT_FALSE(inked(right, width, 0, 0, 8, height));
    EXPECT_TRUE(inked(right, width, width - 4, 0, width, height));
    // Centring puts about five of the ten spare pixels on each side, of which four are checked.
    const std::vector<uint8> centred = render(*face, "Hello", width, lineHeight, FontFace::CENTRE);
    EXPECT_FALSE(inked(centred, width, 0, 0, 4, lineHeight));
    EXPECT_FALSE(inked(centred, width, width - 4, 0, width, lineHeight));

    // A word longer than the line is broken inside.
    const std::vector<uint8> broken = render(*face, "HelloHello", width, height);
    // There is no space to wrap at, so ink on the second line shows that the word was split.
    EXPECT_TRUE(inked(broken, width, 0, lineHeight, width, 2 * lineHeight));
}

TEST_F(FontSystemTest, StrokesOutlinesWhenGivenALineWidth) {
    const std::unique_ptr<FontFace> face = open("DejaVu Sans", 100);
    ASSERT_TRUE(face);
    uint32 width = 0;
    uint32 height = 0;
    ASSERT_TRUE(face->measure("O", width, height));
    const std::vector<uint8> filled = render(*face, "O", width, height);
    const std::vector<uint8> outlined = render(*face, "O", width, height, FontFace::LEFT, 2);
    // The middle of the ring's left side on the middle row: solid when filled, empty when outlined.
    const uint32 row = static_cast<uint32>(face->getMetrics().ascender - face->getMetrics().capHeight / 2);
    // Walks from the left to the first solid pixel of the filled ring, on a row half the cap
    // height above the baseline: 92.82 - 36.45 gives row 56 at this size.
    uint32 first = 0;
    while (first < width && alphaAt(filled, width, first, row) != 255) {
        ++first;
    }
    // Ends one past the solid run, so last - first is the thickness of the ring's side.
    uint32 last = first;
    while (last < width && alphaAt(filled, width, last, row) == 255) {
        ++last;
    }
    // The outline's stroke is 2 pixels wide. A side thicker than 8 keeps its middle well clear of
    // the strokes along both edges.
    ASSERT_GT(last - first, 8u) << "the ring is too thin to tell";
    EXPECT_EQ(0, alphaAt(outlined, width, (first + last) / 2, row));
    // The stroke follows the glyph's edge, so ink is looked for within two pixels of where the
    // solid part began.
    EXPECT_TRUE(inked(outlined, width, first - 2, row, first + 2, row + 1));
}

TEST_F(FontSystemTest, DrawsInTheColourGivenPremultiplied) {
    const std::unique_ptr<FontFace> face = open("DejaVu Sans", 20);
    ASSERT_TRUE(face);
    // Premultiplied, full red at half opacity stores red equal to alpha, and 0.5 * 255 = 127.5
    // rounds to 128, the largest value a pixel may reach.
    const FontFace::Colour red = {1, 0, 0, 0.5f};
    const std::vector<uint8> rgba = render(*face, "I", 20, 24, FontFace::LEFT, 0, red);
    bool sawFull = false;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        EXPECT_EQ(rgba[i], rgba[i + 3]);
        EXPECT_EQ(0, rgba[i + 1]);
        EXPECT_EQ(0, rgba[i + 2]);
        EXPECT_LE(rgba[i + 3], 128);
        sawFull = sawFull || rgba[i + 3] == 128;
    }
    // Without a fully covered pixel the checks above would also pass on an empty bitmap.
    EXPECT_TRUE(sawFull);
}

} // namespace

namespace {

// Compares every pixel with a stored image, which catches changes of shape or position that the
// rectangle checks let through. The bitmap has exactly the measured size, so a change in measuring
// shows here too.
TEST_F(FontSystemTest, DrawsHelloAsItsGoldenShows) {
    const std::unique_ptr<FontFace> face = open("DejaVu Sans", 20);
    ASSERT_TRUE(face);
    uint32 width = 0;
    uint32 height = 0;
    ASSERT_TRUE(face->measure("Hello", width, height));
    EXPECT_TRUE(testsupport::GoldenImages::matches("hello-dejavu-sans-20.png", width, height,
                                                   render(*face, "Hello", width, height)));
}

} // namespace
