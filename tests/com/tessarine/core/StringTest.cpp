/*
 * Checks that String treats its text as counted bytes, so that a zero byte is ordinary content,
 * except where the text arrives as a C string. It also covers comparison with other classes and
 * creation by class name.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/String.h"

using namespace com::tessarine::core;

namespace {

TEST(StringTest, EqualityComparesEveryByte) {
    struct Case {
        std::string left, right;
        bool equal;
    };
    // The explicit length 3 keeps the zero byte in the text. A comparison that stopped there would
    // call both of the last two rows equal.
    const Case cases[] = {
        {"abc", "abc", true},
        {"abc", "abcd", false},
        {"", "", true},
        {std::string("a\0b", 3), std::string("a\0c", 3), false},
        {std::string("a\0b", 3), "a", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.equal, String(c.left).equals(String(c.right))) << c.left << " / " << c.right;
    }
}

TEST(StringTest, NeverEqualsAnotherClass) {
    const SPString text = String::New("abc");
    EXPECT_TRUE(text->equals(text));
    // Data made from the same characters is still another class, so it is unequal.
    EXPECT_FALSE(text->equals(Data::New("abc")));
    EXPECT_FALSE(text->equals(Object()));
}

TEST(StringTest, TheCStringFactoryStopsAtTheFirstZeroByte) {
    const char bytes[] = "ab\0cd";
    EXPECT_EQ("ab", String::New(bytes)->getText());
    // Going through std::string carries the length, so the zero byte and the "cd" after it
    // survive.
    EXPECT_EQ(5u, String::New(std::string(bytes, 5))->getText().size());
    EXPECT_EQ(std::string(bytes, 5), String::New(std::string(bytes, 5))->toString());
    // The cast selects the C string factory; a null pointer gives an empty text.
    EXPECT_EQ("", String::New(static_cast<const char*>(nullptr))->getText());
}

TEST(StringTest, CreatedByNameIsEmpty) {
    const SPObject text = Class::forName("com::tessarine::core::String")->newInstance();
    EXPECT_EQ("", text->toString());
    EXPECT_EQ(String::classObject, text->getClass());
}

} // namespace
