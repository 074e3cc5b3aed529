/*
 * Checks the counting of a byte budget that hands out charges. A take sets the whole size of a
 * charge, so the budget counts the difference from what the charge already held and refuses it
 * when the total would pass the limit. The bytes come back when a charge is shrunk, released or
 * destroyed, and a move carries them to the new owner.
 */
#include <gtest/gtest.h>

#include <limits>

#include "com/tessarine/core/util/MemoryBudget.h"

using com::tessarine::core::util::MemoryBudget;

namespace {

TEST(MemoryBudgetTest, ChargesAreRefusedPastTheLimitAndGiveTheirBytesBack) {
    MemoryBudget budget(100);
    MemoryBudget::Charge first;
    MemoryBudget::Charge second;
    ASSERT_TRUE(budget.take(60, first));
    EXPECT_FALSE(budget.take(41, second));
    EXPECT_EQ(0u, second.getBytes());
    EXPECT_EQ(60u, budget.getUsed());
    ASSERT_TRUE(budget.take(40, second));
    EXPECT_EQ(100u, budget.getUsed());

    // Growing a charge counts only the growth; a refused growth keeps what it held.
    EXPECT_FALSE(budget.take(61, first));
    EXPECT_EQ(60u, first.getBytes());
    ASSERT_TRUE(budget.take(20, first));
    EXPECT_EQ(60u, budget.getUsed());

    {
        MemoryBudget::Charge moved(std::move(second));
        EXPECT_EQ(0u, second.getBytes());
        EXPECT_EQ(60u, budget.getUsed());
    }
    EXPECT_EQ(20u, budget.getUsed());
    first.release();
    EXPECT_EQ(0u, budget.getUsed());
}

TEST(MemoryBudgetTest, SizesNearTheLargestNumberCannotWrapTheCountAround) {
    MemoryBudget budget(1000);
    MemoryBudget::Charge small;
    ASSERT_TRUE(budget.take(10, small));
    MemoryBudget::Charge huge;
    EXPECT_FALSE(budget.take(std::numeric_limits<uint64>::max(), huge));
    // A plain sum would wrap here: 10 plus the largest number less 5 comes to 4, which is well
    // under the limit of 1000.
    EXPECT_FALSE(budget.take(std::numeric_limits<uint64>::max() - 5, huge));
    EXPECT_EQ(10u, budget.getUsed());
}

TEST(MemoryBudgetTest, ALowerLimitKeepsWhatIsHeldAndRefusesTheRest) {
    MemoryBudget budget(100);
    MemoryBudget::Charge held;
    ASSERT_TRUE(budget.take(80, held));
    budget.setLimit(50);
    MemoryBudget::Charge more;
    EXPECT_FALSE(budget.take(1, more));
    // Shrinking is always allowed.
    EXPECT_TRUE(budget.take(30, held));
    // 30 held and 20 more fill the lowered limit of 50 exactly, which is still allowed.
    EXPECT_TRUE(budget.take(20, more));
    EXPECT_EQ(50u, budget.getUsed());
}

TEST(MemoryBudgetTest, AChargeOutlivesItsBudgetAndCannotMoveToAnother) {
    MemoryBudget::Charge charge;
    {
        MemoryBudget budget(10);
        ASSERT_TRUE(budget.take(5, charge));
        MemoryBudget other(10);
        EXPECT_FALSE(other.take(1, charge));
        EXPECT_EQ(0u, other.getUsed());
    }
    // The budget is gone by now, so releasing has to work without it.
    charge.release();
    EXPECT_EQ(0u, charge.getBytes());
}

} // namespace
