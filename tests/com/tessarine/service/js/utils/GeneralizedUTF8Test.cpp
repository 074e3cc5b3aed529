/*
 * Checks the conversions between UTF-16 units and UTF-8 bytes, including text that is not well
 * formed. Encoding either replaces a lone surrogate or keeps it as three bytes, and the lenient
 * decoder reads those three bytes back as the same surrogate. The strict decoder is compared with
 * the platform's validator over a large set of byte strings, and with the lenient decoder wherever
 * it accepts one.
 */
#include "com/tessarine/service/js/utils/GeneralizedUTF8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TextEncoding.h"

using com::tessarine::service::js::utils::LoneSurrogates;
using com::tessarine::service::js::utils::decodeUTF8AsUTF16;
using com::tessarine::service::js::utils::decodeWellFormedUTF8IntoUTF16;
using com::tessarine::service::js::utils::encodeUTF16AsUTF8;

namespace {

std::string encoded(const std::vector<JSChar>& units, LoneSurrogates surrogates) {
    // Three bytes a unit is enough room: a single unit takes at most three, and a surrogate pair
    // takes four for its two units. The encoder returns the bytes it wrote, and the string is cut
    // to that.
    std::string bytes(units.size() * 3, '\0');
    bytes.resize(encodeUTF16AsUTF8(units.data(), units.size(), &bytes[0], surrogates));
    return bytes;
}

TEST(GeneralizedUTF8Test, ALoneSurrogateIsReplacedOrKeptAndTheTextGoesOn) {
    const struct {
        std::vector<JSChar> units;
        std::string replaced;
        std::string kept;
    } cases[] = {
        {{'a', 0xD800, 'b'}, "a\xEF\xBF\xBD" "b", "a\xED\xA0\x80" "b"},
        {{0xDC00}, "\xEF\xBF\xBD", "\xED\xB0\x80"},
        {{'x', 0xDBFF}, "x\xEF\xBF\xBD", "x\xED\xAF\xBF"},
        {{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD", "\xED\xB8\x80\xED\xA0\xBD"},
        {{0xD83D, 0xDE00, 0}, std::string("\xF0\x9F\x98\x80\0", 5), std::string("\xF0\x9F\x98\x80\0", 5)},
        {{0xE9, 0x20AC, 0xFFFF}, "\xC3\xA9\xE2\x82\xAC\xEF\xBF\xBF", "\xC3\xA9\xE2\x82\xAC\xEF\xBF\xBF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.replaced, encoded(c.units, LoneSurrogates::Replaced));
        EXPECT_EQ(c.kept, encoded(c.units, LoneSurrogates::Kept));
        // Only the kept form can make this round trip, since the replaced one reads back as
        // U+FFFD.
        EXPECT_EQ(c.units, decodeUTF8AsUTF16(c.kept.data(), c.kept.size())) << "kept reads back as itself";
    }
}

TEST(GeneralizedUTF8Test, BytesThatBeginNoCharacterReadAsReplacementCharacters) {
    const JSChar R = 0xFFFD;
    const struct {
        std::string bytes;
        std::vector<JSChar> units;
    } cases[] = {
        {"a\xFF" "b", {'a', R, 'b'}},
        {"\xE2\x82", {R}},                  // cut short at the end
        {"\xE2\x82" "a", {R, 'a'}},         // cut short by a character
        {"\xC0\x80", {R, R}},               // an overlong zero
        {"\xE0\x80\x80", {R, R, R}},        // an overlong three-byte form
        {"\xF4\x90\x80\x80", {R, R, R, R}}, // above U+10FFFF
        {"\x80" "x", {R, 'x'}},
        // Runs of ASCII longer than a word, around a character and a stray byte.
        {"0123456789\xE2\x82\xAC" "abcdefghi\xFF" "jk",
         {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0x20AC, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', R, 'j',
          'k'}},
    };
    for (const auto& c : cases) {
        // The count of replacements matters: E2 82 is a valid beginning and gives one, while in E0
        // 80 80 the second byte cannot follow E0, so each byte gives its own.
        EXPECT_EQ(c.units, decodeUTF8AsUTF16(c.bytes.data(), c.bytes.size())) << c.bytes;
    }
}

// Well-formed UTF-8 is what the system's strict UTF-8 decoding takes: every other text is refused, and every
// well-formed one reads as it reads anywhere.
TEST(GeneralizedUTF8Test, OnlyWellFormedTextIsDecodedStrictly) {
    // Together with the two bytes before it, a tail can complete a two-, three- or four-byte
    // character, leave it short, or follow it with ASCII.
    const std::string tails[] = {"", "\x80", "\x80\x80", "\xBF\xBF" "abc", "A"};
    for (int lead = 0; lead < 256; ++lead) {
        for (int second = 0; second < 256; ++second) {
            for (const std::string& tail : tails) {
                const std::string bytes = std::string("ascii\0 run") + static_cast<char>(lead) +
                                          static_cast<char>(second) + tail;
                // One unit per byte is enough, as no UTF-8 sequence decodes to more units than it
                // has bytes.
                std::vector<JSChar> units(bytes.size());
                std::size_t count = 0;
                const bool decoded = decodeWellFormedUTF8IntoUTF16(bytes.data(), bytes.size(), units.data(), count);
                ASSERT_EQ(platform::TextEncoding::isValidUTF8(reinterpret_cast<const uint8*>(bytes.data()),
                                                              bytes.size()),
                          decoded)
                    << lead << " " << second << " " << tail.size();
                if (decoded) {
                    units.resize(count);
                    ASSERT_EQ(decodeUTF8AsUTF16(bytes.data(), bytes.size()), units) << lead << " " << second;
                }
            }
        }
    }
    std::vector<JSChar> units(9);
    std::size_t count = 0;
    // The nine bytes are a byte order mark (3), 'a' (1), a zero (1) and an emoji (4). The mark is
    // kept as U+FEFF, the zero does not end the text, and the emoji becomes a surrogate pair,
    // which makes five units.
    ASSERT_TRUE(decodeWellFormedUTF8IntoUTF16("\xEF\xBB\xBF" "a\0\xF0\x9F\x98\x80", 9, units.data(), count));
    units.resize(count);
    EXPECT_EQ((std::vector<JSChar>{0xFEFF, 'a', 0, 0xD83D, 0xDE00}), units);
}

} // namespace
