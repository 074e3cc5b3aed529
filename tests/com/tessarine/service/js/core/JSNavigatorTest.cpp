/*
 * Checks the navigator object against a fake device: the identity it reports, its vibration calls
 * and its network state. The fixture installs an application whose system information and vibrator
 * are test doubles, then starts the script host. Scripts run in that host, and the tests compare
 * console output and recorded calls, or change the shared system information between two reads.
 */
#include "com/tessarine/service/js/core/JSNavigator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/Vibrator.h"
#include "support/FakeSystemInfo.h"
#include "support/GoldenTranscripts.h"
#include "support/ScriptTestHost.h"
#include "support/TestApplication.h"

namespace {

// What the vibrator was asked: one line per call, "<ms>" or "pattern <ms> <ms> ...".
class RecordingVibrator : public com::tessarine::core::util::Vibrator {
public:
    bool hasVibrator() override { return true; }
    void vibrate(uint64 milliseconds) override { calls.push_back(std::to_string(milliseconds)); }
    // The values are turned into text during the call, so the record does not depend on the
    // caller's array afterwards.
    void vibrate(const uint64* pattern, uint32 count) override {
        std::string call = "pattern";
        for (uint32 index = 0; index < count; ++index) {
            call += " " + std::to_string(pattern[index]);
        }
        calls.push_back(call);
    }
    void cancel() override {}
    com::tessarine::core::SPClass getClass() const override { return classObject; }

    std::vector<std::string> calls;
};

// Fixed answers keep the recorded transcript the same on every machine; reachable can be switched
// by a test while the host runs.
class DeviceSystemInfo : public testsupport::FakeSystemInfo {
public:
    std::string getOSVersion() override { return "6.1"; }
    std::string getDeviceModelName() override { return "IPHONE_5"; }
    bool isNetworkReachable() override { return reachable; }

    bool reachable = true;
};

// The using declaration makes the inherited vibrator member public, so the fixture can assign it.
class NavigatorApplication : public testsupport::TestApplication {
public:
    using Application::vibrator;
};

class JSNavigatorTest : public ::testing::Test {
protected:
    // The application is installed as the instance before its platform layer is created. The
    // doubles are assigned after that call, so nothing it sets up can replace them, and before the
    // host, so scripts meet them from the start.
    JSNavigatorTest() : application(std::make_shared<NavigatorApplication>()) {
        com::tessarine::core::framework::Application::setInstance(application);
        application->createPlatformLayer();
        info->language = "en-US";
        application->systemInfo = info;
        application->vibrator = vibrator;
        host.reset(new testsupport::ScriptTestHost());
    }
    // The host goes first, while the application is still installed.
    ~JSNavigatorTest() override {
        host.reset();
        com::tessarine::core::framework::Application::setInstance(nullptr);
    }

    const std::shared_ptr<NavigatorApplication> application;
    const std::shared_ptr<DeviceSystemInfo> info = std::make_shared<DeviceSystemInfo>();
    const std::shared_ptr<RecordingVibrator> vibrator = std::make_shared<RecordingVibrator>();
    std::unique_ptr<testsupport::ScriptTestHost> host;
};

TEST_F(JSNavigatorTest, TheNavigatorTellsTheHostsIdentityAndReachesTheVibrator) {
    host->beginLogCapture();
    host->evaluateFixture("navigator.js");
    std::vector<std::string> transcript = testsupport::ScriptTestHost::consoleTranscript(host->endLogCapture());
    // Vibrator calls are added after all console lines, so the transcript fixes their order among
    // themselves but not their position between the console lines.
    for (const std::string& call : vibrator->calls) {
        transcript.push_back("vibrator: " + call);
    }
    testsupport::ExpectGoldenTranscript("navigator", transcript);
}

TEST_F(JSNavigatorTest, OnLineAsksTheSystemInformationAtEveryRead) {
    EXPECT_EQ("true", host->text(host->evaluate("navigator.onLine")));
    // The same host and navigator object are read again, so an answer kept from the first read
    // would fail here.
    info->reachable = false;
    EXPECT_EQ("false", host->text(host->evaluate("navigator.onLine")));
}

} // namespace
