// Games that use ads through ext.QPLX_SRV_AD, run headless by the program
// (and by the test host where a custom network is needed) with the ad
// client's lines in their simulation files; what the script logs and what
// the ad client is asked are compared with golden transcripts.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "ios/com/tessarine/core/framework/IOSSystemInfo.h"
#include "platform/SystemFacts.h"
#include "support/BuildPaths.h"
#include "support/GamePackage.h"
#include "support/LogAssertions.h"

namespace {

using testsupport::GamePackage;
using testsupport::ProgramRun;

class AdGamesTest : public GamePackage {
protected:
    // The configuration with the ad service, its extension wired to the script service, and further services.
    static Configuration withAds(const std::string& adData = "", const std::string& services = "") {
        Configuration configuration;
        configuration.services = R"(
          <key>AdService</key>
          <dict>
            <key>serviceClassName</key><string>ios::com::tessarine::service::ad::IOSAdServiceMoPub</string>
            <key>mandatory</key><true/>
            <key>ServiceContext</key><dict><key>data</key><dict>
              <key>bannerAdUnit-iPhone</key><string>phone-banner</string>
              <key>bannerAdUnit-iPad</key><string>tablet-banner</string>
              <key>fullscreenAdUnit-iPhone</key><string>phone-full</string>
              <key>fullscreenAdUnit-iPad</key><string>tablet-full</string>)" +
                                 adData + R"(
            </dict></dict>
          </dict>
          <key>AdExtension</key>
          <dict>
            <key>serviceClassName</key><string>com::tessarine::service::ad::AdServiceJSExtension</string>
            <key>mandatory</key><true/>
            <key>dependencies</key>
            <dict><key>AdService</key><dict><key>attributeName</key><string>service</string></dict></dict>
          </dict>)" + services;
        configuration.scriptDependencies =
            "<key>AdExtension</key><dict><key>attributeName</key><string>extension</string></dict>";
        return configuration;
    }

    // Runs the fixture game name with its simulation file on program for frames frames.
    ProgramRun runGame(const std::string& name, const std::string& program, unsigned frames,
                       const Configuration& configuration, const std::string& size = "320x480") {
        copyFixture(name);
        copyFixture("common");
        configure(configuration);
        return run(program, frames, "--simulate '" + std::string(PEVRIXJS_SERVICE_FIXTURES) + "/" + name + ".simulate'",
                   "", size);
    }

    // The lines of the script ("JS INFO ...") and of the ad client ("AdClient INFO ..."), in order.
    static std::vector<std::string> transcript(const std::string& output) {
        static const std::regex line("QPLX_LOG_([A-Z]+): \\[(JS|AdClient)\\] Invoked in .*? line [0-9]+: (.*)");
        std::vector<std::string> lines;
        std::istringstream text(output);
        for (std::string each; std::getline(text, each);) {
            std::smatch match;
            if (std::regex_match(each, match, line)) {
                lines.push_back(match[2].str() + " " + match[1].str() + " " + match[3].str());
            }
        }
        return lines;
    }

    static void expectGolden(const std::string& name, const std::string& output) {
        std::ifstream golden(std::string(PEVRIXJS_SERVICE_FIXTURES) + "/" + name + ".transcript");
        std::vector<std::string> expected;
        for (std::string line; std::getline(golden, line);) {
            expected.push_back(line);
        }
        const std::vector<std::string> made = transcript(output);
        std::string shown;
        for (const std::string& line : made) {
            shown += line + "\n";
        }
        EXPECT_EQ(expected, made) << name << " made:\n" << shown;
    }
};

TEST_F(AdGamesTest, BannersAreKnownByIdPlacedByLayoutAndLoadedOnlyWhenTheSimulationSaysSo) {
    const ProgramRun result = runGame("banners-by-id-and-layout", PEVRIXJS_PROGRAM, 80, withAds());
    ASSERT_EQ(0, result.status) << result.output;
    expectGolden("banners-by-id-and-layout", result.output);
    // Lines for ads that are not there are warned about and change nothing.
    EXPECT_NE(std::string::npos, result.output.find("there is no banner 9")) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("no custom event for the network 'nowhere'")) << result.output;
}

