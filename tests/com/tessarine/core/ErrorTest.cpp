/*
 * Checks that Error hands back its code, message and object, and that it has no class entry of its
 * own.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/ClassNotFoundException.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/String.h"

using namespace com::tessarine::core;

namespace {

TEST(ErrorTest, CarriesCodeMessageAndObject) {
    const SPObject cause = String::New("cause");
    const SPError error = std::make_shared<Error>(-1, "x", cause);
    EXPECT_EQ(-1, error->getCode());
    EXPECT_EQ("x", error->getMessage());
    EXPECT_EQ(cause, error->getObject());
    // The two owners are the local pointer and the error's copy; the temporaries from the
    // comparison are gone by now.
    EXPECT_EQ(2, cause.use_count());
}

TEST(ErrorTest, IsAnUnregisteredObject) {
    const Error error(0, "x", SPObject());
    // Error reports the class of Object, so its text starts with that name, followed by its
    // address in decimal.
    EXPECT_EQ(Object::classObject, error.getClass());
    EXPECT_EQ("com::tessarine::core::Object@" + std::to_string(reinterpret_cast<std::uintptr_t>(&error)),
              error.toString());
    EXPECT_THROW(Class::forName("com::tessarine::core::Error"), ClassNotFoundException);
}

} // namespace
