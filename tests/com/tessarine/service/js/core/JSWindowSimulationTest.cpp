// The window's motion events in a game run headless by pevrixjs, the samples coming from a simulation file.

#include <gtest/gtest.h>

#include <string>

#include "support/BuildPaths.h"
#include "support/GamePackage.h"

namespace {

using testsupport::GamePackage;
using testsupport::ProgramRun;

class JSWindowSimulationTest : public GamePackage {};

TEST_F(JSWindowSimulationTest, MotionEventsCarryTheSimulatedSamples) {
    copyFixture("motion-from-simulation");
    configure();
    const ProgramRun result = run(PEVRIXJS_PROGRAM, 40,
                                  "--simulate '" + std::string(PEVRIXJS_SERVICE_FIXTURES) +
                                      "/motion-from-simulation.simulation'");
    ASSERT_EQ(0, result.status) << result.output;
    expectGoldenTranscript("motion-from-simulation", result.output);
}

} // namespace
