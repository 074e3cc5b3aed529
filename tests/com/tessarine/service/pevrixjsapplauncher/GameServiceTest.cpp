// The launcher in the program itself: fixture packages run by the test host,
// whose test services tell what the launcher asked of them.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/service/pevrixjsapplauncher/GameService.h"
#include "support/LauncherPackage.h"
#include "support/LogAssertions.h"
#include "support/ReportRecorder.h"

using com::tessarine::service::pevrixjsapplauncher::GameService;
using testsupport::Logged;
using testsupport::ProgramRun;

namespace {

class GameServiceTest : public testsupport::LauncherPackage {};

TEST_F(GameServiceTest, ThePlainPackageLoadsTheGameFolderOnThePassAfterLaunch) {
    install("basic");
    const ProgramRun result = runHost(10);
    ASSERT_EQ(0, result.status) << result.output;
    // The load is posted at launch, before the first frame's tick, and runs on the loop's next pass.
    EXPECT_NE(std::string::npos, at(result, "loadFromPath 0 game at tick 0")) << result.output;
    // The second search starts one past the first hit, so any further load is found, whatever its
    // storage kind or tick. The line before has already shown that there is at least one.
    EXPECT_EQ(std::string::npos, result.output.find("loadFromPath", result.output.find("loadFromPath") + 1));
    // This package does not ask for the web view, so the script service must not be told to show
    // itself.
    EXPECT_EQ(std::string::npos, at(result, "show"));
}

TEST_F(GameServiceTest, LoadsFromTheConfiguredStorageKind) {
    install("storage-2");
    const ProgramRun result = runHost(5);
    ASSERT_EQ(0, result.status) << result.output;
    // The number after loadFromPath is the storage kind, which must be the configured 2 and not
    // the 0 of the plain package.
    EXPECT_NE(std::string::npos, at(result, "loadFromPath 2 game at tick 0")) << result.output;
}

TEST_F(GameServiceTest, AGameInTheWebViewIsShownThenLoaded) {
    install("web-view");
    const ProgramRun result = runHost(5);
    ASSERT_EQ(0, result.status) << result.output;
    // The web view has to be visible before the load begins, so the position of the show notice is
    // compared with that of the load.
    const std::string::size_type shown = at(result, "show");
    ASSERT_NE(std::string::npos, shown) << result.output;
    EXPECT_LT(shown, at(result, "loadFromPath 0 game at tick 0")) << result.output;
}

TEST_F(GameServiceTest, ConfigurationMistakesStopTheStartWithTheirText) {
    // The cases -1 and 4 lie just outside either end of the valid range 0 to 3. The later ones
    // cover a value of the wrong type, a missing key and a missing service, each with its own
    // text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"storage-4", "The type of the 'storage' element inside GameService is not in the valid range [0-3]."},
        {"storage-minus-1", "The type of the 'storage' element inside GameService is not in the valid range [0-3]."},
        // Property lists give integers in 64 bits: this one must not wrap to 0.
        {"storage-2-to-the-32",
         "The type of the 'storage' element inside GameService is not in the valid range [0-3]."},
        {"storage-text", "The given value for the 'storage' attribute is not a com::tessarine::core::Number"},
        {"no-compilation-code",
         "The given 'compilationCode' key name cannot be found inside the ServiceContext values."},
        {"no-script-service", "Cannot find javascript service. Is it configured in the .plist configuration file?"},
    };
    for (const auto& mistake : cases) {
        // Every case installs its configuration into the same package folder, so the one from the
        // case before is removed first.
        boost::filesystem::remove(package + "/QPLXApplicationFrameworkConfiguration.cf");
        install(mistake.first);
        const ProgramRun result = runHost(5);
        EXPECT_NE(0, result.status) << mistake.first << "\n" << result.output;
        EXPECT_NE(std::string::npos, result.output.find(mistake.second)) << mistake.first << "\n" << result.output;
        // Reporting the mistake is not enough: the start must stop before the game is loaded.
        EXPECT_EQ(std::string::npos, result.output.find("loadFromPath")) << mistake.first;
    }
}

TEST_F(GameServiceTest, SendsOneStartUpReportWithItsQueryInOrderBeforeLaunch) {
    testsupport::ReportRecorder recorder;
    ASSERT_TRUE(recorder.isRunning());
    install("basic");
    // The recorder's endpoint is handed to the host through the environment, joined by a space to
    // the switch for debug logging. That switch is needed for the telemetry line searched for at
    // the end.
    const ProgramRun result = runHost(240, recorder.endpointSetting() + " SHELLTEST_DEBUG_LOG=1");
    ASSERT_EQ(0, result.status) << result.output;
    const std::vector<std::string> requests = recorder.requests();
    ASSERT_EQ(1u, requests.size()) << result.output;
    const std::string& request = requests[0];
    // Position 0 ties the match to the start of the request, so the method and the path are
    // checked together with the first query key.
    EXPECT_EQ(0u, request.find("GET /pevrixjslaunchersvr/track/?udid=")) << request;
    // The fixed pieces of the query, in the order they must appear. The values between them, such
    // as the udid, are not compared; code, os and event are, as they are part of the pieces.
    const std::vector<std::string> keys = {"udid=", "&code=abc-123&os=1&version=", "&model=",
                                           "&event=OPEN_COMPILED&bundle="};
    // Holds the position of the piece before. Each search runs from the start of the request, so a
    // piece that comes too early gives a smaller position and fails: udid= is found at 32, and the
    // next piece must not lie before that.
    std::string::size_type last = 0;
    for (const std::string& key : keys) {
        const std::string::size_type found = request.find(key);
        ASSERT_NE(std::string::npos, found) << key << " in " << request;
        EXPECT_LE(last, found) << key << " in " << request;
        last = found;
    }
    // It leaves from dependenciesSolved: before the launch notice and the game's load.
    EXPECT_LT(result.output.find("Sending telemetry report: "), result.output.find("loadFromPath"));
}

