#include <gtest/gtest.h>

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

} // namespace
