// A game reads the files of its own storage and nothing else of the machine:
// a package run headless tries every loader a script has (requests, scripts,
// images, sounds) on files beside the package, by every way of writing their
// address, and on its own files, the screen capture in temporary storage
// among them. Loads take the system's time (sounds decode on the thread
// pool): the game ends the run in the test host once done.

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include <string>
#include <vector>

#include "support/BuildPaths.h"
#include "support/ImageFixtures.h"
#include "support/ScriptFixturePackage.h"

namespace {

using testsupport::ProgramRun;

class JavaScriptServiceJSCoreConfinementTest : public testsupport::ScriptFixturePackage {
protected:
    static std::string bytes(const std::vector<uint8>& file) { return std::string(file.begin(), file.end()); }

    // Each loader, the extension of its files, and what its load hears of a file it reads.
    struct Loader {
        std::string name;
        std::string extension;
        std::string read;
    };
};

TEST_F(JavaScriptServiceJSCoreConfinementTest, AGameReadsItsOwnStorageAndNoFileOutsideIt) {
    // Beside the package, where only links and bad addresses lead: every kind of file a game loads, each of
    // which would betray itself ("SECRET") if it were read.
    const std::string outside = folder.path + "/outside";
    const std::string sound = readFile(std::string(PEVRIXJS_AUDIO_FIXTURES) + "/sine-0.5s-44100.ogg");
    const std::string picture = bytes(testsupport::imagefixtures::flatPng(3, 2, {255, 0, 0, 255}));
    boost::filesystem::create_directories(outside);
    writeFile(outside + "/secret.txt", "SECRET words");
    writeFile(outside + "/secret.js", "console.log('SECRET script ran');");
    writeFile(outside + "/secret.png", picture);
    writeFile(outside + "/secret.ogg", sound);
    copyFixture("confinement");
    writeGameFile("game/inside.txt", "inside words");
    writeGameFile("game/inside.js", "var insideRan = true;");
    writeGameFile("game/inside.png", picture);
    writeGameFile("game/inside.ogg", sound);

    const Loader loaders[] = {
        {"xhr", "txt", "loadstart done load loadend 200"},
        {"script", "js", "load"},
        {"img", "png", "load 3x2"},
        {"audio", "ogg", "load"},
    };
    const std::string refusedRequest = "loadstart done error loadend 0";
    const std::string game = package + "/game";
    std::vector<std::pair<std::string, std::string>> cases; // loader and address
    std::vector<std::string> expected;
    // The log lines that name the refused addresses (a sound's names only the path).
    std::vector<std::string> refusals;
    const auto expect = [&](const std::string& loader, const std::string& address, const std::string& outcome) {
        cases.emplace_back(loader, address);
        expected.push_back(loader + " " + address + ": " + outcome);
        if ((outcome == "error" || outcome == refusedRequest) && loader != "audio") {
            refusals.push_back((loader == "xhr" ? "GET RESOURCE XHR '" : "GET RESOURCE '") + address + "': ");
        }
    };
    for (const Loader& loader : loaders) {
        const std::string& ext = loader.extension;
        const std::string words = loader.name == "xhr" ? " \"inside words\"" : "";
        // Inside the package: by relative and absolute path, percent-encoded, and by file: URL.
        for (const std::string& address :
             {"inside." + ext, "/inside." + ext, "in%73ide." + ext, "file://" + game + "/inside." + ext}) {
            expect(loader.name, address, loader.read + words);
        }
        // A link that stays inside the package is followed; one that leads out is not, and is refused alike
        // whether what it leads to is there or not: nothing outside is looked at to tell.
        boost::filesystem::create_symlink("inside." + ext, game + "/near." + ext);
        expect(loader.name, "near." + ext, loader.read + words);
        boost::filesystem::create_symlink(outside + "/secret." + ext, game + "/link." + ext);
        boost::filesystem::create_symlink(outside + "/missing." + ext, game + "/gone." + ext);
        const std::string refused = loader.name == "xhr" ? refusedRequest : "error";
        for (const std::string& address :
             {"../../outside/secret." + ext, "..%2F..%2Foutside%2Fsecret." + ext, "/../../outside/secret." + ext,
              "file://" + outside + "/secret." + ext, "file://localhost" + outside + "/secret." + ext, "link." + ext,
              "gone." + ext}) {
            expect(loader.name, address, refused);
        }
    }
    // A linked folder, the process's own secrets, a file: URL whose ".." climbs out of the package, and a host.
    boost::filesystem::create_directory_symlink(outside, game + "/elsewhere");
    for (const std::string& address :
         {std::string("elsewhere/secret.txt"), std::string("file:///proc/self/environ"),
          "file://" + game + "/../../outside/secret.txt", "file://server" + outside + "/secret.txt"}) {
        expect("xhr", address, refusedRequest);
    }
    // The screen capture lies in temporary storage, which the game reads by the file: URL it was given.
    const std::string capture = "file://" + temporaryStorage() + "/capture.png";
    expect("xhr", capture, "loadstart done load loadend 200");
    expect("img", capture, "load 320x240");

    std::string list = "var cases = [\n";
    for (const auto& c : cases) {
        list += "    {loader: \"" + c.first + "\", address: \"" + c.second + "\"},\n";
    }
    writeGameFile("game/cases.js", list + "];\n");
    configure(withProbe());
    // Whatever is opened in the outside folder, even unread, is told here.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_LE(0, watch);
    ASSERT_LE(0, inotify_add_watch(watch, outside.c_str(), IN_OPEN | IN_ACCESS));
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS);
    char events[4096];
    EXPECT_GT(0, read(watch, events, sizeof events)) << "a file outside the package was opened";
    close(watch);
    ASSERT_EQ(0, result.status) << result.output;
    expectLines(expected, consoleLines(result.output), result.output);
    EXPECT_EQ(std::string::npos, result.output.find("SECRET")) << result.output;
    // Every refusal is logged with the path it refused.
    for (const std::string& line : refusals) {
        EXPECT_TRUE(logged(result.output, "ERROR", line + "IllegalArgumentException: The path '") ||
                    logged(result.output, "ERROR", line + "IllegalArgumentException: The address '"))
            << line;
    }
}

} // namespace
