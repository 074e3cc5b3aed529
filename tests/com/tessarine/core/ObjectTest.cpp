/*
 * Checks what Object gives its subclasses by default: a class object, a text form, identity as
 * equality, ignored properties and access to the owning shared pointer. The getSPThis() tests
 * depend on how an object was created: one held by a shared pointer can hand out further owners,
 * one on the stack or made by copying cannot.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/String.h"

using namespace com::tessarine::core;

namespace {

struct Unregistered : Object {};
struct UnregisteredString : String {};

TEST(ObjectTest, UnregisteredSubclassesReportTheirNearestRegisteredBase) {
    Unregistered plain;
    EXPECT_EQ(Object::classObject, plain.getClass());
    // The default text is the class name, "@" and the object's address in decimal.
    EXPECT_EQ("com::tessarine::core::Object@" + std::to_string(reinterpret_cast<std::uintptr_t>(&plain)),
              plain.toString());
    EXPECT_EQ(String::classObject, UnregisteredString().getClass());
}

TEST(ObjectTest, EqualsIsIdentity) {
    const SPObject first = std::make_shared<Object>();
    const SPObject second = std::make_shared<Object>();
    EXPECT_TRUE(first->equals(*first));
    EXPECT_TRUE(first->equals(first));
    EXPECT_FALSE(first->equals(*second));
    EXPECT_FALSE(first->equals(second));
    // An empty pointer is an accepted argument and simply compares unequal.
    EXPECT_FALSE(first->equals(SPObject()));
}

TEST(ObjectTest, SetIsIgnoredAndGetIsEmpty) {
    Object object;
    object.set("key", String::New("value"));
    EXPECT_FALSE(object.get("key"));
    EXPECT_FALSE(object.get(""));
}

TEST(ObjectTest, GetSPThisSharesOwnershipAndCastsToTheRequestedType) {
    const SPString text = String::New("x");
    EXPECT_EQ(text, text->getSPThis<String>());
    EXPECT_EQ(text.get(), text->getSPThis<Object>().get());
    // A cast to an unrelated class gives an empty pointer. It does not throw, unlike a call on an
    // object that nothing owns.
    EXPECT_FALSE(text->getSPThis<Class>());
    const std::shared_ptr<const String> constText = text;
    EXPECT_EQ(text.get(), constText->getSPThis<String>().get());
}

TEST(ObjectTest, GetSPThisFailsOnObjectsNoSharedPointerOwns) {
    String onStack("x");
    EXPECT_THROW(onStack.getSPThis<String>(), std::bad_weak_ptr);

    // A copy never shares the original's ownership.
    const SPString owned = String::New("x");
    String copy(*owned);
    EXPECT_THROW(copy.getSPThis<String>(), std::bad_weak_ptr);
}

} // namespace
