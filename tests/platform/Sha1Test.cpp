/*
 * Checks SHA-1 digests of text and of raw bytes against fixed values.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Sha1.h"

using platform::Sha1;

namespace {

TEST(Sha1Test, DigestsAreTheStandardOnesInLowerCaseHex) {
    EXPECT_EQ("da39a3ee5e6b4b0d3255bfef95601890afd80709", Sha1::hexDigest(""));
    EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", Sha1::hexDigest("abc"));
    // The first byte is zero, which would end a C string, so the length is passed separately.
    const unsigned char bytes[] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    EXPECT_EQ("81981e4d41e4f19f489a808b1e4a5b58b7dad4cf", Sha1::hexDigest(bytes, sizeof(bytes)));
    EXPECT_EQ("da39a3ee5e6b4b0d3255bfef95601890afd80709", Sha1::hexDigest(nullptr, 0));
}

} // namespace
