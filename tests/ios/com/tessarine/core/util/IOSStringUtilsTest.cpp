#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "ios/com/tessarine/core/util/IOSStringUtils.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::util;
using namespace std::string_literals;

namespace {

// The application creates its string utilities by class name; so do the tests.
class IOSStringUtilsTest : public ::testing::Test {
protected:
    SPStringUtils utils = Class::newTypedInstance<StringUtils>("ios::com::tessarine::core::util::IOSStringUtils");
};

// UTF-8 spellings of the characters used below.
const std::string E_ACUTE = "\xC3\xA9";
const std::string CAPITAL_E_ACUTE = "\xC3\x89";
const std::string SHARP_S = "\xC3\x9F";
const std::string LIGATURE_FI = "\xEF\xAC\x81";
const std::string HIRAGANA_A = "\xE3\x81\x82";
const std::string GRINNING_FACE = "\xF0\x9F\x98\x80";

TEST_F(IOSStringUtilsTest, IsCreatedByItsRegisteredName) {
    ASSERT_TRUE(utils);
    EXPECT_EQ("ios::com::tessarine::core::util::IOSStringUtils", utils->getClass()->getName());
}

TEST_F(IOSStringUtilsTest, Utf8ToLatin1ConvertsOrLeavesTheTextAlone) {
    const struct {
        std::string text;
        std::string latin1;
    } cases[] = {
        {"caf" + E_ACUTE, "caf\xE9"},     {"abc", "abc"}, {"", ""}, {"\xC3\xBF", "\xFF"},
        {"a\0"s + E_ACUTE, "a\0\xE9"s},   // the whole text, past a NUL
        {"\xE2\x82\xAC", "\xE2\x82\xAC"}, // the euro sign has no Latin 1 form
        {"caf\xE9", "caf\xE9"},           // not UTF-8
        {"\xC0\x80", "\xC0\x80"},         // an overlong NUL is not UTF-8 either
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.latin1, utils->utf8ToLatin1(c.text)) << c.text;
    }
}

TEST_F(IOSStringUtilsTest, Latin1ToUtf8ReadsEveryByteAndComesBack) {
    EXPECT_EQ("caf" + E_ACUTE, utils->latin1ToUtf8("caf\xE9"));
    EXPECT_EQ("a\0\xC3\xBF"s, utils->latin1ToUtf8("a\0\xFF"s));

    std::string allBytes;
    for (int value = 0; value < 256; ++value) {
        allBytes += static_cast<char>(value);
    }
    const std::string utf8 = utils->latin1ToUtf8(allBytes);
    EXPECT_EQ(128u + 2 * 128u, utf8.size());
    EXPECT_EQ(allBytes, utils->utf8ToLatin1(utf8));
}

TEST_F(IOSStringUtilsTest, CaseMappingIsFullUnicodeMapping) {
    const struct {
        std::string text;
        std::string upper;
        std::string lower;
    } cases[] = {
        {"Hello, World 42!", "HELLO, WORLD 42!", "hello, world 42!"},
        {"caf" + E_ACUTE, "CAF" + CAPITAL_E_ACUTE, "caf" + E_ACUTE},
        {"stra" + SHARP_S + "e", "STRASSE", "stra" + SHARP_S + "e"}, // one character becomes two
        {LIGATURE_FI + "x", "FIX", LIGATURE_FI + "x"},
        {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD0\xA0\xD0\x98", "\xD0\xBF\xD1\x80\xD0\xB8"}, // Cyrillic
        {HIRAGANA_A + GRINNING_FACE, HIRAGANA_A + GRINNING_FACE, HIRAGANA_A + GRINNING_FACE},
        {"", "", ""},
        {"abc\xFF", "abc\xFF", "abc\xFF"}, // not UTF-8: unchanged
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.upper, utils->toUpperCase(c.text)) << c.text;
        EXPECT_EQ(c.lower, utils->toLowerCase(c.text)) << c.text;
    }
}

TEST_F(IOSStringUtilsTest, UpperCaseMayGrowTheTextManyTimesOver) {
    std::string sharpSs;
    for (int i = 0; i < 500; ++i) {
        sharpSs += SHARP_S;
    }
    EXPECT_EQ(std::string(1000, 'S'), utils->toUpperCase(sharpSs));
}

