/*
 * Checks what IOSSystemInfo tells about the machine, the user's language, the screen and the
 * network. The rules that map a value to an answer are static methods tested with tables of
 * inputs, and the instance methods are then compared with those rules applied to the values of the
 * machine at hand, so the tests do not depend on one computer. Screen and orientation are read
 * from the published application. The listener tests use a subclass whose reachability the test
 * sets, and record who heard which value in a shared list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "ios/com/tessarine/core/framework/IOSSystemInfo.h"
#include "platform/MachineIdentity.h"
#include "platform/SystemFacts.h"
#include "support/LogAssertions.h"
#include "support/StorageRoots.h"
#include "support/TestApplication.h"

using com::tessarine::core::Class;
using com::tessarine::core::framework::NetworkStateListener;
using com::tessarine::core::framework::SPNetworkStateListener;
using com::tessarine::core::framework::SystemInfo;
using ios::com::tessarine::core::framework::IOSSystemInfo;

namespace {

typedef IOSSystemInfo::DeviceModel Model;

bool isLowerCaseHexOfLength(const std::string& text, std::size_t length) {
    return text.size() == length && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Returns what the calls print to standard output. Google Test allows one such capture at a time,
// so the calls must not start their own.
std::string output(const std::function<void()>& calls) {
    ::testing::internal::CaptureStdout();
    calls();
    return ::testing::internal::GetCapturedStdout();
}

TEST(IOSSystemInfoTest, IsCreatedByNameAndAnswersAsTheFirstPlatform) {
    // The object is made from its class name alone, so the class must be registered under exactly
    // this string, which getClass gives back.
    const auto info = Class::newTypedInstance<SystemInfo>("ios::com::tessarine::core::framework::IOSSystemInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ("ios::com::tessarine::core::framework::IOSSystemInfo", info->getClass()->getName());
    EXPECT_EQ(0u, info->getPlatform());
    EXPECT_EQ("ios", info->getPlatformName());
    EXPECT_EQ("apple", info->getBrand());
    EXPECT_EQ("", info->getIMEI());
    EXPECT_EQ("", info->getApplicationVersion());
    EXPECT_EQ(1.0f, info->getScreenScale());
}

TEST(IOSSystemInfoTest, ModelRuleTakesTheFirstMatchInOrder) {
    // Exact names have to be tried before prefixes: iPad2,5 is the mini, while iPad2,6 and
    // iPad2,50 fall through to IPAD_2. An unlisted later device takes the first model of its
    // family, as iPhone7,2 gives IPHONE_1. The height matters for the simulator machines, where
    // 768 is the smallest tablet and 767 still a phone. Those names must match as a whole, so
    // x86_64_v2 counts as unknown and gives the phone simulator even at 1024.
    const struct {
        const char* machine;
        uint32 height;
        Model model;
    } cases[] = {
        {"iPhone1,1", 480, IOSSystemInfo::IPHONE_1},
        {"iPhone1,2", 480, IOSSystemInfo::IPHONE_3G},
        {"iPhone1,3", 480, IOSSystemInfo::IPHONE_1}, // neither exact one: a later iPhone
        {"iPhone2,1", 480, IOSSystemInfo::IPHONE_3GS},
        {"iPhone3,1", 480, IOSSystemInfo::IPHONE_4},
        {"iPhone3,3", 480, IOSSystemInfo::IPHONE_4},
        {"iPhone4,1", 480, IOSSystemInfo::IPHONE_4S},
        {"iPhone5,1", 568, IOSSystemInfo::IPHONE_5},
        {"iPhone5,2", 568, IOSSystemInfo::IPHONE_5},
        {"iPhone5,3", 568, IOSSystemInfo::IPHONE_5C},
        {"iPhone5,4", 568, IOSSystemInfo::IPHONE_5C},
        {"iPhone6,1", 568, IOSSystemInfo::IPHONE_5S},
        {"iPhone7,2", 667, IOSSystemInfo::IPHONE_1},
        {"iPod1,1", 480, IOSSystemInfo::IPOD_1},
        {"iPod2,1", 480, IOSSystemInfo::IPOD_2},
        {"iPod3,1", 480, IOSSystemInfo::IPOD_3},
        {"iPod4,1", 480, IOSSystemInfo::IPOD_4},
        {"iPod5,1", 568, IOSSystemInfo::IPOD_1},
        {"iPad1,1", 1024, IOSSystemInfo::IPAD_1},
        {"iPad2,5", 1024, IOSSystemInfo::IPAD_MINI_1},
        {"iPad2,1", 1024, IOSSystemInfo::IPAD_2},
        {"iPad2,6", 1024, IOSSystemInfo::IPAD_2},
        {"iPad2,50", 1024, IOSSystemInfo::IPAD_2},
        {"iPad3,4", 1024, IOSSystemInfo::IPAD_3},
        {"iPad4,1", 1024, IOSSystemInfo::IPAD_4},
        {"iPad5,3", 1024, IOSSystemInfo::IPAD_1},
        {"AppleTV2,1", 720, IOSSystemInfo::IPHONE_SIMULATOR},
        {"AppleTV3,1", 720, IOSSystemInfo::IPHONE_SIMULATOR},
        // Simulators, a phone or a tablet by the main screen's height in points.
        {"x86_64", 1024, IOSSystemInfo::IPAD_SIMULATOR},
        {"x86_64", 768, IOSSystemInfo::IPAD_SIMULATOR},
        {"x86_64", 767, IOSSystemInfo::IPHONE_SIMULATOR},
        {"x86_64", 0, IOSSystemInfo::IPHONE_SIMULATOR},
        {"i386", 1024, IOSSystemInfo::IPAD_SIMULATOR},
        {"i686", 480, IOSSystemInfo::IPHONE_SIMULATOR},
        // Anything else.
        {"aarch64", 1024, IOSSystemInfo::IPHONE_SIMULATOR},
        {"x86_64_v2", 1024, IOSSystemInfo::IPHONE_SIMULATOR},
        {"", 1024, IOSSystemInfo::IPHONE_SIMULATOR},
        {"iphone5,3", 1024, IOSSystemInfo::IPHONE_SIMULATOR},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.model, IOSSystemInfo::deviceModelFor(c.machine, c.height)) << c.machine << " " << c.height;
    }
}

TEST(IOSSystemInfoTest, ModelsAreNamedAndEveryTabletIsAnIPad) {
    // The position in this array is the numeric value of the model, so the order must be that of
    // the enumeration. The tablets are the last six, from IPAD_SIMULATOR at 13 to IPAD_MINI_1 at
    // 18.
    const char* const names[] = {"IPHONE_SIMULATOR", "IPHONE_1", "IPHONE_3G", "IPHONE_3GS",     "IPHONE_4",
                                 "IPHONE_4S",        "IPHONE_5", "IPHONE_5C", "IPHONE_5S",      "IPOD_1",
                                 "IPOD_2",           "IPOD_3",   "IPOD_4",    "IPAD_SIMULATOR", "IPAD_1",
                                 "IPAD_2",           "IPAD_3",   "IPAD_4",    "IPAD_MINI_1"};
    for (int number = 0; number <= 18; ++number) {
        const Model model = static_cast<Model>(number);
        EXPECT_EQ(names[number], IOSSystemInfo::deviceModelToString(model)) << number;
        // The fourth iPad is as much a tablet as the others.
        EXPECT_EQ(number >= 13, IOSSystemInfo::isIPad(model)) << number;
    }
    // Values outside the enumeration get an empty name and are no tablets. A bare test for 13 or
    // more would wrongly accept 19 and 1000.
    for (int number : {-1, 19, 1000}) {
        EXPECT_EQ("", IOSSystemInfo::deviceModelToString(static_cast<Model>(number))) << number;
        EXPECT_FALSE(IOSSystemInfo::isIPad(static_cast<Model>(number))) << number;
    }
}

TEST(IOSSystemInfoTest, PreferredLanguagesMapToTheirLocales) {
    // A bare language gets one chosen region, so pt gives pt-BR, while pt-PT has an entry of its
    // own. Chinese is told apart by script: zh-Hans gives zh-CN and zh-Hant zh-TW. The lookup
    // takes the whole string and minds its case, so EN and fr-CA come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"en", "en-US"},
        {"es", "es-ES"},
        {"fr", "fr-FR"},
        {"de", "de-DE"},
        {"ja", "ja-JP"},
        {"nl", "nl-NL"},
        {"it", "it-IT"},
        {"pt", "pt-BR"},
        {"da", "da-DK"},
        {"fi", "fi-FI"},
        {"nb", "nb-NO"},
        {"sv", "sv-SE"},
        {"ko", "ko-KR"},
        {"ru", "ru-RU"},
        {"pl", "pl-PL"},
        {"tr", "tr-TR"},
        {"uk", "uk-UA"},
        {"hr", "hr-HR"},
        {"cs", "cs-CZ"},
        {"el", "el-GR"},
        {"he", "he-IL"},
        {"ro", "ro-RO"},
        {"sk", "sk-SK"},
        {"th", "th-TH"},
        {"ca", "ca-ES"},
        {"hu", "hu-HU"},
        {"vi", "vi-VN"},
        {"zh-Hans", "zh-CN"},
        {"pt-PT", "pt-PT"},
        {"id", "id"},
        {"ms", "ms"},
        {"zh-Hant", "zh-TW"},
        {"en-GB", "en-GB"},
        {"ar", "ar"},
        // Not in the table: as they are.
        {"fr-CA", "fr-CA"},
        {"sr", "sr"},
        {"EN", "EN"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, IOSSystemInfo::getPreferredLanguage(c.first)) << c.first;
    }
}

TEST(IOSSystemInfoTest, LanguageComesFromTheLocaleOfTheEnvironment) {
    // These three variables can take precedence over LANG, so they are cleared for the whole test;
    // otherwise the settings of the machine could hide the values tried below.
    const testsupport::ScopedEnvironmentVariable all("LC_ALL", nullptr);
    const testsupport::ScopedEnvironmentVariable messages("LC_MESSAGES", nullptr);
    const testsupport::ScopedEnvironmentVariable languages("LANGUAGE", nullptr);
    IOSSystemInfo info;
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de-DE"}, {"pt_BR.UTF-8", "pt-BR"}, {"pt_PT.UTF-8", "pt-PT"}, {"zh_TW.UTF-8", "zh-TW"},
        {"zh_CN.UTF-8", "zh-CN"}, {"en_GB.UTF-8", "en-GB"}, {"C.UTF-8", "en-US"},     {"sr_RS", "sr"},
    };
    for (const auto& c : cases) {
        // One guard for each pass sets LANG anew. The same info object answers for every value, so
        // the language must be worked out at each call and not kept from the first.
        const testsupport::ScopedEnvironmentVariable lang("LANG", c.first);
        // A region survives where the table knows the pair, as en_GB gives en-GB. For sr_RS, which
        // has no entry, the bare language is left, and the C locale counts as American English.
        EXPECT_EQ(c.second, info.getLanguage()) << c.first;
    }
    const testsupport::ScopedEnvironmentVariable lang("LANG", nullptr);
    // Without a locale in the environment the answer is the same as for the C locale.
    EXPECT_EQ("en-US", info.getLanguage());
}

TEST(IOSSystemInfoTest, DeviceIdIsADigestThatStaysTheSame) {
    // The result is 40 hexadecimal digits, 20 bytes. With a machine id the host name has no
    // influence, so renaming the computer keeps the device id, and the machine id cannot be read
    // from the result.
    const std::string id = IOSSystemInfo::deviceIdFor("3d1219c7c4c5404aaa1f6d2a48adfda4", "host");
    EXPECT_TRUE(isLowerCaseHexOfLength(id, 40)) << id;
    EXPECT_EQ(id, IOSSystemInfo::deviceIdFor("3d1219c7c4c5404aaa1f6d2a48adfda4", "other host"));
    EXPECT_EQ(std::string::npos, id.find("3d1219c7c4c5404aaa1f6d2a48adfda4"));
    EXPECT_NE(id, IOSSystemInfo::deviceIdFor("0123456789abcdef0123456789abcdef", "host"));

    // Without a machine id the host name stands in, never for the id of a machine id that reads the same.
    const std::string byHost = IOSSystemInfo::deviceIdFor("", "host");
    EXPECT_TRUE(isLowerCaseHexOfLength(byHost, 40)) << byHost;
    EXPECT_NE(byHost, IOSSystemInfo::deviceIdFor("", "other host"));
    // The same text gives different ids as a host name and as a machine id, so the kind of source
    // must go into the digest along with the text.
    EXPECT_NE(IOSSystemInfo::deviceIdFor("", "3d1219c7c4c5404aaa1f6d2a48adfda4"), id);
    // With neither source there is no id, rather than a digest of nothing that all such machines
    // would share.
    EXPECT_EQ("", IOSSystemInfo::deviceIdFor("", ""));
}

TEST(IOSSystemInfoTest, ThisMachinesDeviceIdIsTheSameForEveryInstanceAndHidesTheMachineId) {
    std::string first;
    // The first id is made under capture because a machine without an id logs a warning, which is
    // checked below when that case applies.
    const std::string logged = output([&]() { first = IOSSystemInfo().getDeviceId(); });
    IOSSystemInfo second;
    EXPECT_TRUE(isLowerCaseHexOfLength(first, 40)) << first;
    EXPECT_EQ(first, second.getDeviceId());
    EXPECT_EQ(first, second.getOpenUDID());
    EXPECT_EQ(first, second.getPlatformId());

    const std::string machineId = platform::MachineIdentity::readMachineId();
    // Which branch runs depends on the machine. Both recompute the id from its source, and the
    // second passes an empty host name to show that the name plays no part once there is a machine
    // id.
    if (machineId.empty()) {
        EXPECT_TRUE(testsupport::Logged(logged, "QPLX_LOG_WARNING",
                                        "The machine has no machine id; its device id is made from its host name."));
        EXPECT_EQ(IOSSystemInfo::deviceIdFor("", platform::SystemFacts::getHostName()), first);
    } else {
        EXPECT_EQ(std::string::npos, first.find(machineId));
        EXPECT_EQ(IOSSystemInfo::deviceIdFor(machineId, ""), first);
    }
}

TEST(IOSSystemInfoTest, OdinIsTheSha1OfTheMacAddressBytes) {
    // The published ODIN-1 example.
    EXPECT_EQ("82a53f1222f8781a5063a773231d4a7ee41bdd6f", IOSSystemInfo::odinFor({0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x6f}));
    // The digest is taken over the six raw bytes of the address, not over its written form.
    // Another number of bytes, here none and five, gives an empty string instead of a digest.
    EXPECT_EQ("81981e4d41e4f19f489a808b1e4a5b58b7dad4cf", IOSSystemInfo::odinFor({0x00, 0x11, 0x22, 0x33, 0x44, 0x55}));
    EXPECT_EQ("", IOSSystemInfo::odinFor({}));
    EXPECT_EQ("", IOSSystemInfo::odinFor({0x1a, 0x2b, 0x3c, 0x4d, 0x5e}));

    // This machine may have no network interface but the loopback.
    const std::string odin = IOSSystemInfo().getODIN();
    // Both outcomes are accepted, because an empty result is right where there is no address to
    // digest.
    EXPECT_TRUE(odin.empty() || isLowerCaseHexOfLength(odin, 40)) << odin;
}

TEST(IOSSystemInfoTest, ScreenAndModelFollowTheApplication) {
    IOSSystemInfo info;
    // No application is published yet, so both sides are 0 and the orientation falls back to 1,
    // the value for an upright screen.
    EXPECT_EQ(0u, info.getScreenWidthInPixels());
    EXPECT_EQ(0u, info.getScreenHeightInPixels());
    EXPECT_EQ(1u, info.getOrientation());

    // Published after info was made, and info still sees it: the application must be looked up at
    // each call, not in the constructor.
    const testsupport::PublishedApplication app;
    const std::string machine = platform::SystemFacts::getMachine();
    // A screen wider than high has orientation 4, a higher one 1. The simulator column holds for
    // x86_64 machines, where the height decides: 768 and 1024 are tablets, 320 and 480 phones.
    const struct {
        uint32 width;
        uint32 height;
        uint32 orientation;
        const char* simulator;
    } cases[] = {
        {1024, 768, 4, "IPAD_SIMULATOR"},
        {768, 1024, 1, "IPAD_SIMULATOR"},
        {480, 320, 4, "IPHONE_SIMULATOR"},
        {320, 480, 1, "IPHONE_SIMULATOR"},
    };
    for (const auto& c : cases) {
        app->width = c.width;
        app->height = c.height;
        EXPECT_EQ(c.width, info.getScreenWidthInPixels());
        EXPECT_EQ(c.height, info.getScreenHeightInPixels());
        EXPECT_EQ(c.orientation, info.getOrientation()) << c.width << "x" << c.height;
        // Worked out from the real machine name, so the comparison holds on other processors too,
        // where the height may make no difference.
        const std::string expected =
            IOSSystemInfo::deviceModelToString(IOSSystemInfo::deviceModelFor(machine, c.height));
        EXPECT_EQ(expected, info.getDeviceModelName());
        EXPECT_EQ(expected, info.getModel());
        if (machine == "x86_64") {
            EXPECT_EQ(c.simulator, info.getDeviceModelName()) << c.height;
        }
    }
}

TEST(IOSSystemInfoTest, ApplicationIdIsThePackagesName) {
    // The roots stay in scope while the id is asked for, so that the package is looked up in the
    // folders of the test.
    const testsupport::StorageRoots roots;
    EXPECT_EQ("game", IOSSystemInfo().getApplicationId());
}

TEST(IOSSystemInfoTest, OSVersionComesFromTheSystem) {
    // Every system this runs on has an os-release file.
    EXPECT_FALSE(IOSSystemInfo().getOSVersion().empty());
}

// Notes what it hears under its name, and may do something more while it hears it.
class RecordingListener : public NetworkStateListener {
public:
    // The list is kept by reference and shared by the listeners of a test, which shows their order
    // among each other. It must outlive them.
    RecordingListener(const std::string& name, std::vector<std::pair<std::string, bool>>& heard)
        : name(name), heard(heard) {}

    // The entry is written before the extra action runs, so a listener that throws or takes itself
    // off the list has still been noted.
    void notifyNetworkStateChanged(bool reachable) override {
        heard.push_back(std::make_pair(name, reachable));
        if (alsoDo) {
            alsoDo();
        }
    }

    const std::string name;
    std::vector<std::pair<std::string, bool>>& heard;
    // Empty by default, which skips the call. Tests use it to flip the reachability, change the
    // list of listeners or throw in the middle of an announcement.
    std::function<void()> alsoDo;
};

// Reachability as the test says, and the change announced when the test says.
class ControlledSystemInfo : public IOSSystemInfo {
public:
    bool isNetworkReachable() override {
        // Counts the reads, so a test can tell one value handed to all listeners from a fresh read
        // for each of them.
        ++reads;
        return reachable;
    }

    using IOSSystemInfo::networkReachabilityChanged;

    // Starts as false, which is why the tests that do not touch it expect false in what was heard.
    bool reachable = false;
    int reads = 0;
};

class IOSSystemInfoListenerTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingListener> listener(const std::string& name) {
        return std::make_shared<RecordingListener>(name, heard);
    }

    // Declared before info and so destroyed after it: listeners that info may still hold refer to
    // this list.
    std::vector<std::pair<std::string, bool>> heard;
    ControlledSystemInfo info;
};

typedef std::vector<std::pair<std::string, bool>> Heard;

TEST_F(IOSSystemInfoListenerTest, EveryListenerHearsOnceInOrderWithTheOneValueRead) {
    const auto a = listener("a");
    const auto b = listener("b");
    const auto c = listener("c");
    info.addNetworkStateListener(a);
    info.addNetworkStateListener(b);
    info.addNetworkStateListener(c);

    // A listener that asks again in the middle does not change what the later ones hear.
    a->alsoDo = [this]() { info.reachable = !info.reachable; };
    // The first listener turns this to false during its own call, yet b and c still hear true. The
    // value must therefore be read once, before the listeners are called.
    info.reachable = true;
    info.networkReachabilityChanged();
    // The extra parentheses keep the commas between the braces from being taken as separators of
    // the macro's arguments.
    EXPECT_EQ((Heard{{"a", true}, {"b", true}, {"c", true}}), heard);
    EXPECT_EQ(1, info.reads);
}

TEST_F(IOSSystemInfoListenerTest, RemovingTakesTheFirstEntryOnly) {
    const auto a = listener("a");
    const auto b = listener("b");
    info.addNetworkStateListener(a);
    info.addNetworkStateListener(b);
    // The same listener may be listed twice. Removing it once turns a, b, a into b, a, so it now
    // hears after b.
    info.addNetworkStateListener(a);
    info.removeNetworkStateListener(a);
    // This is a new object that was not added; removing it changes nothing and is no error.
    info.removeNetworkStateListener(listener("never added"));
    info.networkReachabilityChanged();
    EXPECT_EQ((Heard{{"b", false}, {"a", false}}), heard);
}

TEST_F(IOSSystemInfoListenerTest, ListenersMayChangeTheListWhileTheyAreCalled) {
    const auto a = listener("a");
    const auto b = listener("b");
    const auto c = listener("c");
    const auto late = listener("late");
    info.addNetworkStateListener(a);
    info.addNetworkStateListener(b);
    info.addNetworkStateListener(c);
    // a leaves, b removes c and adds another: this time everyone first listed still hears.
    a->alsoDo = [&]() { info.removeNetworkStateListener(a); };
    // Captured by reference, so b does not own itself or the others through its own action. The
    // variables outlive the calls because they belong to the test.
    b->alsoDo = [&]() {
        info.removeNetworkStateListener(c);
        info.addNetworkStateListener(late);
    };
    info.networkReachabilityChanged();
    // The announcement must walk over a copy of the list: c is removed before its turn and still
    // hears, and late, added meanwhile, does not.
    EXPECT_EQ((Heard{{"a", false}, {"b", false}, {"c", false}}), heard);

    heard.clear();
    // Without this, b would add late to the list once more during the second announcement.
    b->alsoDo = nullptr;
    // Now the changes show: a and c are gone, and late comes after b because it was added at the
    // end.
    info.networkReachabilityChanged();
    EXPECT_EQ((Heard{{"b", false}, {"late", false}}), heard);
}

TEST_F(IOSSystemInfoListenerTest, AFailingListenerIsLoggedAndTheOthersStillHear) {
    const auto a = listener("a");
    const auto b = listener("b");
    a->alsoDo = []() { throw std::runtime_error("unplugged"); };
    const std::string logged = output([&]() {
        // An empty listener is refused when it is added, with an error in the log, so it is not
        // there to be called later.
        info.addNetworkStateListener(nullptr);
        info.addNetworkStateListener(a);
        info.addNetworkStateListener(b);
        info.networkReachabilityChanged();
    });
    // The exception from a is caught for that listener alone: b still hears, and nothing reaches
    // the caller of the announcement.
    EXPECT_EQ((Heard{{"a", false}, {"b", false}}), heard);
    EXPECT_TRUE(testsupport::Logged(logged, "QPLX_LOG_ERROR", "A network state listener failed: unplugged"));
    EXPECT_TRUE(testsupport::Logged(logged, "QPLX_LOG_ERROR", "An empty network state listener was not added."));
}

} // namespace
