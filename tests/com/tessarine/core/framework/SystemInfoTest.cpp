/*
 * Checks which platform name SystemInfo derives from a numeric platform code set on a fake, and
 * that the class cannot be instantiated through reflection.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "support/FakeSystemInfo.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;

namespace {


TEST(SystemInfoTest, PlatformNamesFollowThePlatformCode) {
    const std::pair<uint32, std::string> cases[] = {{0, "ios"}, {1, "android"}, {2, "osx"}, {7, ""}};
    for (const auto& c : cases) {
        // A new fake for each code keeps one case from influencing the next.
        testsupport::FakeSystemInfo systemInfo;
        systemInfo.platform = c.first;
        EXPECT_EQ(c.second, systemInfo.getPlatformName()) << c.first;
    }
    EXPECT_EQ(0u, SystemInfo::getPlatformIOS());
    EXPECT_THROW(Class::forName("com::tessarine::core::framework::SystemInfo")->newInstance(), IllegalStateException);
}

} // namespace
