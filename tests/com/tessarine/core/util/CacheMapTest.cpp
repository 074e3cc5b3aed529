#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/core/util/CacheMap.h"

using com::tessarine::core::util::CacheMap;

namespace {

// Each key asked, with the value the cache finds for it ("-" when it finds none).
std::string contents(const CacheMap<std::string, int>& cache, std::initializer_list<const char*> keys) {
    std::string text;
    for (const char* key : keys) {
        int value = 0;
        text += std::string(text.empty() ? "" : " ") + key + "=" +
                (cache.find(key, value) ? std::to_string(value) : std::string("-"));
    }
    return text;
}

TEST(CacheMapTest, TheOldestInsertionGoesFirstEvenWhenItWasJustFound) {
    CacheMap<std::string, int> cache(3);
    cache.add("a", 1);
    cache.add("b", 2);
    cache.add("c", 3);
    EXPECT_EQ("a=1 b=2 c=3", contents(cache, {"a", "b", "c"}));

    // Finding "a" does not protect it.
    int value = 0;
    EXPECT_TRUE(cache.find("a", value));
    cache.add("d", 4);
    EXPECT_EQ("a=- b=2 c=3 d=4", contents(cache, {"a", "b", "c", "d"}));
    cache.add("e", 5);
    EXPECT_EQ("b=- c=3 d=4 e=5", contents(cache, {"b", "c", "d", "e"}));
}

TEST(CacheMapTest, ReplacingAValueKeepsTheKeysPlaceAndEvictsNothing) {
    CacheMap<std::string, int> cache(2);
    cache.add("a", 1);
    cache.add("b", 2);
    cache.add("a", 10);
    EXPECT_EQ("a=10 b=2", contents(cache, {"a", "b"}));

    // "a" was still added first, so it goes first.
    cache.add("c", 3);
    EXPECT_EQ("a=- b=2 c=3", contents(cache, {"a", "b", "c"}));

    // An evicted key comes back as a new one, at the back.
    cache.add("a", 100);
    cache.add("d", 4);
    EXPECT_EQ("a=100 b=- c=- d=4", contents(cache, {"a", "b", "c", "d"}));
}

TEST(CacheMapTest, AMissLeavesTheOutValueAloneAndFoundValuesAreCopies) {
    CacheMap<int, std::string> cache(1);
    std::string value = "untouched";
    EXPECT_FALSE(cache.find(7, value));
    EXPECT_EQ("untouched", value);

    cache.add(7, "seven");
    ASSERT_TRUE(cache.find(7, value));
    value += " changed";
    std::string again;
    ASSERT_TRUE(cache.find(7, again));
    EXPECT_EQ("seven", again);
}

TEST(CacheMapTest, ACapacityOfZeroKeepsNothing) {
    CacheMap<int, int> cache(0);
    cache.add(1, 1);
    int value = 0;
    EXPECT_FALSE(cache.find(1, value));
}

} // namespace
