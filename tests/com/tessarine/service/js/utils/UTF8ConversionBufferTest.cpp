/*
 * Checks how the conversion buffer sizes itself and what text it gives back for long, null and
 * non-ASCII JavaScriptCore strings. The tests release the strings they create after the
 * conversion, so convert must leave ownership with its caller.
 */
#include "com/tessarine/service/js/utils/UTF8ConversionBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using com::tessarine::service::js::utils::UTF8ConversionBuffer;

TEST(UTF8ConversionBufferTest, GrowsToKeepAHundredBytesAboveTheLargestString) {
    UTF8ConversionBuffer buffer;
    EXPECT_EQ(2048u, buffer.getSize());
    // 1948 + 100 is exactly the initial 2048, so nothing grows; 1949 + 100 = 2049 is the first
    // request that does.
    buffer.ensureBufferCapacity(1948);
    EXPECT_EQ(2048u, buffer.getSize());
    buffer.ensureBufferCapacity(1949);
    EXPECT_EQ(2049u, buffer.getSize());
    // A smaller request must not shrink the buffer.
    buffer.ensureBufferCapacity(10);
    EXPECT_EQ(2049u, buffer.getSize());
}

TEST(UTF8ConversionBufferTest, ConvertsLongStringsWhole) {
    UTF8ConversionBuffer buffer;
    const std::string text(5000, 'x');
    JSStringRef string = JSStringCreateWithUTF8CString(text.c_str());
    EXPECT_EQ(text, buffer.convert(string));
    // The size follows JavaScriptCore's worst-case bound for the string, not the 5000 bytes really
    // written.
    EXPECT_EQ(JSStringGetMaximumUTF8CStringSize(string) + 100, buffer.getSize());
    JSStringRelease(string);
    EXPECT_EQ("", buffer.convert(nullptr));
}

// A long string is first tried as plain ASCII, straight into its text; any other character sends it the long way.
TEST(UTF8ConversionBufferTest, LongStringsOfEveryKindOfCharacterConvertWhole) {
    const std::size_t length = (1 << 20) + 3;
    const struct {
        std::vector<JSChar> tail; // after length - tail.size() letters
        // A std::string, not a char pointer, because the last case expects one zero byte, which a
        // C string literal would reduce to an empty text.
        std::string expected;
    } cases[] = {
        {{'z'}, "z"},
        {{0xE9, 'z'}, "\xC3\xA9z"},
        {{'z', 0xE9}, "z\xC3\xA9"},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {{0xD800, 'z'}, "\xEF\xBF\xBDz"},
        {{0}, std::string(1, '\0')},
    };
    UTF8ConversionBuffer buffer;
    for (const auto& c : cases) {
        std::vector<JSChar> units(length - c.tail.size(), 'a');
        units.insert(units.end(), c.tail.begin(), c.tail.end());
        JSStringRef string = JSStringCreateWithCharacters(units.data(), units.size());
        EXPECT_EQ(std::string(length - c.tail.size(), 'a') + c.expected, buffer.convert(string)) << c.expected;
        JSStringRelease(string);
    }
}
