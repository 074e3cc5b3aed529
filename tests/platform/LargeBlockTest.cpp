/*
 * Checks that LargeBlock gives writable blocks of the sizes asked for, a size of 0 included, and a
 * null pointer when the size cannot be had.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/LargeBlock.h"

using platform::LargeBlock;

namespace {

TEST(LargeBlockTest, EveryByteOfABlockIsItsOwnAndASizeBeyondMemoryGivesNone) {
    const size_t mebibyte = 1024 * 1024;
    // The sizes lie on both sides of 2 MiB and off its multiples, to catch a block rounded down.
    for (const size_t size : {size_t(0), size_t(1), size_t(4096), 2 * mebibyte - 1, 2 * mebibyte, 5 * mebibyte + 3}) {
        unsigned char* const block = static_cast<unsigned char*>(LargeBlock::allocate(size));
        ASSERT_NE(nullptr, block) << size;
        std::memset(block, 0xA5, size);
        if (size > 0) {
            EXPECT_EQ(0xA5, block[0]);
            EXPECT_EQ(0xA5, block[size - 1]);
        }
        LargeBlock::release(block, size);
    }
    EXPECT_EQ(nullptr, LargeBlock::allocate(std::numeric_limits<size_t>::max()));
    EXPECT_EQ(nullptr, LargeBlock::allocate(std::numeric_limits<size_t>::max() / 2));
    LargeBlock::release(nullptr, 5 * mebibyte);
}

} // namespace
