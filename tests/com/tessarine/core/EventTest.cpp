/*
 * Checks that an Event keeps the source it is made with, refuses an empty one and cannot be
 * created through its class object.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/Event.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/String.h"
#include "support/ExceptionAssertions.h"

using namespace com::tessarine::core;

namespace {

TEST(EventTest, KeepsItsSource) {
    const SPObject source = String::New("source");
    const Event event(source);
    EXPECT_EQ(source, event.getSource());
    EXPECT_EQ("com::tessarine::core::Event", event.getClass()->getName());
}

TEST(EventTest, RefusesAnEmptySource) {
    try {
        // The braces matter: with parentheses, this line would declare a function named event
        // instead of constructing an object, and nothing would throw.
        Event event{SPObject()};
        FAIL() << "an event without a source was made";
    } catch (const NullPointerException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "NullPointerException",
                                             "The given source pointer cannot be null.", "Event::Event"));
    }
}

TEST(EventTest, IsNotCreatedByName) {
    // The class object exists, but an instance made this way would have no source.
    EXPECT_THROW(Event::classObject->newInstance(), IllegalStateException);
}

} // namespace
