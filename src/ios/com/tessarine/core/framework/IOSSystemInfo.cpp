/*
 * Answers questions about the machine, screen, language and network by passing values from the
 * platform helpers through static rule functions. Those functions (deviceModelFor,
 * getPreferredLanguage, deviceIdFor, odinFor) work on their arguments and fixed tables alone, so
 * the same input gives the same answer on every machine. The device id is made once at
 * construction, while the screen and model answers ask the current application on each call and so
 * follow its size. Reachability runs the other way: the watcher calls networkReachabilityChanged,
 * which passes the state on to the registered listeners.
 */
#include "ios/com/tessarine/core/framework/IOSSystemInfo.h"

#include <exception>
#include <map>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "platform/LocaleEnvironment.h"
#include "platform/MachineIdentity.h"
#include "platform/NetworkInterfaces.h"
#include "platform/NetworkReachability.h"
#include "platform/OSRelease.h"
#include "platform/Sha1.h"
#include "platform/StorageFolders.h"
#include "platform/SystemFacts.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::framework::IOSSystemInfo)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

using ::com::tessarine::core::framework::Application;
using ::com::tessarine::core::framework::SPApplication;
using ::com::tessarine::core::framework::SPNetworkStateListener;
using ::com::tessarine::core::framework::SystemInfo;

namespace {

const std::size_t MAC_ADDRESS_LENGTH = 6;

// The orientation bits of the decision makers' questions.
const uint32 ORIENTATION_PORTRAIT = 1;
const uint32 ORIENTATION_LANDSCAPE_LEFT = 4;

// A text shorter than the prefix does not match: compare then takes the whole text, which differs
// in length.
bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // The size test must come first: without it the unsigned subtraction would wrap for a text
    // shorter than the suffix, and compare would throw std::out_of_range.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string makeDeviceId() {
    const std::string machineId = ::platform::MachineIdentity::readMachineId();
    if (machineId.empty()) {
        QPLX_LOG_WARNING("The machine has no machine id; its device id is made from its host name.");
    }
    // The host name is handed over in every case; deviceIdFor looks at it only when the machine id
    // is empty.
    const std::string id = IOSSystemInfo::deviceIdFor(machineId, ::platform::SystemFacts::getHostName());
    if (id.empty()) {
        QPLX_LOG_ERROR("The machine has neither a machine id nor a host name; its device id is empty.");
    }
    return id;
}

} // namespace

// Members are built in the order of their declaration, so the device id and the listener list
// exist before the watcher that can call back into this object. They are destroyed in reverse, the
// watcher first; keep reachability declared last.
IOSSystemInfo::IOSSystemInfo()
    : deviceId(makeDeviceId()),
      reachability(new ::platform::NetworkReachability([this]() { networkReachabilityChanged(); })) {
}

// Defined here and not in the header, where NetworkReachability is only declared: the unique_ptr
// needs the complete type to delete it.
IOSSystemInfo::~IOSSystemInfo() = default;

uint32 IOSSystemInfo::getPlatform() {
    return SystemInfo::getPlatform();
}

uint32 IOSSystemInfo::getOrientation() {
    const SPApplication application = Application::getInstance();
    // A square application counts as portrait, and so does the time before there is an
    // application.
    if (application && application->getWidth() > application->getHeight()) {
        return ORIENTATION_LANDSCAPE_LEFT;
    }
    return ORIENTATION_PORTRAIT;
}

std::string IOSSystemInfo::getLanguage() {
    return getPreferredLanguage(::platform::LocaleEnvironment::getPreferredLanguage());
}

std::string IOSSystemInfo::getPlatformName() {
    return SystemInfo::getPlatformName();
}

std::string IOSSystemInfo::getOSVersion() {
    return ::platform::OSRelease::getVersion();
}

std::string IOSSystemInfo::getDeviceModelName() {
    return deviceModelToString(getDeviceModel());
}

std::string IOSSystemInfo::getApplicationVersion() {
    return std::string();
}

uint32 IOSSystemInfo::getScreenWidthInPixels() {
    const SPApplication application = Application::getInstance();
    return application ? application->getWidthInPixels() : 0;
}

uint32 IOSSystemInfo::getScreenHeightInPixels() {
    const SPApplication application = Application::getInstance();
    return application ? application->getHeightInPixels() : 0;
}

float32 IOSSystemInfo::getScreenScale() {
    return 1.0f;
}

std::string IOSSystemInfo::getDeviceId() {
    return deviceId;
}

