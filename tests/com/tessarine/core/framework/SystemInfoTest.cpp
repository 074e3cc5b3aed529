#include <gtest/gtest.h>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/framework/SystemInfo.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;

namespace {

// Answers a chosen platform code; everything else is empty.
class PlatformOnly : public SystemInfo {
public:
    explicit PlatformOnly(uint32 platform) : platform(platform) {}
    uint32 getPlatform() override { return platform; }
    uint32 getOrientation() override { return 1; }
    std::string getLanguage() override { return ""; }
    std::string getOSVersion() override { return ""; }
    std::string getDeviceModelName() override { return ""; }
    std::string getApplicationVersion() override { return ""; }
    uint32 getScreenWidthInPixels() override { return 0; }
    uint32 getScreenHeightInPixels() override { return 0; }
    float32 getScreenScale() override { return 1; }
    std::string getDeviceId() override { return ""; }
    std::string getApplicationId() override { return ""; }
    std::string getBrand() override { return ""; }
    std::string getModel() override { return ""; }
    std::string getIMEI() override { return ""; }
    std::string getPlatformId() override { return ""; }
    std::string getODIN() override { return ""; }
    std::string getOpenUDID() override { return ""; }
    bool isNetworkReachable() override { return false; }
    void addNetworkStateListener(const SPNetworkStateListener&) override {}
    void removeNetworkStateListener(const SPNetworkStateListener&) override {}

    const uint32 platform;
};

TEST(SystemInfoTest, PlatformNamesFollowThePlatformCode) {
    const std::pair<uint32, std::string> cases[] = {{0, "ios"}, {1, "android"}, {2, "osx"}, {7, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, PlatformOnly(c.first).getPlatformName()) << c.first;
    }
    EXPECT_EQ(0u, SystemInfo::getPlatformIOS());
    EXPECT_THROW(Class::forName("com::tessarine::core::framework::SystemInfo")->newInstance(), IllegalStateException);
}

} // namespace
