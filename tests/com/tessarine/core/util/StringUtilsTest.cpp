#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/tessarine/core/util/StringUtils.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::util;
using namespace std::string_literals;

namespace {

TEST(StringUtilsTest, FormatSizesTheResultToFit) {
    const std::string longText(600, 'x');
    const std::string formatted = StringUtils::format("%s|%d|%.2f", longText.c_str(), 42, 1.5);
    EXPECT_EQ(longText + "|42|1.50", formatted);

    // Printf's own text may hold a NUL; the result ends there.
    EXPECT_EQ("a", StringUtils::format("a%cb", 0));

    const char* noFormat = nullptr;
    EXPECT_EQ("", StringUtils::format(noFormat));
}

TEST(StringUtilsTest, RtrimRemovesOnlyTrailingCWhiteSpace) {
    const struct {
        std::string text;
        std::string trimmed;
    } cases[] = {
        {" a b \t\r\n", " a b"}, {"   ", ""},        {"", ""}, {"abc", "abc"},
        {"\v\fx\v\f", "\v\fx"},  {"x\xA0", "x\xA0"}, // a byte above 127 is never white space (NBSP in Latin 1)
        {"a\0 "s, "a\0"s},                           // nor is NUL
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.trimmed, StringUtils::rtrim(c.text)) << '"' << c.text << '"';
    }
}

TEST(StringUtilsTest, Base64FollowsTheRfcVectorsBothWays) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFF\xFE\xFD", "//79"},
        {"\0\0\0\xFB"s, "AAAA+w=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, StringUtils::base64Encode(Data::New(c.bytes))) << c.text;
        const SPData decoded = StringUtils::base64Decode(c.text);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(c.bytes, decoded->toString()) << c.text;
    }
}

TEST(StringUtilsTest, Base64RoundTripsEveryByteValue) {
    std::string bytes;
    for (int value = 0; value < 256; ++value) {
        bytes += static_cast<char>(value);
    }
    EXPECT_EQ(bytes, StringUtils::base64Decode(StringUtils::base64Encode(Data::New(bytes)))->toString());
}

TEST(StringUtilsTest, Base64DecodingStopsQuietlyAtTheFirstForeignCharacter) {
    const struct {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"YWI", "ab"}, // missing padding
        {"YQ", "a"},
        {"Y", ""},             // a lone character carries no whole byte
        {"YWJj\nZGVm", "abc"}, // line breaks end the text
        {" YWJj", ""},
        {"YW=Jj", "a"},
        {"YWJj\xC3\xA9ZGVm", "abc"}, // bytes above 127
        {"YWJj-_", "abc"},           // the URL-safe alphabet is not read
        {"====", ""},
        {"YWJj\0ZGVm"s, "abc"},
    };
    for (const auto& c : cases) {
        const SPData decoded = StringUtils::base64Decode(c.text);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(c.bytes, decoded->toString()) << '"' << c.text << '"';
    }
}

TEST(StringUtilsTest, Base64OfNoDataIsEmpty) {
    EXPECT_EQ("", StringUtils::base64Encode(SPData()));
}

// The values come from a MurmurHash64A implementation that reproduced
// published MurmurHash64A vectors for every tail length (0 to 7 bytes) and
// for two-block inputs, run with this seed. They must never change: the
// hashes key stored cache files.
TEST(StringUtilsTest, MurmurHash64GivesTheStableMurmurHash64AValues) {
    const struct {
        std::string bytes;
        uint64 hash;
    } cases[] = {
        {"", 0xECF1B51417F6E3BDULL},
        {"a", 0xD6B9AB176B731FC5ULL},
        {"abc", 0xB7E19910B52BC040ULL},
        {"1234567", 0xA6D5D7F109AE8165ULL},
        {"12345678", 0xE6E9AC331B312F73ULL},
        {"123456789", 0x904D2570D17FA3F7ULL},
        {"createWorld", 0x108F23F8F78BA749ULL},
        {"Lorem ipsum dolor sit amet, consectetur adipisicing elit", 0xFA85B598AE57CC84ULL},
        {"\xFF\x80\xE9", 0x4EA5706C0F9D05EEULL}, // bytes read as unsigned
        {"\xC3\xA9t\xC3\xA9\xFF\xFE\x80\x81\x82", 0x849E2D50D4A05A70ULL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hash, murmurHash64(c.bytes.data(), static_cast<uint32>(c.bytes.size()))) << c.bytes;
    }
}

TEST(StringUtilsTest, MurmurHash64OfNoBytesIsTheSeedMixedWithoutBlocks) {
    const uint64 multiplier = 0xC6A4A7935BD1E995ULL;
    uint64 h = 0x0000876543234567ULL;
    h ^= h >> 47;
    h *= multiplier;
    h ^= h >> 47;
    EXPECT_EQ(h, murmurHash64("", 0));
    // A missing buffer is hashed as no bytes instead of being read.
    EXPECT_EQ(h, murmurHash64(nullptr, 12));
}

} // namespace
