/*
 * Checks the exception classes: creation by name, the message that the throwing macro builds, and
 * catching by base type. A thrown message reads as short class name, text, function and line,
 * whereas a directly constructed exception keeps its text as given. In both cases toString() puts
 * the full class name in front of the message.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/ClassNotFoundException.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/InvalidDictionaryKeyException.h"
#include "com/tessarine/core/NumberFormatException.h"
#include "support/ExceptionAssertions.h"

using namespace com::tessarine::core;

namespace {

// The throw sits in a named function so that the test can look for that name in the decorated
// message.
void throwBadValue() {
    QPLX_THROW(IllegalArgumentException, "The value is bad.");
}

TEST(ExceptionTest, EveryExceptionClassIsRegisteredAndStartsWithAnEmptyMessage) {
    const char* names[] = {"com::tessarine::core::Exception",
                           "com::tessarine::core::IllegalArgumentException",
                           "com::tessarine::core::IllegalStateException",
                           "com::tessarine::core::InvalidDictionaryKeyException",
                           "com::tessarine::core::NumberFormatException",
                           "com::tessarine::core::NullPointerException",
                           "com::tessarine::core::ClassNotFoundException"};
    for (const std::string name : names) {
        // Creation by name passes no message, so what() is empty and toString() ends right after
        // the colon and space.
        const std::shared_ptr<Exception> exception = Class::newTypedInstance<Exception>(name);
        ASSERT_TRUE(exception) << name;
        EXPECT_EQ(name, exception->getClass()->getName());
        EXPECT_STREQ("", exception->what());
        EXPECT_EQ(name + ": ", exception->toString());
    }
}

TEST(ExceptionTest, ThrownExceptionsCarryTheDecoratedMessage) {
    try {
        throwBadValue();
        FAIL() << "nothing thrown";
    } catch (const std::exception& caught) {
        const IllegalArgumentException* e = dynamic_cast<const IllegalArgumentException*>(&caught);
        ASSERT_NE(nullptr, e);
        // The text's own full stop is followed directly by " at ".
        EXPECT_TRUE(testsupport::IsDecorated(e->getMessage(), "IllegalArgumentException", "The value is bad.",
                                             "throwBadValue"));
        EXPECT_EQ(e->getMessage(), caught.what());
        EXPECT_EQ("com::tessarine::core::IllegalArgumentException: " + e->getMessage(), e->toString());
    }
}

TEST(ExceptionTest, DecorationUsesTheShortClassName) {
    // The part after the last "::" is kept, so com::tessarine::core::NumberFormatException
    // shortens to NumberFormatException; a name without "::", as in the next call, is used whole.
    EXPECT_EQ("NumberFormatException: text at void f():12",
              Exception::decorate("com::tessarine::core::NumberFormatException", "text", "void f()", 12));
    EXPECT_EQ("CronException: text at g:7", Exception::decorate("CronException", "text", "g", 7));
}

TEST(ExceptionTest, BareMessagesAreKeptAsGiven) {
    // Constructing directly, without the macro, adds neither class name nor function and line.
    const NumberFormatException e("Cannot convert 'abc'.");
    EXPECT_STREQ("Cannot convert 'abc'.", e.what());
    EXPECT_EQ("com::tessarine::core::NumberFormatException: Cannot convert 'abc'.", e.toString());
}

TEST(ExceptionTest, SubclassesAreCaughtAsTheirBase) {
    EXPECT_THROW(throw InvalidDictionaryKeyException("x"), Exception);
    EXPECT_THROW(throw ClassNotFoundException("x"), std::exception);
}

} // namespace