std::string IOSSystemInfo::getApplicationId() {
    return ::platform::StorageFolders::getApplicationName();
}

std::string IOSSystemInfo::getBrand() {
    return "apple";
}

std::string IOSSystemInfo::getModel() {
    return getDeviceModelName();
}

std::string IOSSystemInfo::getIMEI() {
    return std::string();
}

std::string IOSSystemInfo::getPlatformId() {
    return getDeviceId();
}

std::string IOSSystemInfo::getODIN() {
    // Made anew on each call from the address found then, unlike the stored device id.
    return odinFor(::platform::NetworkInterfaces::getFirstHardwareAddress());
}

std::string IOSSystemInfo::getOpenUDID() {
    return getDeviceId();
}

bool IOSSystemInfo::isNetworkReachable() {
    return reachability->isReachable();
}

// Refusing empty pointers here is what lets networkReachabilityChanged call each entry without a
// test.
void IOSSystemInfo::addNetworkStateListener(const SPNetworkStateListener& listener) {
    if (!listener) {
        QPLX_LOG_ERROR("An empty network state listener was not added.");
        return;
    }
    networkStateListeners.push_back(listener);
}

void IOSSystemInfo::removeNetworkStateListener(const SPNetworkStateListener& listener) {
    for (auto entry = networkStateListeners.begin(); entry != networkStateListeners.end(); ++entry) {
        if (*entry == listener) {
            // Only the first match goes, so a listener added twice must be removed twice. The
            // erase invalidates the iterator, hence the return at once; a listener that is not in
            // the list changes nothing.
            networkStateListeners.erase(entry);
            return;
        }
    }
}

IOSSystemInfo::DeviceModel IOSSystemInfo::getDeviceModel() {
    const SPApplication application = Application::getInstance();
    // The height is in points, not pixels, to suit TABLET_SCREEN_HEIGHT. Without an application it
    // is 0, which makes an x86_64 machine IPHONE_SIMULATOR.
    return deviceModelFor(::platform::SystemFacts::getMachine(), application ? application->getHeight() : 0);
}

IOSSystemInfo::DeviceModel IOSSystemInfo::deviceModelFor(const std::string& machine, uint32 screenHeightInPoints) {
    struct Rule {
        const char* text;
        bool exact; // otherwise a prefix
        DeviceModel model;
    };
    // The first rule that matches wins, so the more particular come before the more general.
    static const Rule rules[] = {
        {"iPhone1,1", true, IPHONE_1},
        {"iPhone1,2", true, IPHONE_3G},
        {"iPhone2", false, IPHONE_3GS},
        {"iPhone3", false, IPHONE_4},
        {"iPhone4", false, IPHONE_4S},
        {"iPhone5,3", false, IPHONE_5C},
        {"iPhone5,4", false, IPHONE_5C},
        {"iPhone5", false, IPHONE_5},
        {"iPhone6", false, IPHONE_5S},
        {"iPod1", false, IPOD_1},
        {"iPod2", false, IPOD_2},
        {"iPod3", false, IPOD_3},
        {"iPod4", false, IPOD_4},
        {"iPad1", false, IPAD_1},
        {"iPad2,5", true, IPAD_MINI_1},
        {"iPad2", false, IPAD_2},
        {"iPad3", false, IPAD_3},
        {"iPad4", false, IPAD_4},
        {"AppleTV2", false, IPHONE_SIMULATOR},
        // Later models of each family count as its first.
        {"iPhone", false, IPHONE_1},
        {"iPod", false, IPOD_1},
        {"iPad", false, IPAD_1},
    };
    // "iPhone5,3" meets its own rule before "iPhone5" and gives IPHONE_5C, while "iPhone5,1"
    // passes on to "iPhone5" and gives IPHONE_5. "iPhone7,2" matches no numbered rule and ends at
    // the plain "iPhone", as IPHONE_1.
    for (const Rule& rule : rules) {
        if (rule.exact ? machine == rule.text : startsWith(machine, rule.text)) {
            return rule.model;
        }
    }
    // "i686" is caught by its ending; "x86_64" ends in "64" and needs a test of its own.
    if (endsWith(machine, "86") || machine == "x86_64") {
        // A height of 767 gives the phone, 768 the tablet.
        return screenHeightInPoints < TABLET_SCREEN_HEIGHT ? IPHONE_SIMULATOR : IPAD_SIMULATOR;
    }
    return IPHONE_SIMULATOR;
}

