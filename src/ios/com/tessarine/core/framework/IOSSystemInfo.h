#ifndef IOS_COM_TESSARINE_CORE_FRAMEWORK_IOSSYSTEMINFO_H
#define IOS_COM_TESSARINE_CORE_FRAMEWORK_IOSSYSTEMINFO_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/framework/SystemInfo.h"

namespace platform {
class NetworkReachability;
}

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class IOSSystemInfo
 The facts about the device and the application, as this system's first
 platform reports them: platform code 0, "ios", brand "apple", and the
 device models of its hardware identifiers. On Linux they come from:

 - the device model: the kernel's machine identifier through the model rule
   (an x86_64 machine is a simulator, a phone or a tablet by the height of
   the main screen); the main screen is the application's view, of the
   application's size, at a scale of 1;
 - the language: the locale of the environment, through the language table;
 - the OS version: the os-release file;
 - the device id: a digest of the machine id, the same for every application
   on the machine (of the host name where the machine has no id);
 - the ODIN-1 id: of the first network interface that is not the loopback;
 - the application id: the application's name (its package folder's name);
   the application version: empty, as a package carries none;
 - reachability: a default route in the routing table, looked at on the main
   loop every two seconds; listeners hear each change there.

 Everything is asked on the main thread.
*/
class IOSSystemInfo : public ::com::tessarine::core::framework::SystemInfo {
    QPLX_CLASS_OBJECT
public:
    /*! The device models of the hardware identifiers; deviceModelToString names them. */
    enum DeviceModel : int {
        IPHONE_SIMULATOR = 0,
        IPHONE_1 = 1,
        IPHONE_3G = 2,
        IPHONE_3GS = 3,
        IPHONE_4 = 4,
        IPHONE_4S = 5,
        IPHONE_5 = 6,
        IPHONE_5C = 7,
        IPHONE_5S = 8,
        IPOD_1 = 9,
        IPOD_2 = 10,
        IPOD_3 = 11,
        IPOD_4 = 12,
        IPAD_SIMULATOR = 13,
        IPAD_1 = 14,
        IPAD_2 = 15,
        IPAD_3 = 16,
        IPAD_4 = 17,
        IPAD_MINI_1 = 18
    };

    /*! A main screen at least this many points high makes a simulator a tablet. */
    static const uint32 TABLET_SCREEN_HEIGHT = 768;

    /*! Starts watching the network's reachability. */
    IOSSystemInfo();
    /*! Stops watching and drops the listeners. */
    ~IOSSystemInfo() override;

    uint32 getPlatform() override;
    /*! Portrait (1) while the application is at least as high as it is wide, landscape left (4) otherwise. */
    uint32 getOrientation() override;
    /*! The preferred language of the environment's locale, through getPreferredLanguage ("de_DE.UTF-8": "de-DE"). */
    std::string getLanguage() override;
    std::string getPlatformName() override;
    /*! The os-release VERSION_ID ("12"), else its PRETTY_NAME; empty without the file. */
    std::string getOSVersion() override;
    /*! deviceModelToString(getDeviceModel()). */
    std::string getDeviceModelName() override;
    /*! Empty: an application package has no version of its own. */
    std::string getApplicationVersion() override;
    /*! The application's width in pixels; 0 while there is no application. */
    uint32 getScreenWidthInPixels() override;
    /*! The application's height in pixels; 0 while there is no application. */
    uint32 getScreenHeightInPixels() override;
    /*! 1. */
    float32 getScreenScale() override;
    /*! 40 lower-case hexadecimal digits, the same on every run; see deviceIdFor. */
    std::string getDeviceId() override;
    /*! The application's name, its package folder's last element. */
    std::string getApplicationId() override;
    /*! "apple". */
    std::string getBrand() override;
    /*! getDeviceModelName(). */
    std::string getModel() override;
    /*! Empty: there is no telephony identifier. */
    std::string getIMEI() override;
    /*! getDeviceId(). */
    std::string getPlatformId() override;
    /*! The ODIN-1 id of the first network interface that is not the loopback; empty without one. */
    std::string getODIN() override;
    /*! getDeviceId(). */
    std::string getOpenUDID() override;
    /*! True while the routing table has a default route. */
    bool isNetworkReachable() override;
    /*! Appends listener (again, if it is there already); an empty pointer is refused with a logged error. */
    void addNetworkStateListener(const ::com::tessarine::core::framework::SPNetworkStateListener& listener) override;
    void removeNetworkStateListener(const ::com::tessarine::core::framework::SPNetworkStateListener& listener) override;

    /*! The device model of this machine, with the application's height as the main screen's. */
    static DeviceModel getDeviceModel();

    /*!
     The device model of a hardware machine identifier, the first rule that
     matches winning: the known phone, music-player and tablet identifiers
     by their prefixes (the exact "iPhone1,1", "iPhone1,2" and "iPad2,5"
     first), "AppleTV2" as IPHONE_SIMULATOR, the later models of each family
     as its first model, and a simulator (an identifier ending in "86", or
     "x86_64") as IPHONE_SIMULATOR below TABLET_SCREEN_HEIGHT points of main
     screen height and IPAD_SIMULATOR from it. Anything else is
     IPHONE_SIMULATOR. Without a main screen, pass a height of 0.
    */
    static DeviceModel deviceModelFor(const std::string& machine, uint32 screenHeightInPoints);

    /*! True for the tablets: IPAD_SIMULATOR to IPAD_MINI_1. */
    static bool isIPad(DeviceModel model);

    /*! The model's name ("IPAD_MINI_1"); the empty text for a number that is no model. */
    static std::string deviceModelToString(DeviceModel model);

    /*! The locale text of a preferred language ("pt": "pt-BR"); a language not in the table stays as it is. */
    static std::string getPreferredLanguage(const std::string& language);

    /*!
     The device id of a machine: a digest of its machine id (32 hexadecimal
     digits) or, without one, of its host name, so that the id itself never
     leaves the machine; empty when both are empty.
    */
    static std::string deviceIdFor(const std::string& machineId, const std::string& hostName);

    /*! ODIN-1: the SHA-1 of the 6 bytes of a MAC address, in 40 lower-case hexadecimal digits; empty for none. */
    static std::string odinFor(const std::vector<uint8>& macAddress);

protected:
    /*!
     The network's reachability changed: reads isNetworkReachable once and
     tells every listener, in the order of adding. The listeners are called
     over a copy of the list, so that one may add or remove listeners; one
     that throws is logged and the others are still told.
    */
    void networkReachabilityChanged();

private:
    // Made once: the machine id and host name do not change while the program runs.
    const std::string deviceId;
    std::vector<::com::tessarine::core::framework::SPNetworkStateListener> networkStateListeners;
    std::unique_ptr<::platform::NetworkReachability> reachability;
};

typedef std::shared_ptr<IOSSystemInfo> SPIOSSystemInfo;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
