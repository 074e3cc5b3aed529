// This program names no registered class in its code but Class itself: the
// classes below are found only if the linker kept the objects that register them.

#include <gtest/gtest.h>

#include "com/tessarine/core/Class.h"

using com::tessarine::core::Class;

namespace {

TEST(LinkingTest, ClassesNamedOnlyByTextAreRegisteredAndCreated) {
    for (const char* name : {"com::tessarine::core::String", "com::tessarine::core::NumberFormatException"}) {
        auto object = Class::forName(name)->newInstance();
        ASSERT_TRUE(object) << name;
        EXPECT_EQ(name, object->getClass()->getName());
    }
    for (const char* name :
         {"com::tessarine::core::Data", "com::tessarine::core::VoidPointer", "com::tessarine::core::Event"}) {
        EXPECT_EQ(name, Class::forName(name)->getName());
    }
}

} // namespace
