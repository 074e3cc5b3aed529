// navigator.geolocation in games run headless by pevrixjs, the fixes and
// failures coming from a simulation file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BuildPaths.h"
#include "support/GamePackage.h"

namespace {

using testsupport::GamePackage;
using testsupport::ProgramRun;

class JSGeolocationTest : public GamePackage {
protected:
    std::string simulation(const std::string& fixture) const {
        return "--simulate '" + std::string(PEVRIXJS_SERVICE_FIXTURES) + "/" + fixture + ".simulation'";
    }
};

// Two requests before the first fix, answers from the stored position, a watch past a failure and a throwing
// callback, clearWatch, and the warnings for too few callbacks.
TEST_F(JSGeolocationTest, RequestsAndTheWatchFollowTheFixesAndTheManagerRunsOnlyWhileOneWaits) {
    copyFixture("geolocation-requests");
    configure();
    const ProgramRun result = run(PEVRIXJS_PROGRAM, 70, simulation("geolocation-requests"));
    ASSERT_EQ(0, result.status) << result.output;
    expectGoldenTranscript("geolocation-requests", result.output);
    // Answers from the stored position never stop a stopped manager (its refusal would be logged outside "JS").
    EXPECT_EQ(std::string::npos, result.output.find("non running location manager")) << result.output;
}

// The game reloads while an answer from the stored position is pending, every frame.
TEST_F(JSGeolocationTest, AReloadWithAnAnswerPendingIsClean) {
    copyFixture("geolocation-reset");
    Configuration configuration;
    configuration.services = R"(
          <key>Prompter</key>
          <dict><key>serviceClassName</key><string>shelltest::Prompter</string><key>mandatory</key><true/></dict>)";
    configure(configuration);
    const ProgramRun result =
        run(PEVRIXJS_TEST_HOST, 20, simulation("geolocation-reset"), "SHELLTEST_RELOAD_AT=10");
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("shelltest: reload")) << result.output;
    expectGoldenTranscript("geolocation-reset", result.output);
    EXPECT_EQ(std::string::npos, result.output.find("QPLX_LOG_ERROR")) << result.output;
}

} // namespace
