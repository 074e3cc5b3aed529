/*
 * Feeds each row of byte counts to a fresh budget, then compares how often its callback ran and
 * what getRemaining() answers.
 */
#include "com/tessarine/service/js/NativeAllocationBudget.h"

#include <gtest/gtest.h>

#include <vector>

using com::tessarine::service::js::NativeAllocationBudget;

TEST(NativeAllocationBudgetTest, RequestsACollectionEachTimeTheBudgetIsSpent) {
    // Two reports of 1048576 spend the 2097152 bytes exactly and request nothing; one byte more
    // does, and the budget is full again. The overshoot of 3000000 is not carried over.
    const struct {
        std::vector<int32> reports;
        int collections;
        int32 remaining;
    } cases[] = {
        {{1048576, 1048576}, 0, 0},
        {{1048576, 1048576, 1}, 1, 2097152},
        {{3000000}, 1, 2097152},
        {{0, -5}, 0, 2097152},
        {{2147483647, 2147483647}, 2, 2097152},
    };
    for (const auto& test : cases) {
        int collections = 0;
        NativeAllocationBudget budget([&collections] { ++collections; });
        for (int32 bytes : test.reports) {
            budget.report(bytes);
        }
        EXPECT_EQ(test.collections, collections) << test.reports.size() << " reports, first " << test.reports[0];
        EXPECT_EQ(test.remaining, budget.getRemaining()) << test.reports.size() << " reports, first " << test.reports[0];
    }
}
