#include "com/tessarine/service/js/utils/UTF8ConversionBuffer.h"

#include <gtest/gtest.h>

using com::tessarine::service::js::utils::UTF8ConversionBuffer;

TEST(UTF8ConversionBufferTest, GrowsToKeepAHundredBytesAboveTheLargestString) {
    UTF8ConversionBuffer buffer;
    EXPECT_EQ(2048u, buffer.getSize());
    buffer.ensureBufferCapacity(1948);
    EXPECT_EQ(2048u, buffer.getSize());
    buffer.ensureBufferCapacity(1949);
    EXPECT_EQ(2049u, buffer.getSize());
    buffer.ensureBufferCapacity(10);
    EXPECT_EQ(2049u, buffer.getSize());
}

TEST(UTF8ConversionBufferTest, ConvertsLongStringsWhole) {
    UTF8ConversionBuffer buffer;
    const std::string text(5000, 'x');
    JSStringRef string = JSStringCreateWithUTF8CString(text.c_str());
    EXPECT_EQ(text, buffer.convert(string));
    EXPECT_EQ(JSStringGetMaximumUTF8CStringSize(string) + 100, buffer.getSize());
    JSStringRelease(string);
    EXPECT_EQ("", buffer.convert(nullptr));
}