TEST_F(GameServiceTest, WithoutAnEndpointTheReportIsOnlyLogged) {
    testsupport::ReportRecorder recorder;
    // Without this check an empty request list could simply mean that nobody was listening.
    ASSERT_TRUE(recorder.isRunning());
    install("basic");
    // The recorder listens, but nothing names it.
    const ProgramRun result = runHost(30, "SHELLTEST_DEBUG_LOG=1");
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_TRUE(Logged(result.output, "QPLX_LOG_DEBUG",
                       "Telemetry report not sent (PEVRIXJS_REPORT_URL is not set): /pevrixjslaunchersvr/track/?udid="));
    // The run is over: a request it made would have come by now.
    EXPECT_TRUE(recorder.requests(0).empty());
}

TEST_F(GameServiceTest, HandsAConfiguredDebugServiceToTheScriptService) {
    install("debug");
    const ProgramRun result = runHost(5);
    ASSERT_EQ(0, result.status) << result.output;
    // The order matters: the service and its type are set first, then the mode, then the debugger
    // starts, and the game loads last so that its scripts run with the debugger already started.
    const std::vector<std::string> expected = {"set debugService=service shell-test", "set debugType=1",
                                               "debug setMode 0", "debug start", "loadFromPath 0 game at tick 0"};
    std::string::size_type last = 0;
    for (const std::string& notice : expected) {
        const std::string::size_type found = at(result, notice);
        // Has to come before the comparison: npos is the largest value and would pass as a
        // position after the last one.
        ASSERT_NE(std::string::npos, found) << notice << "\n" << result.output;
        EXPECT_LE(last, found) << notice;
        last = found;
    }
}

TEST_F(GameServiceTest, AMissingDebugServiceIsLoggedAndTheGameStillLoads) {
    install("debug-missing");
    const ProgramRun result = runHost(5);
    // The missing debug service is reported as an error in the log, yet the run still ends with
    // status 0, since debugging is optional for the launcher.
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_TRUE(Logged(result.output, "QPLX_LOG_ERROR",
                       "Exception IllegalArgumentException: The given 'DebugService' service name has not been "
                       "registered yet."));
    EXPECT_NE(std::string::npos, at(result, "loadFromPath 0 game at tick 0")) << result.output;
}

TEST_F(GameServiceTest, AnswersThePlatformsOrientationQuestionsFromItsMask) {
    install("basic");
    const ProgramRun result = runHost(5, "SHELLTEST_DECIDE_AT=2 SHELLTEST_DEBUG_LOG=1");
    ASSERT_EQ(0, result.status) << result.output;
    // ["portrait", "landscapeLeft"]
    EXPECT_NE(std::string::npos, at(result, "decision 1: 1 5")) << result.output;
    // The mask is 5, portrait 1 plus landscapeLeft 4. Asked about 8, landscapeRight, the answer is
    // false because 8 & 5 is 0. Under the mask 12 further down the same question gives true,
    // because 8 & 12 is 8.
    EXPECT_NE(std::string::npos, at(result, "decision 0 of 8: 1 false")) << result.output;
    EXPECT_NE(std::string::npos, at(result, "decision 4: none")) << result.output;
    // Whether the application may finish is the game's answer, through the script service.
    EXPECT_LT(at(result, "shouldAppFinish"), at(result, "decision 5: 1 true")) << result.output;
    EXPECT_NE(std::string::npos, at(result, "decision 0 of 8 under 12: 1 true")) << result.output;
    // An empty mask is an error and not an answer of 0.
    EXPECT_NE(std::string::npos, result.output.find("shelltest: decision 1 under 0: error IllegalStateException: "
                                                    "Error: GameService has no supported orientations defined"))
        << result.output;
    // The platform, asked again, falls back to every orientation.
    EXPECT_TRUE(Logged(result.output, "QPLX_LOG_DEBUG", "Supported interface orientations: 30;"));
}

// Calls the static function directly, so it needs neither a package nor a run of the host.
TEST(GameServiceOrientationNames, GiveTheirBitsAndUnknownNamesCountAsPortrait) {
    using com::tessarine::core::Array;
    using com::tessarine::core::String;
    // The bits are combined with or, not added: landscapeRight twice stays 8 instead of becoming
    // 16, and portraitUpsideDown with landscapeRight gives 2 | 8 = 10. An unknown name gives
    // portrait's 1, but an empty list gives 0, the mask the service refuses to answer from.
    const std::vector<std::pair<std::vector<std::string>, uint32>> cases = {
        {{"portrait", "landscapeLeft"}, 5u},
        {{"foo"}, 1u},
        {{"landscapeRight", "landscapeRight"}, 8u},
        {{"portraitUpsideDown", "landscapeRight"}, 10u},
        {{}, 0u},
    };
    for (const auto& names : cases) {
        const com::tessarine::core::SPArray array = Array::New();
        for (const std::string& name : names.first) {
            array->add(String::New(name));
        }
        EXPECT_EQ(names.second, GameService::orientationMaskOf(array)) << array->toString();
    }
}

} // namespace
