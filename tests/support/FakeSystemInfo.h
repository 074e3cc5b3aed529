#ifndef TESTS_SUPPORT_FAKESYSTEMINFO_H
#define TESTS_SUPPORT_FAKESYSTEMINFO_H

#include <string>
#include <vector>

#include "com/tessarine/core/framework/SystemInfo.h"

namespace testsupport {

/*!
 System information with the platform, language, orientation, screen and
 network reachability a test chooses; everything else is empty or zero. It
 keeps its network listeners and tells them when a test changes the
 reachability.
*/
class FakeSystemInfo : public com::tessarine::core::framework::SystemInfo {
public:
    uint32 getPlatform() override { return platform; }
    std::string getLanguage() override { return language; }
    uint32 getOrientation() override { return orientation; }
    std::string getOSVersion() override { return ""; }
    std::string getDeviceModelName() override { return ""; }
    std::string getApplicationVersion() override { return ""; }
    uint32 getScreenWidthInPixels() override { return screenWidth; }
    uint32 getScreenHeightInPixels() override { return screenHeight; }
    float32 getScreenScale() override { return screenScale; }
    std::string getDeviceId() override { return ""; }
    std::string getApplicationId() override { return ""; }
    std::string getBrand() override { return ""; }
    std::string getModel() override { return ""; }
    std::string getIMEI() override { return ""; }
    std::string getPlatformId() override { return ""; }
    std::string getODIN() override { return ""; }
    std::string getOpenUDID() override { return ""; }
    bool isNetworkReachable() override { return reachable; }

    // ---- Network listeners ----
    void addNetworkStateListener(const com::tessarine::core::framework::SPNetworkStateListener& listener) override {
        networkListeners.push_back(listener);
    }
    void removeNetworkStateListener(const com::tessarine::core::framework::SPNetworkStateListener& listener) override {
        for (auto held = networkListeners.begin(); held != networkListeners.end(); ++held) {
            if (*held == listener) {
                networkListeners.erase(held);
                return;
            }
        }
    }
    /*! Sets the reachability and tells every listener, in order, over a copy of the list. */
    void setNetworkReachable(bool now) {
        reachable = now;
        const auto listeners = networkListeners;
        for (const auto& listener : listeners) {
            listener->notifyNetworkStateChanged(now);
        }
    }
    std::vector<com::tessarine::core::framework::SPNetworkStateListener> networkListeners;
    bool reachable = false;
    // ---- end of network listeners ----

    uint32 platform = PLATFORM_IOS;
    std::string language = "fr-FR";
    uint32 orientation = 1;
    uint32 screenWidth = 0;
    uint32 screenHeight = 0;
    float32 screenScale = 1;
};

} // namespace testsupport

#endif