TEST_F(IOSStringUtilsTest, DataToStringDecodesEachEncodingStrictly) {
    const struct {
        std::string bytes;
        uint32 encoding;
        std::string text;
    } cases[] = {
        {"abc", STRING_ENCODING_ASCII, "abc"},
        {"ab\x80", STRING_ENCODING_ASCII, ""},
        {"caf" + E_ACUTE, STRING_ENCODING_UTF8, "caf" + E_ACUTE},
        {"\xEF\xBB\xBFhi", STRING_ENCODING_UTF8, "\xEF\xBB\xBFhi"}, // a UTF-8 mark is text like any other
        {"a\xC3", STRING_ENCODING_UTF8, ""},                        // cut off
        {"\xC0\x80", STRING_ENCODING_UTF8, ""},                     // overlong
        {"\xED\xA0\x80", STRING_ENCODING_UTF8, ""},                 // surrogate
        {"\xF4\x90\x80\x80", STRING_ENCODING_UTF8, ""},             // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", STRING_ENCODING_UTF8, ""},         // five-byte form
        {"caf\xE9", STRING_ENCODING_ISO_LATIN_1, "caf" + E_ACUTE},
        {"\xB1", STRING_ENCODING_ISO_LATIN_2, "\xC4\x85"}, // a with ogonek, not Latin 1's plus-minus
        {"\xA4\xA2", STRING_ENCODING_JAPANESE_EUC, HIRAGANA_A},
        {"\xA4", STRING_ENCODING_JAPANESE_EUC, ""},
        {"\x82\xA0", STRING_ENCODING_SHIFT_JIS, HIRAGANA_A},
        {"\x87\x40", STRING_ENCODING_SHIFT_JIS, "\xE2\x91\xA0"}, // circled one, a Windows extension
        {"\x82", STRING_ENCODING_SHIFT_JIS, ""},
        {"\x1B$B$\"\x1B(B", STRING_ENCODING_ISO_2022_JP, HIRAGANA_A},
        {"\x1B$B$", STRING_ENCODING_ISO_2022_JP, ""},
        {"\xC0", STRING_ENCODING_WINDOWS_CP1251, "\xD0\x90"},
        {"\x80", STRING_ENCODING_WINDOWS_CP1252, "\xE2\x82\xAC"},
        {"\x81", STRING_ENCODING_WINDOWS_CP1252, ""}, // one of the five undefined bytes
        {"\xC1", STRING_ENCODING_WINDOWS_CP1253, "\xCE\x91"},
        {"\xF0", STRING_ENCODING_WINDOWS_CP1254, "\xC4\x9F"},
        {"\x8A", STRING_ENCODING_WINDOWS_CP1250, "\xC5\xA0"},
        {"caf\x8E", STRING_ENCODING_MAC_OS_ROMAN, "caf" + E_ACUTE},
        {"\xFF\xFE\x41\0"s, STRING_ENCODING_UNICODE, "A"},
        {"\xFE\xFF\0"s
         "A",
         STRING_ENCODING_UNICODE, "A"},
        {"A\0"s, STRING_ENCODING_UNICODE, "A"}, // no mark: little-endian
        {"\xFF\xFE\x41", STRING_ENCODING_UNICODE, ""},
        {"\xFF\xFE\x00\xDC"s, STRING_ENCODING_UNICODE, ""}, // lone low surrogate
        {"\0A\0\xE9"s, STRING_ENCODING_UTF16_BE, "A" + E_ACUTE},
        {"\x3D\xD8\x00\xDE"s, STRING_ENCODING_UTF16_LE, GRINNING_FACE},
        {"\x3D\xD8"s, STRING_ENCODING_UTF16_LE, ""}, // unpaired high surrogate
        {"\0\0\xFE\xFF\0\0\0A"s, STRING_ENCODING_UTF32, "A"},
        {"\xFF\xFE\0\0A\0\0\0"s, STRING_ENCODING_UTF32, "A"},
        {"\0\x01\xF6\0"s, STRING_ENCODING_UTF32_BE, GRINNING_FACE},
        {"\0\0\x11\0"s, STRING_ENCODING_UTF32_LE, ""}, // above U+10FFFF
        {"A\0\0"s, STRING_ENCODING_UTF32_LE, ""},
        {"", STRING_ENCODING_UTF8, ""},
        // No converter on this platform, and codes that are no encoding.
        {"abc", STRING_ENCODING_NEXTSTEP, ""},
        {"abc", STRING_ENCODING_SYMBOL, ""},
        {"abc", STRING_ENCODING_NON_LOSSY_ASCII, ""},
        {"abc", 0, ""},
        {"abc", 16, ""},
        {"abc", STRING_ENCODING_PROPRIETARY, ""},
        {"abc", 0x08000100, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, utils->dataToString(Data::New(c.bytes), static_cast<StringEncoding>(c.encoding)))
            << "encoding " << c.encoding << ", " << c.bytes.size() << " bytes";
    }
    EXPECT_EQ("", utils->dataToString(SPData(), STRING_ENCODING_UTF8));
}