// The default run of 1024 x 768 points is a tablet on an x86 machine: the tablet's units and banner size.
TEST_F(AdGamesTest, ATabletRunAsksForTabletUnitsAndBanners) {
    if (!ios::com::tessarine::core::framework::IOSSystemInfo::isIPad(
            ios::com::tessarine::core::framework::IOSSystemInfo::deviceModelFor(platform::SystemFacts::getMachine(),
                                                                                768))) {
        GTEST_SKIP() << "only an x86 machine counts a tall application as a tablet";
    }
    const ProgramRun result = runGame("banners-by-id-and-layout", PEVRIXJS_PROGRAM, 5, withAds(), "1024x768");
    ASSERT_EQ(0, result.status) << result.output;
    const std::vector<std::string> lines = transcript(result.output);
    EXPECT_TRUE(contains(lines, "AdClient INFO banner 1: create for 'tablet-unit', 728 x 90")) << result.output;
    EXPECT_TRUE(contains(lines, "AdClient INFO banner 4: create for 'tablet-banner', 728 x 90")) << result.output;
}

TEST_F(AdGamesTest, FullScreenAdsArePresentedWhenReadyAndAskedForAgainWhenDismissed) {
    const ProgramRun result = runGame("fullscreen-shown-and-dismissed", PEVRIXJS_PROGRAM, 120, withAds());
    EXPECT_NE(std::string::npos, result.output.find("there is no fullscreen 2")) << "released before line 110";
    ASSERT_EQ(0, result.status) << result.output;
    expectGolden("fullscreen-shown-and-dismissed", result.output);
}

// Inputs the extension cannot use, scripts that release banners while they hear of them, a throwing listener and
// simulation lines for ads that are not there: each is logged, and the game runs on.
TEST_F(AdGamesTest, BadInputIsLoggedAndTheGameRunsOn) {
    const ProgramRun result = runGame("bad-ad-input", PEVRIXJS_PROGRAM, 80, withAds());
    ASSERT_EQ(0, result.status) << result.output;
    expectGolden("bad-ad-input", result.output);
    for (const char* reason :
         {"there is no banner 7", "there is no fullscreen 1", "no custom event for the network 'nowhere'",
          "W is no finite number", "expected banner N"}) {
        EXPECT_NE(std::string::npos, result.output.find(reason)) << reason;
    }
}

// The test host's network serves "adcolony" and fails every ad: the client hears of the failure after the
// refresh time of frames, or on the next pass with a refresh of 0.
TEST_F(AdGamesTest, ACustomNetworksFailureReachesTheClientAfterTheRefreshTime) {
    const std::string network = R"(
          <key>TestNetwork</key>
          <dict>
            <key>serviceClassName</key><string>shelltest::AdTestNetwork</string>
            <key>mandatory</key><true/>
            <key>ServiceContext</key><dict><key>data</key><dict>
              <key>network</key><string>adcolony</string>
            </dict></dict>
            <key>dependencies</key>
            <dict><key>AdService</key><dict><key>attributeName</key><string>manager</string></dict></dict>
          </dict>)";
    const struct {
        const char* refresh;
        const char* golden;
    } runs[] = {
        {"15", "custom-network-failure"},
        {"0", "custom-network-failure-refresh-0"},
    };
    for (const auto& each : runs) {
        SCOPED_TRACE(each.refresh);
        const ProgramRun result =
            runGame("custom-network-failure", PEVRIXJS_TEST_HOST, 960,
                    withAds(std::string("<key>refresh</key><integer>") + each.refresh + "</integer>", network));
        ASSERT_EQ(0, result.status) << result.output;
        expectGolden(each.golden, result.output);
    }
}

} // namespace
