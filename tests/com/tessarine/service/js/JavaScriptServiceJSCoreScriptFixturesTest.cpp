// Script fixtures of the script tests run as games by pevrixjs: a page loads
// the fixture's scripts after its markup, and once they have run writes their
// transcript to the console, which must be the fixture's golden transcript.

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <string>
#include <vector>

#include "support/BuildPaths.h"
#include "support/ScriptFixturePackage.h"

namespace {

using testsupport::ProgramRun;

class JavaScriptServiceJSCoreScriptFixturesTest : public testsupport::ScriptFixturePackage {};

TEST_F(JavaScriptServiceJSCoreScriptFixturesTest, FixturesRunAsGamesWriteTheirGoldenTranscripts) {
    const struct {
        const char* golden;
        std::vector<std::string> scripts;
        std::string markup;
        std::vector<std::string> sounds;
    } cases[] = {
        {"path-shape", {"path-shape.js"}, "", {}},
        {"audio-properties",
         {"audio-helpers.js", "audio-properties.js"},
         "<audio id=\"music\" src=\"sine-0.5s-44100.ogg?cache=1\"></audio>",
         {"sine-0.5s-44100.ogg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        boost::filesystem::remove_all(package);
        copyScriptFixtures(c.scripts);
        std::string page = "<!DOCTYPE html>\n<html>\n<head><title>" + std::string(c.golden) +
                           "</title></head>\n<body>\n" + c.markup + "\n";
        for (const std::string& script : c.scripts) {
            page += "<script src=\"" + script + "\"></script>\n";
        }
        page += "<script>setTimeout(function () { transcript.forEach(function (line) { console.log(line); }); }, "
                "100);</script>\n</body>\n</html>\n";
        writeGameFile("game/index.html", page);
        for (const std::string& sound : c.sounds) {
            boost::filesystem::copy_file(std::string(PEVRIXJS_AUDIO_FIXTURES) + "/" + sound,
                                         package + "/game/" + sound);
        }
        configure();
        const ProgramRun result = run(PEVRIXJS_PROGRAM, 30);
        ASSERT_EQ(0, result.status) << result.output;
        expectLines(scriptGolden(c.golden), consoleLines(result.output), result.output);
    }
}

} // namespace
