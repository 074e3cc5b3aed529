/*
 * Checks that a ValueHolder owns a copy of what it is given and that, handled as a plain SPObject,
 * it can be cast back to a holder of the same value type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/ValueHolder.h"

using namespace com::tessarine::core;

namespace {

struct Size {
    float32 width;
    float32 height;
};

TEST(ValueHolderTest, HoldsACopyThatLaterChangesToTheOriginalDoNotReach) {
    std::vector<std::string> names = {"first", "second"};
    const ValueHolder<std::vector<std::string>> holder(names);
    // Both an element and the length change, so a holder sharing storage with the vector would
    // show it.
    names[0] = "changed";
    names.push_back("third");
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), holder.getValue());

    // A copied holder has a value of its own.
    const ValueHolder<std::vector<std::string>> copy(holder);
    EXPECT_EQ(holder.getValue(), copy.getValue());
    EXPECT_NE(&holder.getValue(), &copy.getValue());
}

TEST(ValueHolderTest, TravelsAsAnObjectAndComesBackWithItsValue) {
    const SPObject object = std::make_shared<ValueHolder<Size>>(Size{1024.0f, 768.0f});
    const SPValueHolder<Size> holder = std::dynamic_pointer_cast<ValueHolder<Size>>(object);
    ASSERT_TRUE(holder);
    EXPECT_EQ(1024.0f, holder->getValue().width);
    EXPECT_EQ(768.0f, holder->getValue().height);
    // The value type is part of the dynamic type, so the cast to another holder gives null.
    EXPECT_FALSE(std::dynamic_pointer_cast<ValueHolder<int>>(object));
    EXPECT_EQ(holder, holder->getSPThis<ValueHolder<Size>>());
}

} // namespace
