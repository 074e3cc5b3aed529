// Games run headless by pevrixjs that drive physics worlds through the script
// extension "QPLX_SRV_BOX2D"; what they log (module "JS") and what the
// extension logs are compared with golden transcripts.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/BuildPaths.h"
#include "support/GamePackage.h"

namespace {

using testsupport::GamePackage;
using testsupport::ProgramRun;

class Box2DScriptGamesTest : public GamePackage {
protected:
    // The package of fixture's game.js with its page and the shared helpers, the extension configured for the script service.
    void prepare(const std::string& fixture, bool withPrompter = false) {
        copyFixture(fixture);
        // The helpers come first because scripts on a page run in order and game.js may call them
        // as soon as it loads.
        writeGameFile("game/index.html", "<html><body><script src='box2d-helpers.js'></script>"
                                         "<script src='game.js'></script></body></html>");
        writeGameFile("game/box2d-helpers.js",
                      readFile(std::string(PEVRIXJS_SERVICE_FIXTURES) + "/box2d-helpers.js"));
        Configuration configuration;
        configuration.services = R"(
          <key>Box2D</key>
          <dict><key>serviceClassName</key><string>com::tessarine::service::box2d::Box2DServiceJSExtension</string>
            <key>mandatory</key><true/></dict>)";
        // Asked for only by the reload test, which runs the test host instead of the program
        // itself.
        if (withPrompter) {
            configuration.services += R"(
          <key>Prompter</key>
          <dict><key>serviceClassName</key><string>shelltest::Prompter</string><key>mandatory</key><true/></dict>)";
        }
        configuration.scriptDependencies = "<key>Box2D</key><dict><key>attributeName</key><string>extension</string></dict>";
        configure(configuration);
    }

    // The script's lines (modules "JS" and "js") and the extension's own, each as its level and message.
    static std::vector<std::string> transcript(const std::string& output) {
        static const std::regex line("QPLX_LOG_([A-Z]+): \\[([A-Za-z]+)\\] Invoked in (.*?) line [0-9]+: (.*)");
        std::vector<std::string> lines;
        std::istringstream text(output);
        for (std::string each; std::getline(text, each);) {
            std::smatch match;
            // The whole line has to match. The extension's own lines are known by the place they
            // were logged from, whatever their module.
            if (std::regex_match(each, match, line) &&
                (match[2].str() == "JS" || match[2].str() == "js" || match[3].str().find("service::box2d::") != std::string::npos)) {
                lines.push_back(match[1].str() + " " + match[4].str());
            }
        }
        return lines;
    }

    static void expectGolden(const std::string& name, const std::string& output) {
        std::ifstream golden(std::string(PEVRIXJS_SERVICE_FIXTURES) + "/" + name + ".transcript");
        // Without this, a missing file would read as an empty transcript, and a game that logged
        // nothing would pass. The assertion leaves only this function, so the caller goes on with
        // its next game.
        ASSERT_TRUE(golden.good()) << "no golden transcript " << name;
        std::vector<std::string> expected;
        for (std::string line; std::getline(golden, line);) {
            expected.push_back(line);
        }
        const std::vector<std::string> made = transcript(output);
        std::string shown;
        for (const std::string& line : made) {
            shown += line + "\n";
        }
        // Order and number of lines count as well as their text. The message lists the lines made,
        // one to a row as in a golden file.
        EXPECT_EQ(expected, made) << name << " made:\n" << shown;
    }
};

TEST_F(Box2DScriptGamesTest, GamesDriveWorldsThroughTheExtension) {
    const char* const games[] = {"box2d-commands", "box2d-simulation", "box2d-bodies", "box2d-contact-filter",
                                 "box2d-bad-input"};
    for (const char* game : games) {
        SCOPED_TRACE(game);
        // Each game starts from an empty package, so no file of the game before it can be loaded
        // by mistake.
        boost::filesystem::remove_all(package);
        prepare(game);
        const ProgramRun result = run(PEVRIXJS_PROGRAM, 2);
        // Ends the whole test, so games later in the list are not run after one that fails here;
        // the trace names the game.
        ASSERT_EQ(0, result.status) << result.output;
        expectGolden(game, result.output);
    }
}

// A reloaded game has a new script context: its first world is 0 again.
TEST_F(Box2DScriptGamesTest, AReloadedGameStartsItsWorldsAgain) {
    prepare("box2d-commands", true);
    // Replaces the page that prepare wrote. game.js is no longer loaded, so only these two calls
    // create worlds and log.
    writeGameFile("game/index.html", "<html><body><script src='box2d-helpers.js'></script><script>"
                                     "log('first world', call('createWorld', 0, -10, true));"
                                     "log('second world', call('createWorld', 0, -10, true));"
                                     "</script></body></html>");
    // The reload at 3 comes halfway through the run of 6, which leaves time for the page to run
    // once before it and once after.
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, 6, "", "SHELLTEST_RELOAD_AT=3");
    ASSERT_EQ(0, result.status) << result.output;
    // Worlds numbered on across the reload would give 2 and 3 in the second half.
    const std::vector<std::string> twice = {"INFO first world: 0", "INFO second world: 1", "INFO first world: 0",
                                            "INFO second world: 1"};
    EXPECT_EQ(twice, transcript(result.output)) << result.output;
}

} // namespace
