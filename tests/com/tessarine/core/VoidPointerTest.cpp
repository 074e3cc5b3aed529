/*
 * Checks that a VoidPointer hands back the raw pointer it was given, null included, and cannot be
 * made through its class object.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/VoidPointer.h"

using namespace com::tessarine::core;

namespace {

TEST(VoidPointerTest, HoldsThePointerAndPrintsTheBox) {
    int target = 0;
    const VoidPointer pointer(&target);
    EXPECT_EQ(&target, pointer.getPointer());

    const VoidPointer empty(nullptr);
    EXPECT_EQ(nullptr, empty.getPointer());
    // The number is the decimal address of the box, not the pointer inside.
    EXPECT_EQ("com::tessarine::core::VoidPointer@" + std::to_string(reinterpret_cast<std::uintptr_t>(&empty)),
              empty.toString());
}

TEST(VoidPointerTest, IsNotCreatedByName) {
    EXPECT_THROW(VoidPointer::classObject->newInstance(), IllegalStateException);
}

} // namespace
