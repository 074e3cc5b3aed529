/*
 * Checks a framebuffer status cache: the supplied query runs until a configuration has answered
 * complete, and from then on that configuration is answered from memory.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/graphics/FramebufferCompleteness.h"

using com::tessarine::core::graphics::FramebufferCompleteness;

namespace {

const uint32 COMPLETE = 0x8CD5;
const uint32 UNSUPPORTED = 0x8CDD;

TEST(FramebufferCompletenessTest, GLIsAskedOncePerCompleteConfigurationAndEachTimeWhileItIsNot) {
    FramebufferCompleteness completeness;
    int asked = 0;
    uint32 answer = UNSUPPORTED;
    // Both variables are captured by reference, so the test changes what the query returns between
    // calls and counts how often it ran.
    const auto ask = [&]() {
        ++asked;
        return answer;
    };
    const uint32 plain = FramebufferCompleteness::configuration(0, false);
    // An incomplete answer is given, and asked again next time: every failure is reported.
    EXPECT_EQ(UNSUPPORTED, completeness.status(plain, COMPLETE, ask));
    EXPECT_EQ(UNSUPPORTED, completeness.status(plain, COMPLETE, ask));
    EXPECT_EQ(2, asked);
    answer = COMPLETE;
    EXPECT_EQ(COMPLETE, completeness.status(plain, COMPLETE, ask));
    // The query would now say unsupported, so COMPLETE can come from memory alone, and the count
    // stays at 3.
    answer = UNSUPPORTED;
    EXPECT_EQ(COMPLETE, completeness.status(plain, COMPLETE, ask));
    EXPECT_EQ(3, asked);

    // Every other configuration is asked on its own.
    const uint32 others[] = {FramebufferCompleteness::configuration(0, true),
                             FramebufferCompleteness::configuration(4, false),
                             FramebufferCompleteness::configuration(4, true)};
    for (const uint32 configuration : others) {
        EXPECT_NE(plain, configuration);
        EXPECT_EQ(UNSUPPORTED, completeness.status(configuration, COMPLETE, ask));
    }
    // Three queries for the plain configuration plus one for each of the three others.
    EXPECT_EQ(6, asked);
    EXPECT_EQ(plain, FramebufferCompleteness::configuration(1, false)) << "one sample is no multisampling";
}

} // namespace
