/*
 * Checks, once for each OpenGL ES version, that the GL context reports the size and version of its
 * headless renderer and that the application supplies the iOS font manager and scheduler.
 */
#include <gtest/gtest.h>

#include <memory>

#include "com/tessarine/core/framework/Application.h"
#include "ios/com/tessarine/core/util/IOSFontManager.h"
#include "ios/com/tessarine/core/util/IOSScheduler.h"
#include "support/HeadlessGLApplication.h"

using com::tessarine::core::framework::Application;

namespace {

// The parameter is true for OpenGL ES 2.0 and false for 1.
class IOSGLContextTest : public ::testing::TestWithParam<bool> {};

// The set-up that every graphics test draws in: a headless renderer behind the application's GL context.
TEST_P(IOSGLContextTest, ForwardsToAHeadlessRenderer) {
    const bool openGLES2 = GetParam();
    testsupport::HeadlessGLApplication application(openGLES2, 64, 32);
    ASSERT_TRUE(application.ready());
    const auto glContext = Application::getInstance()->getGLContext();
    ASSERT_TRUE(glContext);
    EXPECT_EQ(64u, glContext->getBackingWidth());
    EXPECT_EQ(32u, glContext->getBackingHeight());
    EXPECT_EQ(openGLES2, glContext->isOpenGLES2());
    // Zero would name the window system's framebuffer; headless drawing has to bind this one
    // instead.
    EXPECT_NE(0u, glContext->getDefaultFramebuffer());
    // The cast gives null for a missing manager as well as for one of another type.
    EXPECT_TRUE(std::dynamic_pointer_cast<ios::com::tessarine::core::util::IOSFontManager>(
        Application::getInstance()->getFontManager()));
    EXPECT_TRUE(std::dynamic_pointer_cast<ios::com::tessarine::core::util::IOSScheduler>(
        Application::getInstance()->getScheduler()));
}

INSTANTIATE_TEST_SUITE_P(BothAPIs, IOSGLContextTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Replaces the numeric suffix in the test's name, so a failure tells
                             // which version broke.
                             return info.param ? "OpenGLES2" : "OpenGLES1";
                         });

} // namespace
