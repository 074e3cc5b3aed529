// The program asked to end (SIGTERM) while its main thread is held by a game: games run headless by the test host.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/BuildPaths.h"
#include "support/RunningProgram.h"
#include "support/ScriptFixturePackage.h"
#include "support/SilentServer.h"

namespace {

using testsupport::RunningProgram;

using testsupport::endsWithin;
const std::chrono::milliseconds startsWithin(60000); // against a hang only
// A forced end comes at the watchdog's grace (its own tests hold it to that on a fake clock), then the kernel takes
// the process down: on a loaded machine that took up to 1.3 s more, past the user's wait. Here the bound only tells
// a forced end from a hang, and the log says when the end was forced.
const std::chrono::milliseconds forcedEndsWithin(30000);

class QPLXUIApplicationEndTest : public testsupport::ScriptFixturePackage {
protected:
    // A game whose page runs script once the page has loaded, then the test host started on it.
    std::string prepare(const std::string& script) {
        writeGameFile("game/index.html", "<html><body><script src='game.js'></script></body></html>");
        writeGameFile("game/game.js", script);
        configure(withProbe());
        return commandLine(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS);
    }
};

TEST_F(QPLXUIApplicationEndTest, AScriptThatNeverReturnsIsEndedByForceSoonAfterTheSignalSayingSo) {
    RunningProgram program(prepare("setTimeout(function () { console.log('spinning'); while (true) {} }, 0);\n"));
    ASSERT_TRUE(program.waitForOutput("spinning", startsWithin)) << program.getOutput();
    program.signal(SIGTERM);
    ASSERT_TRUE(program.waitForEnd(forcedEndsWithin)) << program.getOutput();
    EXPECT_EQ(SIGTERM, program.endingSignal()) << program.getOutput();
    EXPECT_TRUE(logged(program.getOutput(), "ERROR",
                       "The program ends by force on signal 15 (the main thread did not reach the orderly end within "
                       "2 seconds); still running on the main thread: a script (timer)."))
        << program.getOutput();
}

// The game logs without end and nobody reads the output: the main thread waits in a write to the full pipe for good,
// holding the output's lock. The end is forced all the same (how soon is not the point here: that it comes).
TEST_F(QPLXUIApplicationEndTest, AMainThreadStuckWritingToAFullOutputIsEndedByForce) {
    RunningProgram program(prepare("setTimeout(function () {\n"
                                   "    console.log('spinning');\n"
                                   "    while (true) { console.log('a line nobody reads'); }\n"
                                   "}, 0);\n"));
    ASSERT_TRUE(program.waitForOutput("spinning", startsWithin)) << program.getOutput();
    // The pipe fills in far less than this.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    program.signal(SIGTERM);
    ASSERT_TRUE(program.waitForEndUnread(forcedEndsWithin));
    EXPECT_EQ(SIGTERM, program.endingSignal());
}

// The request's wait gives up at once: the orderly end follows, with no force needed.
TEST_F(QPLXUIApplicationEndTest, ASynchronousRequestToASilentServerGivesUpAtTheSignal) {
    const testsupport::SilentServer server;
    RunningProgram program(prepare("setTimeout(function () {\n"
                                   "    var request = new XMLHttpRequest();\n"
                                   "    request.open('GET', '" + server.url("/never") + "', false);\n"
                                   "    request.onerror = function () { console.log('request failed'); };\n"
                                   "    request.send();\n"
                                   "}, 0);\n"));
    ASSERT_TRUE(server.connectionWaiting()) << program.getOutput();
    program.signal(SIGTERM);
    ASSERT_TRUE(program.waitForEnd(endsWithin)) << program.getOutput();
    EXPECT_EQ(0, program.exitStatus()) << program.getOutput();
    EXPECT_NE(std::string::npos, program.getOutput().find("request failed")) << program.getOutput();
    EXPECT_EQ(std::string::npos, program.getOutput().find("ends by force")) << program.getOutput();
}

} // namespace
