/*
 * Exercises AES-128 ECB with padding through a known example, round trips, refused sizes and
 * hand-made final blocks. The two local helpers wrap the raw-pointer library calls: they lend a
 * buffer one block longer than the input, then cut it to the count written, so that cases can
 * compare whole vectors. Cases about output sizes call the library directly, because the helpers'
 * spare block would hide an overrun or a buffer that is too small.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Aes128Ecb.h"

using platform::Aes128Ecb;

namespace {

typedef std::vector<unsigned char> Bytes;

// Reads two digits at a time, so "0a10" gives the bytes 10 and 16. The bound i + 1 < size drops an
// odd last digit, and std::stoi throws when a pair does not start with a hexadecimal digit.
Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

bool encrypt(const Bytes& key, const Bytes& input, Bytes& output) {
    // Padding adds between 1 and 16 bytes, so one extra block is enough for any input: 16 bytes
    // become 32.
    output.assign(input.size() + Aes128Ecb::BLOCK_LENGTH, 0);
    std::size_t written = 0;
    const bool done = Aes128Ecb::encrypt(key.data(), input.data(), input.size(), output.data(), output.size(), written);
    // Cuts off the spare room. The count starts at 0, so a call that leaves it alone gives an
    // empty output.
    output.resize(written);
    return done;
}

bool decrypt(const Bytes& key, const Bytes& input, Bytes& output) {
    output.assign(input.size() + Aes128Ecb::BLOCK_LENGTH, 0);
    std::size_t written = 0;
    const bool done = Aes128Ecb::decrypt(key.data(), input.data(), input.size(), output.data(), output.size(), written);
    output.resize(written);
    return done;
}

const Bytes KEY = fromHex("000102030405060708090a0b0c0d0e0f");

// The AES-128 example of FIPS-197 (appendix C.1); the padding then adds a block.
TEST(Aes128EcbTest, EnciphersTheStandardsExampleBlockAndAPaddingBlock) {
    Bytes enciphered;
    ASSERT_TRUE(encrypt(KEY, fromHex("00112233445566778899aabbccddeeff"), enciphered));
    ASSERT_EQ(32u, enciphered.size());
    EXPECT_EQ(fromHex("69c4e0d86a7b0430d8cdb78070b4c55a"), Bytes(enciphered.begin(), enciphered.begin() + 16));

    Bytes deciphered;
    ASSERT_TRUE(decrypt(KEY, enciphered, deciphered));
    EXPECT_EQ(fromHex("00112233445566778899aabbccddeeff"), deciphered);
}

TEST(Aes128EcbTest, RefusesTooSmallOutputsAndLengthsThatAreNotWholeBlocks) {
    // A whole block of input is padded to 32 bytes, so the 31 bytes of output below are one short
    // for enciphering.
    const Bytes input(16, 'x');
    Bytes output(31);
    std::size_t written = 0;
    EXPECT_FALSE(Aes128Ecb::encrypt(KEY.data(), input.data(), input.size(), output.data(), output.size(), written));
    EXPECT_FALSE(Aes128Ecb::decrypt(KEY.data(), input.data(), input.size(), output.data(), output.size(), written));

    Bytes deciphered;
    // Zero is a multiple of the block length, yet it is refused: even an empty message enciphers
    // to one block of padding.
    for (std::size_t length : {0u, 1u, 15u, 17u, 33u}) {
        EXPECT_FALSE(decrypt(KEY, Bytes(length, 'x'), deciphered)) << length;
    }
}

// A large store is enciphered straight into a buffer of the result's size: the
// library must never write past it (the sanitizer runs watch the heap).
TEST(Aes128EcbTest, EnciphersIntoExactlyThePaddedLength) {
    // The lengths lie on both sides of a block's edge: 0 and 15 pad to 16 bytes, 16 and 17 to 32,
    // and 100 to 112.
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 100u}) {
        const Bytes input(length, 'y');
        std::unique_ptr<unsigned char[]> output(new unsigned char[Aes128Ecb::paddedLength(length)]);
        std::size_t written = 0;
        ASSERT_TRUE(Aes128Ecb::encrypt(KEY.data(), input.data(), length, output.get(),
                                       Aes128Ecb::paddedLength(length), written))
            << length;
        ASSERT_EQ(Aes128Ecb::paddedLength(length), written) << length;
        Bytes deciphered;
        ASSERT_TRUE(decrypt(KEY, Bytes(output.get(), output.get() + written), deciphered)) << length;
        EXPECT_EQ(input, deciphered) << length;
    }
}

// ECB enciphers every block alone, so the first two enciphered blocks of
// (first, last) decipher to a message whose final block is last itself: that
// checks the padding test on chosen bytes.
TEST(Aes128EcbTest, AcceptsExactlyTheValidPaddings) {
    // The last byte gives the padding's length n, from 1 to 16, and the last n bytes must all
    // equal n. So 0202 leaves 30 of 32 bytes, and sixteen times 10 (hexadecimal) leaves 16.
    // Refused are 00 and 11 (17) as out of range, and 010303, 0302 and the block starting with 0f
    // because a byte within the padding differs.
    const struct {
        const char* lastBlock;
        bool valid;
        std::size_t plainLength;
    } cases[] = {
        {"41414141414141414141414141414101", true, 31}, {"41414141414141414141414141410202", true, 30},
        {"10101010101010101010101010101010", true, 16}, {"41414141414141414141414141414100", false, 0},
        {"41414141414141414141414141414111", false, 0}, {"41414141414141414141414141010303", false, 0},
        {"41414141414141414141414141410302", false, 0}, {"0f101010101010101010101010101010", false, 0},
    };
    for (const auto& c : cases) {
        Bytes plain(16, 'B');
        const Bytes last = fromHex(c.lastBlock);
        plain.insert(plain.end(), last.begin(), last.end());
        Bytes enciphered;
        ASSERT_TRUE(encrypt(KEY, plain, enciphered));
        // The 32 bytes of plain text encipher to 48. Dropping the third block, which holds the
        // real padding, makes the chosen block the final one.
        enciphered.resize(32);

        Bytes deciphered;
        EXPECT_EQ(c.valid, decrypt(KEY, enciphered, deciphered)) << c.lastBlock;
        if (c.valid) {
            EXPECT_EQ(Bytes(plain.begin(), plain.begin() + c.plainLength), deciphered) << c.lastBlock;
        }
    }
}

} // namespace
