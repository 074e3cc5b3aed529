/*
 * Turns CSS colour text into a packed integer with red in the top byte and alpha in the lowest.
 * parseCSSColor lowers the case, tries the name table, and otherwise lets parseForm choose a scan
 * format by the first characters. CSSColorScanner fills four doubles, which are clamped to bytes
 * either directly or by way of the HSL conversion. The result is written only once a name or form
 * has matched, so a failed parse leaves the caller's value as it was.
 */
#include "com/tessarine/core/CSSColor.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "com/tessarine/core/CSSColorScanner.h"

namespace com {
namespace tessarine {
namespace core {

namespace {

// The alpha byte for names and for the forms that carry no alpha of their own.
const uint32 opaque = 0xFF;

// The colour names the system knows, with their CSS values (alpha apart). Other CSS keywords are
// deliberately absent: "transparent", "grey" and the like do not parse.
const std::map<std::string, uint32>& namedColors() {
    // The lambda runs on the first call only; later calls share the finished map, so the returned
    // reference stays valid.
    static const std::map<std::string, uint32> table = [] {
        const std::pair<const char*, uint32> names[] = {
            {"aqua", 0x00FFFF},
            {"black", 0x000000},
            {"blue", 0x0000FF},
            {"fuchsia", 0xFF00FF},
            {"green", 0x008000},
            {"gray", 0x808080},
            {"lime", 0x00FF00},
            {"maroon", 0x800000},
            {"navy", 0x000080},
            {"olive", 0x808000},
            {"purple", 0x800080},
            {"red", 0xFF0000},
            {"silver", 0xC0C0C0},
            {"teal", 0x008080},
            {"white", 0xFFFFFF},
            {"yellow", 0xFFFF00},
            {"aliceblue", 0xF0F8FF},
            {"antiquewhite", 0xFAEBD7},
            {"aquamarine", 0x7FFFD4},
            {"azure", 0xF0FFFF},
            {"beige", 0xF5F5DC},
            {"bisque", 0xFFE4C4},
            {"blanchedalmond", 0xFFEBCD},
            {"blueviolet", 0x8A2BE2},
            {"brown", 0xA52A2A},
            {"burlywood", 0xDEB887},
            {"cadetblue", 0x5F9EA0},
            {"chartreuse", 0x7FFF00},
            {"chocolate", 0xD2691E},
            {"coral", 0xFF7F50},
            {"cornflowerblue", 0x6495ED},
            {"cornsilk", 0xFFF8DC},
            {"crimson", 0xDC143C},
            {"cyan", 0x00FFFF},
            {"darkblue", 0x00008B},
            {"darkcyan", 0x008B8B},
            {"darkgoldenrod", 0xB8860B},
            {"darkgray", 0xA9A9A9},
            {"darkgreen", 0x006400},
            {"darkkhaki", 0xBDB76B},
            {"darkmagenta", 0x8B008B},
            {"darkolivegreen", 0x556B2F},
            {"darkorange", 0xFF8C00},
            {"darkorchid", 0x9932CC},
            {"darkred", 0x8B0000},
            {"darksalmon", 0xE9967A},
            {"darkseagreen", 0x8FBC8F},
            {"darkslateblue", 0x483D8B},
            {"darkslategray", 0x2F4F4F},
            {"darkturquoise", 0x00CED1},
            {"darkviolet", 0x9400D3},
            {"deeppink", 0xFF1493},
            {"deepskyblue", 0x00BFFF},
            {"dimgray", 0x696969},
            {"dodgerblue", 0x1E90FF},
            {"firebrick", 0xB22222},
            {"floralwhite", 0xFFFAF0},
            {"forestgreen", 0x228B22},
            {"gainsboro", 0xDCDCDC},
            {"ghostwhite", 0xF8F8FF},
            {"gold", 0xFFD700},
            {"goldenrod", 0xDAA520},
            {"greenyellow", 0xADFF2F},
            {"honeydew", 0xF0FFF0},
            {"hotpink", 0xFF69B4},
            {"indianred", 0xCD5C5C},
            {"indigo", 0x4B0082},
            {"ivory", 0xFFFFF0},
            {"khaki", 0xF0E68C},
            {"lavender", 0xE6E6FA},
            {"lavenderblush", 0xFFF0F5},
            {"lawngreen", 0x7CFC00},
            {"lemonchiffon", 0xFFFACD},
            {"lightblue", 0xADD8E6},
            {"lightcoral", 0xF08080},
            {"lightcyan", 0xE0FFFF},
            {"lightgoldenrodyellow", 0xFAFAD2},
            {"lightgreen", 0x90EE90},
            {"lightgrey", 0xD3D3D3},
            {"lightpink", 0xFFB6C1},
            {"lightsalmon", 0xFFA07A},
            {"lightseagreen", 0x20B2AA},
            {"lightskyblue", 0x87CEFA},
            {"lightslategray", 0x778899},
            {"lightsteelblue", 0xB0C4DE},
            {"lightyellow", 0xFFFFE0},
            {"limegreen", 0x32CD32},
            {"linen", 0xFAF0E6},
            {"magenta", 0xFF00FF},
            {"mediumblue", 0x0000CD},
            {"mediumorchid", 0xBA55D3},
            {"mediumpurple", 0x9370DB},
            {"midnightblue", 0x191970},
            {"mistyrose", 0xFFE4E1},
            {"moccasin", 0xFFE4B5},
            {"oldlace", 0xFDF5E6},
            {"orange", 0xFFA500},
            {"orchid", 0xDA70D6},
            {"peachpuff", 0xFFDAB9},
            {"peru", 0xCD853F},
            {"pink", 0xFFC0CB},
            {"plum", 0xDDA0DD},
            {"rosybrown", 0xBC8F8F},
            {"royalblue", 0x4169E1},
            {"salmon", 0xFA8072},
            {"sandybrown", 0xF4A460},
            {"seagreen", 0x2E8B57},
            {"sienna", 0xA0522D},
            {"skyblue", 0x87CEEB},
            {"slateblue", 0x6A5ACD},
            {"steelblue", 0x4682B4},
            {"tan", 0xD2B48C},
            {"thistle", 0xD8BFD8},
            {"tomato", 0xFF6347},
            {"violet", 0xEE82EE},
            {"wheat", 0xF5DEB3},
            {"whitesmoke", 0xF5F5F5},
            {"yellowgreen", 0x9ACD32},
        };
        std::map<std::string, uint32> built;
        for (const auto& name : names) {
            // Shifts the colour up a byte to make room for alpha: red, 0xFF0000, becomes
            // 0xFF0000FF.
            built[name.first] = (name.second << 8) | opaque;
        }
        return built;
    }();
    return table;
}

// A component read as a number, limited to a byte: CSS clamps what lies outside.
uint32 componentByte(float64 value) {
    // Written as a negation because every comparison with NaN is false, so NaN ends here as 0
    // along with zero and the negatives.
    if (!(value > 0.0)) {
        return 0;
    }
    // The limit is tested before the cast, since converting a double that does not fit the integer
    // type is undefined. The fraction is dropped: 127.9 gives 127.
    return value >= 255.0 ? 255 : static_cast<uint32>(value);
}

// An alpha of 0.0 to 1.0 as a byte: the integer part of alpha × 255, taken as a float as it is read.
uint32 alphaByte(float64 alpha) {
    if (!(alpha > 0.0)) {
        return 0;
    }
    if (alpha >= 1.0) {
        return 255;
    }
    // An alpha of 0.5 gives 127.5 and so the byte 127. NaN, infinities and values outside 0 to 1
    // have already been answered above.
    return componentByte(static_cast<float32>(alpha) * 255.0f);
}

// Each argument must already be within 0 to 255, or its upper bits would spill into the
// neighbouring channel. For example, 255, 128, 0 and 255 give 0xFF8000FF.
uint32 pack(uint32 red, uint32 green, uint32 blue, uint32 alpha) {
    return (red << 24) | (green << 16) | (blue << 8) | alpha;
}

// One channel of the HSL conversion, t being the hue shifted for the channel.
float64 hslChannel(float64 p, float64 q, float64 t) {
    // Brings t back by one turn. For a hue of 0 to 360 degrees t lies between -1/3 and 4/3, so one
    // turn is enough: hue 0 gives blue a t of -1/3, which becomes 2/3.
    if (t < 0.0) {
        t += 1.0;
    } else if (t > 1.0) {
        t -= 1.0;
    }
    // Over one turn the channel climbs from p to q in the first sixth, stays at q until one half,
    // falls back until two thirds and then rests at p. The order of the tests matters, as each
    // relies on the earlier ones having failed.
    float64 value = p;
    if (6.0 * t < 1.0) {
        value = p + (q - p) * 6.0 * t;
    } else if (2.0 * t < 1.0) {
        value = q;
    } else if (3.0 * t < 2.0) {
        value = p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    }
    // The added half makes the truncation in componentByte round to the nearest byte.
    return value * 255.0 + 0.5;
}

// Hue in degrees, saturation and lightness in percent, alpha 0.0 to 1.0.
uint32 hslToPacked(float64 hue, float64 saturation, float64 lightness, float64 alpha) {
    const float64 h = hue / 360.0;
    const float64 s = saturation / 100.0;
    const float64 l = lightness / 100.0;
    uint32 red;
    uint32 green;
    uint32 blue;
    // Without saturation the hue has no effect and all channels are equal. The tests on l keep the
    // scaled value below 65536, so the shift yields a byte: a lightness of 50% gives 32768, and
    // 32768 >> 8 is 128.
    if (s == 0.0) {
        uint32 grey = 255;
        if (l < 0.0) {
            grey = 0;
        } else if (l < 1.0) {
            grey = static_cast<uint32>(l * 65536.0) >> 8;
        }
        red = green = blue = grey;
    } else {
        // q is the upper and p the lower level of the channels, with l midway between them. For
        // hsl(120,100%,25%), q is 0.5 and p is 0, so green becomes 0.5 * 255 + 0.5 = 128, red and
        // blue become 0, and the packed colour is 0x008000FF.
        const float64 q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
        const float64 p = 2.0 * l - q;
        // Red is read a third of a turn ahead of the hue and blue a third behind. Saturation and
        // lightness were not limited beforehand, so a channel can leave the byte range here;
        // componentByte brings it back.
        red = componentByte(hslChannel(p, q, h + 1.0 / 3.0));
        green = componentByte(hslChannel(p, q, h));
        blue = componentByte(hslChannel(p, q, h - 1.0 / 3.0));
    }
    return pack(red, green, blue, alphaByte(alpha));
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Scans text against format; the numbers not reached stay 0. True when the first number was read.
bool scanNumbers(const std::string& text, const char* format, float64 (&values)[4]) {
    // Cleared first because a scan may stop early and still count as a success: "rgb(10" yields
    // 10, 0, 0.
    std::fill(std::begin(values), std::end(values), 0.0);
    return CSSColorScanner::scan(text, format, values, 4) > 0;
}

// Expects non-empty text in lower case, since prefixes and format letters are matched exactly.
// Once a form is chosen, a failed scan is final and no other form is tried.
bool parseForm(const std::string& text, uint32& packed) {
    float64 v[4];
    if (text[0] == '#' && text.size() == 4) {
        if (!scanNumbers(text, "#%1x%1x%1x", v)) {
            return false;
        }
        // Multiplying by 17 repeats the hexadecimal digit: 8 becomes 136, which is 0x88, and f
        // becomes 255.
        packed = pack(componentByte(v[0] * 17.0), componentByte(v[1] * 17.0), componentByte(v[2] * 17.0), opaque);
        return true;
    }
    if (text[0] == '#' && text.size() == 7) {
        if (!scanNumbers(text, "#%2x%2x%2x", v)) {
            return false;
        }
        packed = pack(componentByte(v[0]), componentByte(v[1]), componentByte(v[2]), opaque);
        return true;
    }
    if (startsWith(text, "rgb(")) {
        if (!scanNumbers(text, "rgb(%d,%d,%d)", v)) {
            return false;
        }
        packed = pack(componentByte(v[0]), componentByte(v[1]), componentByte(v[2]), opaque);
        return true;
    }
    // The prefix leaves out the parenthesis, but the format demands it, so text without it stops
    // the scan before any number and is refused.
    if (startsWith(text, "rgba")) {
        if (!scanNumbers(text, "rgba(%d,%d,%d,%f)", v)) {
            return false;
        }
        // An alpha that the scan did not reach is 0, so "rgba(255,0,0" gives a fully transparent
        // red.
        packed = pack(componentByte(v[0]), componentByte(v[1]), componentByte(v[2]), alphaByte(v[3]));
        return true;
    }
    if (startsWith(text, "hsl(")) {
        // A doubled percent sign in the format asks for a literal one in the text.
        // "hsl(120,100,50)" therefore stops after 100, leaving the lightness at 0, and the colour
        // is black.
        if (!scanNumbers(text, "hsl(%d,%d%%,%d%%)", v)) {
            return false;
        }
        packed = hslToPacked(v[0], v[1], v[2], 1.0);
        return true;
    }
    if (startsWith(text, "hsla")) {
        if (!scanNumbers(text, "hsla(%d,%d%%,%d%%,%f)", v)) {
            return false;
        }
        packed = hslToPacked(v[0], v[1], v[2], v[3]);
        return true;
    }
    return false;
}

} // namespace

bool parseCSSColor(const std::string& text, uint32& packed) {
    const std::map<std::string, uint32>& names = namedColors();
    std::string lower(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });

    const auto named = names.find(lower);
    if (named != names.end()) {
        packed = named->second;
        return true;
    }
    // parseForm looks at the first character, so empty text is turned away before the call.
    return !lower.empty() && parseForm(lower, packed);
}

} // namespace core
} // namespace tessarine
} // namespace com
