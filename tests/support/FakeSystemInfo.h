#ifndef TESTS_SUPPORT_FAKESYSTEMINFO_H
#define TESTS_SUPPORT_FAKESYSTEMINFO_H

#include <string>

#include "com/tessarine/core/framework/SystemInfo.h"

namespace testsupport {

/*! System information with the platform and language a test chooses; everything else is empty or zero. */
class FakeSystemInfo : public com::tessarine::core::framework::SystemInfo {
public:
    uint32 getPlatform() override { return platform; }
    std::string getLanguage() override { return language; }
    uint32 getOrientation() override { return 1; }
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
    void addNetworkStateListener(const com::tessarine::core::framework::SPNetworkStateListener&) override {}
    void removeNetworkStateListener(const com::tessarine::core::framework::SPNetworkStateListener&) override {}

    uint32 platform = PLATFORM_IOS;
    std::string language = "fr-FR";
};

} // namespace testsupport

#endif
