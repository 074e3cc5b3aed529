/*
 * Checks that the script's screen object reports pixels divided by the screen scale, whatever the
 * orientation, and ignores assignments.
 */
#include "com/tessarine/service/js/core/JSScreen.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/FakeSystemInfo.h"
#include "support/ScriptTestHost.h"
#include "support/TestApplication.h"

namespace {

TEST(JSScreenTest, SizesArePixelsOverTheScaleInEveryOrientation) {
    testsupport::PublishedApplication application;
    const auto info = std::make_shared<testsupport::FakeSystemInfo>();
    info->screenWidth = 640;
    info->screenHeight = 1136;
    info->screenScale = 2;
    application->systemInfo = info;
    testsupport::ScriptTestHost host;
    // The info object is shared with the application, so changing its orientation reaches the
    // running host. The sizes stay 640 / 2 = 320 and 1136 / 2 = 568 in each orientation, and the
    // assignment of 1 to screen.width leaves 320.
    for (const uint32 orientation : {1u, 2u, 4u, 8u}) {
        info->orientation = orientation;
        EXPECT_EQ("320,320,568,568",
                  host.text(host.evaluate("screen.width = 1; [screen.width, screen.availWidth, screen.height, "
                                          "screen.availHeight].join()")))
            << orientation;
    }
}

} // namespace
