/*
 * Pins the number-to-name table of stringEncodingName: each listed code must give exactly the
 * spelling beside it, and the unassigned numbers tried, such as 0, 16 and 0xFFFFFFFF, must give an
 * empty string.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/util/StringEncoding.h"

using namespace com::tessarine::core::util;

namespace {

TEST(StringEncodingTest, EveryCodeHasItsNameAndOtherNumbersNone) {
    const struct {
        uint32 code;
        const char* name;
    } cases[] = {
        {1, "ASCII"},
        {2, "NEXTSTEP"},
        {3, "JapaneseEUC"},
        {4, "UTF-8"},
        {5, "ISO-LATIN-1"},
        {6, "Symbol"},
        {7, "NonLossyASCII"},
        {8, "ShiftJIS"},
        {9, "ISO-LATIN-2"},
        {10, "Unicode"},
        {11, "WindowsCP1251"},
        {12, "WindowsCP1252"},
        {13, "WindowsCP1253"},
        {14, "WindowsCP1254"},
        {15, "WindowsCP1250"},
        {21, "ISO2022JP"},
        {30, "MacOSRoman"},
        {0x10000, "Proprietary"},
        {0x8C000100, "UTF-32"},
        {0x90000100, "UTF-16BE"},
        {0x94000100, "UTF-16LE"},
        {0x98000100, "UTF-32BE"},
        {0x9C000100, "UTF-32LE"},
        {0, ""},
        {16, ""},
        {99, ""},
        {0xFFFFFFFF, ""},
    };
    for (const auto& c : cases) {
        // The cast lets numbers that name no encoding reach the function too. A failure prints the
        // code in decimal, so 0x10000 shows up as 65536.
        EXPECT_EQ(c.name, stringEncodingName(static_cast<StringEncoding>(c.code))) << c.code;
    }
}

} // namespace
