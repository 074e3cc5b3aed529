/*
 * Exercises ThreadSafeQueue first from one thread, then with producers and consumers running at
 * once. The checks cover FIFO order, pops that return false and leave the target unwritten, and
 * timed pops that pick up a concurrent push. The threaded cases join their threads before the
 * queue they capture by reference is destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "vantro/threading/ThreadSafeQueue.h"

using vantro::threading::ThreadSafeQueue;

namespace {

TEST(ThreadSafeQueueTest, PopsInPushOrderAndLeavesTheTargetAloneWhenEmpty) {
    ThreadSafeQueue<std::string> queue;
    std::string out = "untouched";
    EXPECT_FALSE(queue.pop(&out));
    EXPECT_EQ("untouched", out);

    for (const char* item : {"a", "b", "c"}) {
        queue.push(item);
    }
    for (const char* expected : {"a", "b", "c"}) {
        ASSERT_TRUE(queue.pop(&out));
        EXPECT_EQ(expected, out);
    }
    EXPECT_FALSE(queue.pop(&out));
    EXPECT_EQ("c", out);
}

TEST(ThreadSafeQueueTest, TimedPopGivesUpOnAnEmptyQueue) {
    ThreadSafeQueue<int> queue;
    // Zero, negative and NaN timeouts must give up just as an expired wait does, not block.
    for (const float32 seconds : {0.01f, 0.0f, -1.0f, std::nanf("")}) {
        int out = -1;
        EXPECT_FALSE(queue.timed_blocking_pop(seconds, &out)) << seconds;
        EXPECT_EQ(-1, out);
    }
    queue.push(4);
    int out = -1;
    EXPECT_TRUE(queue.timed_blocking_pop(0.0f, &out));
    EXPECT_EQ(4, out);
}

TEST(ThreadSafeQueueTest, TimedPopTakesAnElementPushedWhileItWaits) {
    ThreadSafeQueue<int> queue;
    std::thread producer([&] { queue.push(42); });
    int out = 0;
    // Passes whether the push lands before or during the wait; 10 seconds is only an upper bound.
    EXPECT_TRUE(queue.timed_blocking_pop(10.0f, &out));
    EXPECT_EQ(42, out);
    producer.join();
}

TEST(ThreadSafeQueueTest, EveryElementReachesExactlyOneConsumer) {
    const int producers = 4;
    const int perProducer = 500;
    ThreadSafeQueue<int> queue;
    std::atomic<int> taken(0);
    std::atomic<long long> sum(0);
    std::vector<std::thread> threads;
    for (int c = 0; c < 3; ++c) {
        threads.emplace_back([&] {
            int item = 0;
            // An empty queue may just mean producers are behind, so consumers stop on the shared
            // count; the short timeout makes them recheck it.
            while (taken.load() < producers * perProducer) {
                if (queue.timed_blocking_pop(0.01f, &item)) {
                    sum += item;
                    ++taken;
                }
            }
        });
    }
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&, p] {
            for (int i = 1; i <= perProducer; ++i) {
                // Producer 1 pushes 501 to 1000; together the four cover 1 to 2000 without
                // overlap.
                queue.push(p * perProducer + i);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const long long n = producers * perProducer;
    EXPECT_EQ(n, taken.load());
    // For n = 2000 this is 2001000; the count alone would miss one value delivered twice in place
    // of another.
    EXPECT_EQ(n * (n + 1) / 2, sum.load());
    int out = 0;
    EXPECT_FALSE(queue.pop(&out));
}

} // namespace