bool IOSSystemInfo::isIPad(DeviceModel model) {
    // Relies on the tablets being numbered without a gap, 13 to 18; a new tablet model must extend
    // this range.
    return model >= IPAD_SIMULATOR && model <= IPAD_MINI_1;
}

std::string IOSSystemInfo::deviceModelToString(DeviceModel model) {
    // Indexed by the enum's value, so the names must stay in the order of DeviceModel: 18 gives
    // "IPAD_MINI_1", 19 is past the end and gives the empty text.
    static const char* const names[] = {"IPHONE_SIMULATOR", "IPHONE_1", "IPHONE_3G", "IPHONE_3GS",     "IPHONE_4",
                                        "IPHONE_4S",        "IPHONE_5", "IPHONE_5C", "IPHONE_5S",      "IPOD_1",
                                        "IPOD_2",           "IPOD_3",   "IPOD_4",    "IPAD_SIMULATOR", "IPAD_1",
                                        "IPAD_2",           "IPAD_3",   "IPAD_4",    "IPAD_MINI_1"};
    const int number = static_cast<int>(model);
    return number >= 0 && number < static_cast<int>(sizeof(names) / sizeof(names[0])) ? names[number] : "";
}

std::string IOSSystemInfo::getPreferredLanguage(const std::string& language) {
    static const std::map<std::string, std::string> locales = {
        {"en", "en-US"}, {"es", "es-ES"},      {"fr", "fr-FR"},      {"de", "de-DE"},    {"ja", "ja-JP"},
        {"nl", "nl-NL"}, {"it", "it-IT"},      {"pt", "pt-BR"},      {"da", "da-DK"},    {"fi", "fi-FI"},
        {"nb", "nb-NO"}, {"sv", "sv-SE"},      {"ko", "ko-KR"},      {"ru", "ru-RU"},    {"pl", "pl-PL"},
        {"tr", "tr-TR"}, {"uk", "uk-UA"},      {"hr", "hr-HR"},      {"cs", "cs-CZ"},    {"el", "el-GR"},
        {"he", "he-IL"}, {"ro", "ro-RO"},      {"sk", "sk-SK"},      {"th", "th-TH"},    {"ca", "ca-ES"},
        {"hu", "hu-HU"}, {"vi", "vi-VN"},      {"zh-Hans", "zh-CN"}, {"pt-PT", "pt-PT"}, {"id", "id"},
        {"ms", "ms"},    {"zh-Hant", "zh-TW"}, {"en-GB", "en-GB"},   {"ar", "ar"}};
    // The whole key must match, with no falling back to the language part: "pt" becomes "pt-BR",
    // "pt-PT" has its own entry and stays, and "de-AT", which has none, is returned unchanged.
    const auto found = locales.find(language);
    return found != locales.end() ? found->second : language;
}

std::string IOSSystemInfo::deviceIdFor(const std::string& machineId, const std::string& hostName) {
    // Each source has its own prefix, so that a host name never gives the id of some machine id.
    if (!machineId.empty()) {
        // The digested text is part of the id: changing a prefix changes the device id, and with
        // it getPlatformId and getOpenUDID, on every machine.
        return ::platform::Sha1::hexDigest("pevrixjs device of machine " + machineId);
    }
    if (!hostName.empty()) {
        return ::platform::Sha1::hexDigest("pevrixjs device of host " + hostName);
    }
    return std::string();
}

std::string IOSSystemInfo::odinFor(const std::vector<uint8>& macAddress) {
    if (macAddress.size() != MAC_ADDRESS_LENGTH) {
        return std::string();
    }
    // The raw bytes are digested, not their printed form with colons, which would give another id.
    return ::platform::Sha1::hexDigest(macAddress.data(), macAddress.size());
}

void IOSSystemInfo::networkReachabilityChanged() {
    const bool reachable = isNetworkReachable();
    // The copy shares ownership, so a listener removed during the round stays alive and is still
    // told; one added during it first hears the next change.
    const std::vector<SPNetworkStateListener> listeners = networkStateListeners;
    for (const SPNetworkStateListener& listener : listeners) {
        // Runs on the main loop, which must not meet a listener's exception.
        try {
            listener->notifyNetworkStateChanged(reachable);
        } catch (const std::exception& exception) {
            QPLX_LOG_ERROR("A network state listener failed: %s", exception.what());
        } catch (...) {
            QPLX_LOG_ERROR("A network state listener failed.");
        }
    }
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
