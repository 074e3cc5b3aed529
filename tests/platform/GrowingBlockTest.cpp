#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstring>
#include <limits>

#include "platform/GrowingBlock.h"

using platform::GrowingBlock;

namespace {

// A block grows step by step to its reservation in one place, keeping its bytes; memory given back reads as new
// (zero) when the block grows again; nothing grows past the reservation, and a reservation past the addresses a
// process has is refused.
TEST(GrowingBlockTest, ABlockGrowsInPlaceToItsReservationAndGivesMemoryBack) {
    const size_t step = GrowingBlock::STEP;
    GrowingBlock block;
    EXPECT_FALSE(block.grow(1));
    ASSERT_TRUE(block.reserve(4 * step + 1));
    EXPECT_EQ(5 * step, block.getReserved());
    EXPECT_EQ(0u, block.getHeld());
    uint8* const start = block.data();
    ASSERT_TRUE(block.grow(10));
    EXPECT_EQ(step, block.getHeld());
    std::memset(start, 0xA5, step);
    ASSERT_TRUE(block.grow(5 * step));
    EXPECT_EQ(start, block.data());
    EXPECT_EQ(5 * step, block.getHeld());
    EXPECT_EQ(0xA5, start[step - 1]);
    std::memset(start + step, 0x5A, 4 * step);
    EXPECT_FALSE(block.grow(5 * step + 1));
    EXPECT_EQ(5 * step, block.getHeld());

    block.shrink(step + 1);
    EXPECT_EQ(2 * step, block.getHeld());
    ASSERT_TRUE(block.grow(3 * step));
    EXPECT_EQ(0xA5, start[0]);
    EXPECT_EQ(0x5A, start[2 * step - 1]);
    EXPECT_EQ(0, start[2 * step]);

    GrowingBlock tooLarge;
    EXPECT_FALSE(tooLarge.reserve(std::numeric_limits<size_t>::max()));
    EXPECT_FALSE(tooLarge.reserve(std::numeric_limits<size_t>::max() / 2));
    EXPECT_EQ(nullptr, tooLarge.data());
}

// A block past its reservation moves to a larger one with its bytes and its memory, even with its memory given back
// and grown again before (its pages then in more than one piece of the process's map), gives its old addresses
// back, and grows on; a reservation past what a process may have is refused, the block staying as it was.
TEST(GrowingBlockTest, ABlockPastItsReservationMovesWithItsBytesAndMemory) {
    const size_t step = GrowingBlock::STEP;
    GrowingBlock block;
    ASSERT_TRUE(block.enlarge(2 * step));
    ASSERT_TRUE(block.enlarge(step));
    EXPECT_EQ(2 * step, block.getReserved());
    ASSERT_TRUE(block.grow(2 * step));
    uint8* const start = block.data();
    for (size_t i = 0; i < 2 * step; ++i) {
        start[i] = static_cast<uint8>(i % 251);
    }
    ASSERT_TRUE(block.enlarge(4 * step - 1));
    EXPECT_EQ(4 * step, block.getReserved());
    ASSERT_TRUE(block.grow(4 * step));
    std::memset(block.data() + 2 * step, 0x5A, 2 * step);
    block.shrink(3 * step);
    ASSERT_TRUE(block.grow(4 * step));

    uint8* const before = block.data();
    ASSERT_TRUE(block.enlarge(16 * step));
    EXPECT_NE(before, block.data());
    EXPECT_EQ(16 * step, block.getReserved());
    EXPECT_EQ(4 * step, block.getHeld());
    size_t wrongAt = 0;
    for (size_t i = 0; i < 2 * step && wrongAt == 0; ++i) {
        wrongAt = block.data()[i] != static_cast<uint8>(i % 251) ? i + 1 : 0;
    }
    EXPECT_EQ(0u, wrongAt);
    EXPECT_EQ(0x5A, block.data()[3 * step - 1]);
    EXPECT_EQ(0, block.data()[3 * step]);
    ASSERT_TRUE(block.grow(16 * step));
    block.data()[16 * step - 1] = 1;
    // Only free addresses can be mapped where the caller says, without replacing what is there.
    void* const oldPlace = mmap(before, 4 * step, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    EXPECT_EQ(static_cast<void*>(before), oldPlace) << "the old addresses are given back";
    if (oldPlace != MAP_FAILED) {
        munmap(oldPlace, 4 * step);
    }

    uint8* const moved = block.data();
    EXPECT_FALSE(block.enlarge(std::numeric_limits<size_t>::max()));
    EXPECT_FALSE(block.enlarge(std::numeric_limits<size_t>::max() / 2));
    EXPECT_EQ(moved, block.data());
    EXPECT_EQ(16 * step, block.getReserved());
    EXPECT_EQ(1, block.data()[16 * step - 1]);
}

} // namespace