TEST_F(IOSStringUtilsTest, DetectionTriesMarksThenUtf8ThenMacRoman) {
    const std::string macRomanAfterFfFe = "\xCB\x87\xCB\x9B"; // FF and FE read as Mac OS Roman
    const struct {
        std::string bytes;
        std::string text;
        uint32 detected;
    } cases[] = {
        {"\xFF\xFE\x41\0B\0"s, "AB", STRING_ENCODING_UNICODE},
        {"\xFE\xFF\0A\0B"s, "AB", STRING_ENCODING_UNICODE},
        {"\xFF\xFE\0\0A\0\0\0"s, "A", STRING_ENCODING_UTF32},
        {"\0\0\xFE\xFF\0\0\0A"s, "A", STRING_ENCODING_UTF32},
        {"plain caf" + E_ACUTE, "plain caf" + E_ACUTE, STRING_ENCODING_UTF8},
        {"hello", "hello", STRING_ENCODING_UTF8}, // ASCII is UTF-8 too
        {"", "", STRING_ENCODING_UTF8},
        {"\xEF\xBB\xBFhi", "\xEF\xBB\xBFhi", STRING_ENCODING_UTF8},
        // Not UTF-8: Mac OS Roman has a character for every byte.
        {"caf\x8E", "caf" + E_ACUTE, STRING_ENCODING_MAC_OS_ROMAN},
        // So Windows text never gets to its own turn: E9 is a capital E with grave in Mac OS Roman.
        {"caf\xE9", "caf\xC3\x88", STRING_ENCODING_MAC_OS_ROMAN},
        // Under 5 bytes the mark is not looked for.
        {"\xFF\xFE\x41\0"s, macRomanAfterFfFe + "A\0"s, STRING_ENCODING_MAC_OS_ROMAN},
        // A marked text that does not decode goes on with UTF-8, not with the other mark's form.
        {"\xFF\xFE\0\xD8\x41"s, macRomanAfterFfFe + "\0\xC3\xBF\x41"s, STRING_ENCODING_MAC_OS_ROMAN},
        {"\xFF\xFE\0\0A\0"s, macRomanAfterFfFe + "\0\0A\0"s, STRING_ENCODING_MAC_OS_ROMAN},
    };
    for (const auto& c : cases) {
        StringEncoding detected = STRING_ENCODING_PROPRIETARY;
        EXPECT_EQ(c.text, utils->dataToStringDetectingEncoding(Data::New(c.bytes), &detected)) << c.bytes;
        EXPECT_EQ(c.detected, detected) << c.bytes;
        EXPECT_EQ(c.text, utils->dataToStringDetectingEncoding(Data::New(c.bytes), nullptr)) << c.bytes;
    }
}

TEST_F(IOSStringUtilsTest, DetectionWithoutDataReportsNoEncoding) {
    StringEncoding detected = STRING_ENCODING_UTF8;
    EXPECT_EQ("", utils->dataToStringDetectingEncoding(SPData(), &detected));
    EXPECT_EQ(STRING_ENCODING_PROPRIETARY, detected);
    EXPECT_EQ("", utils->dataToStringDetectingEncoding(SPData(), nullptr));
}

} // namespace
