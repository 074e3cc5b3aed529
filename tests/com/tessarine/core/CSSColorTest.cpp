/*
 * Checks how colour texts become red, green, blue and alpha components, and how a packed 32-bit
 * colour is split into bytes or floats. The accepted texts stand in tables whose rows go through
 * expectParses, which parses into a colour already holding other values. Refused texts are tried
 * on both Color4 and parseCSSColor, and neither may change what the caller passed in.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "com/tessarine/core/CSSColor.h"
#include "com/tessarine/core/Color4.h"

using com::tessarine::core::Color4;
using com::tessarine::core::parseCSSColor;

namespace {

// The expected components are plain ints from 0 to 255, in the order red, green, blue, alpha.
struct ColorCase {
    const char* text;
    int r, g, b, a;
};

// The colour starts as 1, 2, 3, 4, a value no row expects, so a parser that answered true without
// writing anything would fail. The ASSERT leaves only this helper: the caller's loop goes on with
// its next row, and the text in each message tells which row failed.
void expectParses(const ColorCase& c) {
    Color4<unsigned char> color(1, 2, 3, 4);
    ASSERT_TRUE(color.parseColor(c.text)) << c.text;
    EXPECT_EQ(c.r, color.r) << c.text;
    EXPECT_EQ(c.g, color.g) << c.text;
    EXPECT_EQ(c.b, color.b) << c.text;
    EXPECT_EQ(c.a, color.a) << c.text;
}

} // namespace

TEST(CSSColorTest, ParsesNamesInAnyCase) {
    const ColorCase cases[] = {
        {"RED", 255, 0, 0, 255},        {"Red", 255, 0, 0, 255},          {"red", 255, 0, 0, 255},
        {"gray", 128, 128, 128, 255},   {"lightgrey", 211, 211, 211, 255}, {"cyan", 0, 255, 255, 255},
        {"aliceblue", 240, 248, 255, 255}, {"YellowGreen", 154, 205, 50, 255}, {"orange", 255, 165, 0, 255},
    };
    for (const ColorCase& c : cases) {
        expectParses(c);
    }
}

TEST(CSSColorTest, ParsesTheHexRgbAndHslForms) {
    // A short hex digit is doubled: #0f8 is 00, ff, 88, so 0, 255, 136. Alpha is scaled by 255 and
    // truncated: 0.5 gives 127.5 and so 127, while 0.2 gives 51. The hsl forms end differently:
    // hsl(120,100%,25%) has a green of one half, yet 128 is expected, so the two conversions
    // cannot share one rounding rule. Text after the closing bracket of an rgb form is ignored.
    const ColorCase cases[] = {
        {"#fff", 255, 255, 255, 255},
        {"#0f8", 0, 255, 136, 255},
        {"#0F8", 0, 255, 136, 255},
        {"#1a2B3c", 26, 43, 60, 255},
        {"rgb(255, 128, 0)", 255, 128, 0, 255},
        {"rgb(1,2,3)trailing", 1, 2, 3, 255},
        {"rgba(255,0,0,0.5)", 255, 0, 0, 127},
        {"rgba(10, 20, 30, 1)", 10, 20, 30, 255},
        {"rgba(0,0,0,0.2)", 0, 0, 0, 51},
        {"rgba(0,0,0,5e-1)", 0, 0, 0, 127},
        {"hsl(0,100%,50%)", 255, 0, 0, 255},
        {"hsl(120,100%,25%)", 0, 128, 0, 255},
        {"hsl(0,0%,50%)", 128, 128, 128, 255},
        {"hsl(240, 100%, 50%)", 0, 0, 255, 255},
        {"hsla(0,100%,50%,0.5)", 255, 0, 0, 127},
    };
    for (const ColorCase& c : cases) {
        expectParses(c);
    }
}

// Of CSS 3's 147 colour names the program knows 118; the others, and CSS 4's one more, do not parse.
TEST(CSSColorTest, KnowsAllButTwentyNineOfTheCss3ColourNames) {
    // Each literal but the last ends in a space, because adjacent literals are joined and two
    // names would otherwise merge into one. The names are in alphabetical order, and the expected
    // list of unknown names below relies on that order.
    std::istringstream css3("aliceblue antiquewhite aqua aquamarine azure beige bisque black blanchedalmond "
                            "blue blueviolet brown burlywood cadetblue chartreuse chocolate coral "
                            "cornflowerblue cornsilk crimson cyan darkblue darkcyan darkgoldenrod darkgray "
                            "darkgreen darkgrey darkkhaki darkmagenta darkolivegreen darkorange darkorchid "
                            "darkred darksalmon darkseagreen darkslateblue darkslategray darkslategrey "
                            "darkturquoise darkviolet deeppink deepskyblue dimgray dimgrey dodgerblue firebrick "
                            "floralwhite forestgreen fuchsia gainsboro ghostwhite gold goldenrod gray green "
                            "greenyellow grey honeydew hotpink indianred indigo ivory khaki lavender "
                            "lavenderblush lawngreen lemonchiffon lightblue lightcoral lightcyan "
                            "lightgoldenrodyellow lightgray lightgreen lightgrey lightpink lightsalmon "
                            "lightseagreen lightskyblue lightslategray lightslategrey lightsteelblue "
                            "lightyellow lime limegreen linen magenta maroon mediumaquamarine mediumblue "
                            "mediumorchid mediumpurple mediumseagreen mediumslateblue mediumspringgreen "
                            "mediumturquoise mediumvioletred midnightblue mintcream mistyrose moccasin "
                            "navajowhite navy oldlace olive olivedrab orange orangered orchid palegoldenrod "
                            "palegreen paleturquoise palevioletred papayawhip peachpuff peru pink plum "
                            "powderblue purple red rosybrown royalblue saddlebrown salmon sandybrown seagreen "
                            "seashell sienna silver skyblue slateblue slategray slategrey snow springgreen "
                            "steelblue tan teal thistle tomato turquoise violet wheat white whitesmoke yellow "
                            "yellowgreen");
    int known = 0;
    std::string unknown;
    for (std::string name; css3 >> name;) {
        Color4<unsigned char> color(1, 2, 3, 4);
        if (color.parseColor(name)) {
            ++known;
        } else {
            // The brackets make the separator a choice of its own, to which the name is then
            // appended; the first name gets no leading space.
            unknown += (unknown.empty() ? "" : " ") + name;
        }
    }
    // The count and the list work together: 118 known and 29 unknown names make up the 147, and
    // the list also shows when one name was gained while another was lost.
    EXPECT_EQ(118, known);
    EXPECT_EQ("darkgrey darkslategrey dimgrey grey lightgray lightslategrey mediumaquamarine mediumseagreen "
              "mediumslateblue mediumspringgreen mediumturquoise mediumvioletred mintcream navajowhite "
              "olivedrab orangered palegoldenrod palegreen paleturquoise palevioletred papayawhip powderblue "
              "saddlebrown seashell slategray slategrey snow springgreen turquoise",
              unknown);
    Color4<unsigned char> color(1, 2, 3, 4);
    EXPECT_FALSE(color.parseColor("rebeccapurple"));
}

TEST(CSSColorTest, RefusesOtherTextsAndKeepsTheColour) {
    // Names must match whole, so a space before or after one refuses it. Hex forms need three or
    // six digits; two, four, five and seven are refused here. The bracket must directly follow
    // rgb, and at least the first number must be readable: "rgb()" fails, whereas "rgb(10)" in the
    // next test parses.
    const char* refused[] = {
        " red", "transparent", "grey", "darkgrey", "navajowhite", "snow", "", "#ff", "#ffff", "#1234567",
        "#12345", "#xyz", "rgb()", "rgb(x,1,2)", "rgbx(1,2,3)", "rgba1,2,3", "hsl(,1%,2%)", "blue ", "#",
        "rgb (1,2,3)",
    };
    for (const char* text : refused) {
        Color4<unsigned char> color(1, 2, 3, 4);
        EXPECT_FALSE(color.parseColor(text)) << '"' << text << '"';
        EXPECT_EQ(1, color.r) << text;
        EXPECT_EQ(4, color.a) << text;
        // parseCSSColor reports through its second argument, so a recognisable pattern is put
        // there first to reveal any write made on failure.
        uint32 packed = 0xDEADBEEF;
        EXPECT_FALSE(parseCSSColor(text, packed)) << text;
        EXPECT_EQ(0xDEADBEEFu, packed) << text;
    }
}

TEST(CSSColorTest, ClampsComponentsAndGivesUnreadOnesZero) {
    // The rows also fix which default applies. A space before a comma ends the scan, so "rgb(1
    // ,2,3)" keeps 1 and zeroes green and blue. Alpha is 255 for rgb, which has none, but 0 for an
    // rgba whose fourth number is not read. "#-f-f-f" has six characters after the hash, so each
    // pair reads as minus 15 and is clamped to 0. An oversized saturation acts as 100%, but an
    // oversized hue gives black, not the red that 360 degrees would give.
    const ColorCase cases[] = {
        // Out of range: clamped as CSS does, where the low byte would have given plainly wrong colours.
        {"rgb(256,0,0)", 255, 0, 0, 255},
        {"rgb(-5,0,0)", 0, 0, 0, 255},
        {"rgb(1000,300,-1)", 255, 255, 0, 255},
        {"rgba(0,0,0,1.5)", 0, 0, 0, 255},
        {"rgba(0,0,0,-0.5)", 0, 0, 0, 0},
        {"#-f-f-f", 0, 0, 0, 255},
        // A scan that stops after its first number: the rest are 0.
        {"rgb(10)", 10, 0, 0, 255},
        {"rgb(1 ,2,3)", 1, 0, 0, 255},
        {"rgba(1,2,3)", 1, 2, 3, 0},
        {"hsl(0,100%)", 0, 0, 0, 255},
        // What sscanf would leave undefined: NaN, infinities, numbers beyond every range.
        {"rgba(1,2,3,nan)", 1, 2, 3, 0},
        {"rgba(1,2,3,inf)", 1, 2, 3, 255},
        {"rgba(1,2,3,-infinity)", 1, 2, 3, 0},
        {"rgba(1,2,3,1e999)", 1, 2, 3, 255},
        {"rgba(1,2,3,1e-999)", 1, 2, 3, 0},
        {"rgba(1,2,3,0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001)",
         1, 2, 3, 0},
        {"rgb(99999999999999999999999999,0,0)", 255, 0, 0, 255},
        {"rgb(-99999999999999999999999999,0,0)", 0, 0, 0, 255},
        {"hsl(0,99999999999%,50%)", 255, 0, 0, 255},
        {"hsl(99999999999,100%,50%)", 0, 0, 0, 255},
        {"hsla(0,100%,99999999999%,nan)", 255, 255, 255, 0},
    };
    for (const ColorCase& c : cases) {
        expectParses(c);
    }
}

TEST(CSSColorTest, PackedColoursUnpackIntoBothForms) {
    Color4<unsigned char> bytes;
    // Four different bytes reveal any swap: red is the highest byte and alpha the lowest.
    bytes.setFromRGBA(0x11223344);
    EXPECT_EQ(0x11, bytes.r);
    EXPECT_EQ(0x22, bytes.g);
    EXPECT_EQ(0x33, bytes.b);
    EXPECT_EQ(0x44, bytes.a);

    Color4<float> floats;
    // As floats the bytes are divided by 255: 0x80 is 128, and 128 / 255 is 0.50196. The tolerance
    // is tight enough to reject 128 / 256, which is 0.5.
    floats.setFromRGBA(0xFF800000);
    EXPECT_FLOAT_EQ(1.0f, floats.r);
    EXPECT_NEAR(0.50196f, floats.g, 1e-5f);
    EXPECT_EQ(0.0f, floats.b);
    EXPECT_EQ(0.0f, floats.a);
}
