/*
 * Checks the array class through its text form, its equality and its element access. The arrays
 * come from the arrayOf helper, from Array::New, or, once, by class name. Null elements count as
 * elements throughout: they print, compare and take up an index.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/String.h"

using namespace com::tessarine::core;

namespace {

SPArray arrayOf(std::initializer_list<SPObject> elements) {
    return std::make_shared<Array>(Array::Elements(elements));
}

TEST(ArrayTest, Texts) {
    EXPECT_EQ("Array = []", Array::New()->toString());
    EXPECT_EQ("Array = [1, 2, 3]", arrayOf({Int32::New(1), Int32::New(2), Int32::New(3)})->toString());
    // A size given to New makes that many null elements, so the array is not empty with spare
    // room.
    EXPECT_EQ("Array = [null, null]", Array::New(2)->toString());
    EXPECT_EQ("Array = [Array = [x], Dictionary = [ ]]",
              arrayOf({arrayOf({String::New("x")}), Dictionary::New()})->toString());
}

TEST(ArrayTest, Equality) {
    const SPArray oneTwo = arrayOf({Int32::New(1), Int32::New(2)});
    const struct {
        SPObject other;
        bool equal;
    } cases[] = {
        {arrayOf({Int32::New(1), Int32::New(2)}), true},
        {arrayOf({Int32::New(2), Int32::New(1)}), false},
        {arrayOf({Int32::New(1)}), false},
        {arrayOf({Int32::New(1), SPObject()}), false},
        {Dictionary::New(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.equal, oneTwo->equals(c.other)) << c.other->toString();
    }
    EXPECT_TRUE(Array::New()->equals(Array::New()));
    EXPECT_TRUE(Array::New(2)->equals(Array::New(2)));
}

TEST(ArrayTest, ElementsKeepTheirOrderAndAreShared) {
    const SPString text = String::New("x");
    const SPArray array = Array::New();
    array->add(text);
    array->add(SPObject());
    ASSERT_EQ(2u, array->size());
    // Compares pointers, so the array must hand back the very object added, not an equal copy.
    EXPECT_EQ(text, array->get(0));
    EXPECT_FALSE(array->get(1));
    // A text key is not read as an index: "0" finds nothing although element 0 exists.
    EXPECT_FALSE(array->get("0"));
    EXPECT_EQ("com::tessarine::core::Array",
              Class::forName("com::tessarine::core::Array")->newInstance()->getClass()->getName());
}

TEST(ArrayTest, IndexPastTheEndThrows) {
    const SPArray array = Array::New(2);
    // Two elements have indexes 0 and 1, so 2 is the first that must throw.
    EXPECT_THROW(array->get(2), IllegalArgumentException);
    EXPECT_THROW(Array::New()->get(0), IllegalArgumentException);
}

} // namespace
