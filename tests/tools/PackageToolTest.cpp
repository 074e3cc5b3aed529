// pevrixjs-package run as a user runs it: games packaged from a folder, a page
// or a script run headless and draw; every refusal leaves everything as it was.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <algorithm>
#include <chrono>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/PListUtils.h"
#include "ios_osx/com/tessarine/core/util/IOSAndOSXCipher.h"
#include "support/BuildPaths.h"
#include "support/GamePackage.h"
#include "support/PngFiles.h"
#include "support/RunningProgram.h"

namespace {

namespace fs = boost::filesystem;
using com::tessarine::core::Dictionary;
using com::tessarine::core::SPDictionary;
using testsupport::ProgramRun;
using testsupport::shellQuoted;

const std::string FIXTURES = PEVRIXJS_PACKAGE_FIXTURES;

class PackageToolTest : public testsupport::GamePackage {
protected:
    // The tool makes the package folder itself; games and other folders lie beside it.
    PackageToolTest() : work(folder.path + "/work") {
        fs::remove(package);
        fs::create_directories(work);
    }

    static ProgramRun packageGame(const std::string& arguments) {
        return testsupport::runProgram(std::string(PEVRIXJS_PACKAGE_TOOL) + " " + arguments);
    }

    // Runs the package in packageFolder headless for frames frames.
    ProgramRun runPackage(const std::string& packageFolder, unsigned frames) const {
        return testsupport::runProgram("timeout 120 " + commandLineFor(packageFolder, PEVRIXJS_PROGRAM, frames));
    }

    // A game folder whose page logs the saved item "save" and then saves word in it.
    std::string savingGame(const std::string& game, const std::string& word) const {
        fs::create_directories(game);
        writeFile(game + "/index.html", "<!DOCTYPE html>\n<html><body><script>\n"
                                        "console.log(\"found \" + localStorage.getItem(\"save\"));\n"
                                        "localStorage.setItem(\"save\", \"" +
                                            word + "\");\n</script></body></html>\n");
        return game;
    }

    // What the game's page logged.
    static std::string logged(const ProgramRun& result) {
        std::string lines;
        for (const std::string& line : scriptTranscript(result.output)) {
            lines += line + "\n";
        }
        return lines;
    }

    // A copy of the fixture game folder whose page only its enciphered twin holds, keyed by key.
    std::string encipheredGame(const std::string& key) const {
        const std::string game = work + "/enciphered";
        fs::create_directories(game);
        const ProgramRun result = testsupport::runProgram(
            std::string(PEVRIXJS_CIPHER_TOOL) + " encipher --password " + shellQuoted(key) + " " +
            shellQuoted(FIXTURES + "/canvas-game/index.html") + " " + shellQuoted(game + "/index.html.cdf"));
        EXPECT_EQ(0, result.status) << result.output;
        return game;
    }

    // The package's configuration, deciphered with the default password and read as the system reads it.
    SPDictionary packagedConfiguration() const {
        const std::string bytes = readFile(package + "/QPLXApplicationFrameworkConfiguration.cf");
        const com::tessarine::core::SPData plain =
            ios_osx::com::tessarine::core::util::IOSAndOSXCipher().decipherWithPassword(
                com::tessarine::core::Data::New(bytes), "");
        return com::tessarine::core::framework::PListUtils::parsePList(
            std::string(reinterpret_cast<const char*>(plain->getBytes()), plain->getLength()));
    }

    // Every file, folder and link under root with its content, to see that nothing changed.
    static std::map<std::string, std::string> snapshot(const std::string& root) {
        std::map<std::string, std::string> entries;
        for (fs::recursive_directory_iterator entry(root), end; entry != end; ++entry) {
            const fs::path path = entry->path();
            const fs::file_status status = fs::symlink_status(path);
            entries[path.string()] = fs::is_symlink(status)     ? "link to " + fs::read_symlink(path).string()
                                     : fs::is_directory(status) ? "folder"
                                                                : readFile(path.string());
        }
        return entries;
    }

    // The paths that differ between two snapshots, each with what happened to it.
    static std::vector<std::string> changes(const std::map<std::string, std::string>& before,
                                            const std::map<std::string, std::string>& after) {
        std::vector<std::string> changed;
        for (const auto& entry : before) {
            const auto now = after.find(entry.first);
            if (now == after.end()) {
                changed.push_back("removed " + entry.first);
            } else if (now->second != entry.second) {
                changed.push_back("changed " + entry.first);
            }
        }
        for (const auto& entry : after) {
            if (before.count(entry.first) == 0) {
                changed.push_back("added " + entry.first);
            }
        }
        return changed;
    }

    const std::string work;
};

TEST_F(PackageToolTest, GamesFromAFolderAPageOrAScriptRunAndDraw) {
    // The page's address of a lone script must survive the characters that end a path or start an escape.
    const std::string script = work + "/a lone script 100% ?#&.js";
    fs::copy_file(FIXTURES + "/lone-script.js", script);
    const struct Case {
        std::string game;
        const char* options;
        const char* line;
        uint32 x, y, colour;
    } cases[] = {
        {FIXTURES + "/canvas-game", "", "INFO drew a rectangle", 80, 80, 0xe63946ff},
        {FIXTURES + "/canvas-game/index.html", "", "INFO drew a rectangle", 80, 80, 0xe63946ff},
        {script, "", "INFO a script alone drew a rectangle", 240, 130, 0x2a9d8fff},
        {encipheredGame("game key"), "--password 'game key'", "INFO drew a rectangle", 80, 80, 0xe63946ff},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.game);
        // Each case replaces the package of the one before.
        const ProgramRun made =
            packageGame(std::string(test.options) + " " + shellQuoted(test.game) + " " + shellQuoted(package));
        ASSERT_EQ(0, made.status) << made.output;
        // The lines the system's classes write as they load are a game run's, not the tool's.
        EXPECT_EQ(std::string::npos, made.output.find("QPLX_LOG_DEBUG")) << made.output;
        const std::string screenshot = folder.path + "/last.png";
        const ProgramRun result = run(PEVRIXJS_PROGRAM, 3, "--screenshot " + shellQuoted(screenshot));
        EXPECT_EQ(0, result.status) << result.output;
        EXPECT_TRUE(contains(scriptTranscript(result.output), test.line)) << result.output;
        const testsupport::PngImage picture = testsupport::readPng(screenshot);
        ASSERT_EQ(320u, picture.width);
        EXPECT_EQ(test.colour, picture.pixel(test.x, test.y));
        EXPECT_EQ(0x000000ffu, picture.pixel(300, 230)) << "drawn outside the rectangle";
    }
}

// The run commands the README and the tool give a newcomer, run as they stand (with a few frames, off screen, in this
// test's folders): they show the game's lines, not the debugging lines of the program's loading.
TEST_F(PackageToolTest, TheRunCommandsGivenANewcomerShowTheGamesLinesWithoutDebugLines) {
    const std::string readme = readFile(PEVRIXJS_README);
    const std::string::size_type section = readme.find("## Run your own game");
    ASSERT_NE(std::string::npos, section);
    const std::string::size_type start = readme.find("```sh\n", section);
    const std::string block = readme.substr(start, readme.find("```\n", start + 6) - start);
    std::vector<std::string> commands;
    std::istringstream lines(block);
    for (std::string line; std::getline(lines, line);) {
        line = line.substr(0, line.find('#'));
        if (line.compare(0, 19, "build/bin/pevrixjs ") == 0) {
            commands.push_back(line.substr(19));
        }
    }
    ASSERT_EQ(2u, commands.size()) << block;
    // Made as the README makes it, in a folder of the test's own.
    const ProgramRun made = testsupport::runProgram("cd " + shellQuoted(work) + " && " + PEVRIXJS_PACKAGE_TOOL + " " +
                                                    shellQuoted(FIXTURES + "/canvas-game") + " mygame.pkg");
    ASSERT_EQ(0, made.status) << made.output;
    const std::string suggestion = "run it with pevrixjs ";
    const std::string::size_type suggested = made.output.find(suggestion);
    ASSERT_NE(std::string::npos, suggested) << made.output;
    commands.push_back(made.output.substr(suggested + suggestion.size(),
                                          made.output.find('\n', suggested) - suggested - suggestion.size()));
    fs::rename(work + "/mygame.pkg", package);
    for (std::string command : commands) {
        SCOPED_TRACE(command);
        command = std::regex_replace(command, std::regex("'?mygame\\.pkg'?"), shellQuoted(package));
        command = std::regex_replace(command, std::regex("last\\.png"), shellQuoted(folder.path + "/last.png"));
        command = std::regex_replace(command, std::regex("--frames [0-9]+"), "");
        const ProgramRun result = testsupport::runProgram(
            "timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY -u PEVRIXJS_LOG_LEVEL XDG_DATA_HOME=" +
            shellQuoted(folder.path + "/data") + " TMPDIR=" + shellQuoted(temporary) + " " + PEVRIXJS_PROGRAM +
            " --frames 3 " + command);
        ASSERT_EQ(0, result.status) << result.output;
        EXPECT_EQ(std::string::npos, result.output.find("QPLX_LOG_DEBUG")) << result.output;
        EXPECT_NE("", logged(result)) << result.output;
    }
}

TEST_F(PackageToolTest, OptionsReachTheKeysTheLauncherAndTheScriptServiceRead) {
    // White space that a property list's reader condenses must reach the script service as given.
    const ProgramRun made = packageGame("--name 'My <Game>' --orientation portrait,portraitUpsideDown "
                                        "--password ' two  spaces ' " +
                                        shellQuoted(FIXTURES + "/lone-script.js") + " " + shellQuoted(package));
    ASSERT_EQ(0, made.status) << made.output;
    const SPDictionary services = packagedConfiguration()
                                      ->getCheckedValue<Dictionary>("ApplicationContext", true)
                                      ->getCheckedValue<Dictionary>("Modules", true)
                                      ->getCheckedValue<Dictionary>("Game", true)
                                      ->getCheckedValue<Dictionary>("Services", true);
    const auto dataOf = [&services](const std::string& service) {
        return services->getCheckedValue<Dictionary>(service, true)
            ->getCheckedValue<Dictionary>("ServiceContext", true)
            ->getCheckedValue<Dictionary>("data", true);
    };
    using com::tessarine::core::String;
    const SPDictionary launcher = dataOf("Launcher");
    EXPECT_EQ("My <Game>", launcher->getCheckedValue<String>("compilationCode", true)->getText());
    const com::tessarine::core::SPArray orientations =
        launcher->getCheckedValue<com::tessarine::core::Array>("supportedOrientations", true);
    ASSERT_EQ(2u, orientations->size());
    EXPECT_EQ("portrait", orientations->get(0)->toString());
    EXPECT_EQ("portraitUpsideDown", orientations->get(1)->toString());
    EXPECT_EQ(" two  spaces ", dataOf("JavaScriptService")->getCheckedValue<String>("decipher", true)->getText());
}

TEST_F(PackageToolTest, ReplacingAPackageLeavesNothingOfTheOldGame) {
    ASSERT_EQ(0, packageGame(shellQuoted(FIXTURES + "/canvas-game") + " " + shellQuoted(package)).status);
    writeFile(package + "/game/old.png", "an older game's picture");
    const std::map<std::string, std::string> before = snapshot(folder.path);
    ASSERT_EQ(0, packageGame(shellQuoted(FIXTURES + "/lone-script.js") + " " + shellQuoted(package)).status);
    // The old game's files are gone with it, and nothing is left beside the package.
    const std::vector<std::string> expected{
        "changed " + package + "/QPLXApplicationFrameworkConfiguration.cf", "changed " + package + "/game/index.html",
        "removed " + package + "/game/old.png", "added " + package + "/game/lone-script.js"};
    EXPECT_EQ(expected, changes(before, snapshot(folder.path)));
}

// Someone else's game folder may link to the user's own files: the package takes nothing from outside the game
// folder (each such link is left out, named in a warning), while the links inside it stay links the game reads
// through.
TEST_F(PackageToolTest, LinksOutOfTheGameAreLeftOutAndLinksInsideItKeepWorking) {
    const std::string game = work + "/hostile";
    fs::create_directories(game + "/sub");
    fs::create_directories(work + "/ssh");
    writeFile(work + "/ssh/id_rsa", "SECRET key");
    writeFile(game + "/own.txt", "own words");
    writeFile(game + "/sub/inner.txt", "inner words");
    // Out: a file by an absolute link, a folder, a chain through a link inside, the game folder's "..", and the
    // folder above it from a folder inside.
    const std::vector<std::string> outside{"notes.txt", "keys", "chain.txt", "parent", "sub/above"};
    fs::create_symlink(work + "/ssh/id_rsa", game + "/notes.txt");
    fs::create_directory_symlink("../ssh", game + "/keys");
    fs::create_symlink("notes.txt", game + "/chain.txt");
    fs::create_directory_symlink("..", game + "/parent");
    fs::create_directory_symlink("../..", game + "/sub/above");
    // In: a file, a folder, a chain, the game folder from a folder inside, and a file by an absolute link.
    fs::create_symlink("sub/inner.txt", game + "/inner.txt");
    fs::create_directory_symlink("sub", game + "/linked");
    fs::create_symlink("inner.txt", game + "/inner-chain.txt");
    fs::create_directory_symlink("..", game + "/sub/up");
    fs::create_symlink(game + "/own.txt", game + "/absolute.txt");
    writeFile(game + "/index.html", R"(<!DOCTYPE html>
<html><body><script>
["own.txt", "inner.txt", "inner-chain.txt", "linked/inner.txt", "sub/up/own.txt", "absolute.txt",
 "notes.txt", "keys/id_rsa", "chain.txt", "parent/ssh/id_rsa", "sub/above/ssh/id_rsa"].forEach(function (address) {
    var request = new XMLHttpRequest();
    request.onloadend = function () {
        console.log(address + ": " + (request.status === 200 ? request.responseText : "not read"));
    };
    request.open("GET", address);
    request.send();
});
</script></body></html>
)");

    const ProgramRun made = packageGame(shellQuoted(game) + " " + shellQuoted(package));
    ASSERT_EQ(0, made.status) << made.output;
    for (const std::string& link : outside) {
        EXPECT_NE(std::string::npos, made.output.find("pevrixjs-package: WARNING: left out '" + game + "/" + link +
                                                      "': it links to '"))
            << link << "\n"
            << made.output;
    }
    // Nothing of the secret is in the package, and every link in it ends inside it.
    const std::string packageFolder = fs::canonical(package).string();
    for (fs::recursive_directory_iterator entry(package), end; entry != end; ++entry) {
        if (fs::is_symlink(fs::symlink_status(entry->path()))) {
            EXPECT_EQ(0u, fs::canonical(entry->path()).string().find(packageFolder + "/game")) << entry->path();
        } else if (fs::is_regular_file(entry->path())) {
            EXPECT_EQ(std::string::npos, readFile(entry->path().string()).find("SECRET")) << entry->path();
        }
    }

    const ProgramRun result = run(PEVRIXJS_PROGRAM, 10);
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("SECRET")) << result.output;
    // The game reads in no order; its refused requests are logged as errors besides.
    std::vector<std::string> lines;
    for (const std::string& line : scriptTranscript(result.output)) {
        if (line.compare(0, 5, "INFO ") == 0) {
            lines.push_back(line);
        }
    }
    std::sort(lines.begin(), lines.end());
    const std::vector<std::string> expected{
        "INFO absolute.txt: own words",   "INFO chain.txt: not read",           "INFO inner-chain.txt: inner words",
        "INFO inner.txt: inner words",    "INFO keys/id_rsa: not read",         "INFO linked/inner.txt: inner words",
        "INFO notes.txt: not read",       "INFO own.txt: own words",            "INFO parent/ssh/id_rsa: not read",
        "INFO sub/above/ssh/id_rsa: not read", "INFO sub/up/own.txt: own words"};
    EXPECT_EQ(expected, lines) << result.output;
}

TEST_F(PackageToolTest, RefusalsSayWhyAndChangeNothing) {
    ASSERT_EQ(0, packageGame(shellQuoted(FIXTURES + "/canvas-game") + " " + shellQuoted(package)).status);
    fs::create_directories(work + "/no-start");
    writeFile(work + "/no-start/picture.png", "not a page");
    fs::create_directories(work + "/yours");
    writeFile(work + "/yours/notes.txt", "a user's notes");
    writeFile(work + "/notes.txt", "a user's notes");
    fs::create_directories(work + "/broken");
    writeFile(work + "/broken/index.html", "<html></html>");
    fs::create_symlink(work + "/nowhere.png", work + "/broken/picture.png");
    fs::create_directories(work + "/looped");
    writeFile(work + "/looped/index.html", "<html></html>");
    fs::create_symlink("loop", work + "/looped/loop");
    fs::copy_file(FIXTURES + "/canvas-game/index.html", work + "/index.html");
    encipheredGame("game key");

    const struct Case {
        std::string arguments;
        int status;
        const char* error;
    } cases[] = {
        {work + "/no-start " + package, 1, "no start page \\(index.html\\) or script \\(.js\\) in the game folder"},
        {work + "/enciphered " + work + "/new", 1, "its enciphered ones \\(.cdf\\) need the key: --password"},
        {work + "/notes.txt " + work + "/new", 1,
         "is neither a game folder nor a page \\(.html\\) nor a script \\(.js\\)"},
        {work + "/missing " + work + "/new", 1, "cannot find the game '.*missing'"},
        {work + "/index.html " + work + "/yours", 1, "'.*yours' exists and is not an application package"},
        {work + "/index.html " + work + "/notes.txt", 1, "'.*notes.txt' exists and is not an application package"},
        {work + "/index.html " + work + "/notes.txt/new", 1,
         "cannot write the package '.*notes.txt/new': Not a directory"},
        {work + "/index.html " + work + "/" + std::string(256, 'n'), 1,
         "cannot write the package '.*/n{256}': File name too long"},
        {work + "/index.html " + work + "/" + std::string(256, 'n') + "/new", 1,
         "cannot write the package '.*/n{256}/new': File name too long"},
        {work + "/broken " + package, 1, "cannot copy '.*picture.png': it is not a file"},
        {work + "/looped " + package, 1, "cannot copy '.*looped/loop': it is not a file .a broken link, or a loop"},
        {package + "/game " + package, 1, "the game '.*' lies inside the package"},
        {work + " " + work + "/new", 1, "the package '.*new' cannot lie inside the game"},
        {"--orientation sideways " + work + "/index.html " + work + "/new", 2, "unknown orientation 'sideways'"},
        {work + "/index.html", 2, "expected GAME and OUT, got 1"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments);
        const std::map<std::string, std::string> before = snapshot(folder.path);
        const ProgramRun result = packageGame(test.arguments);
        EXPECT_EQ(test.status, result.status) << result.output;
        EXPECT_TRUE(
            std::regex_search(result.output, std::regex("pevrixjs-package: .*(" + std::string(test.error) + ")")))
            << result.output;
        EXPECT_EQ(std::vector<std::string>(), changes(before, snapshot(folder.path)));
    }
}

// Two games of one name keep their own saves apart, and a package packaged again over itself, moved or renamed,
// keeps its own: the package's identity finds its data folder.
TEST_F(PackageToolTest, EachPackageKeepsItsOwnSavesThroughPackagingAgainAndMoving) {
    const std::string first = work + "/one/mygame";
    const std::string second = work + "/two/mygame";
    fs::create_directories(work + "/one");
    fs::create_directories(work + "/two");
    ASSERT_EQ(0, packageGame(shellQuoted(savingGame(work + "/first/mygame", "first")) + " " + shellQuoted(first))
                     .status);
    ASSERT_EQ(0, packageGame(shellQuoted(savingGame(work + "/second/mygame", "second")) + " " + shellQuoted(second))
                     .status);
    const std::string identity = readFile(first + "/pevrixjs-package-id");
    EXPECT_TRUE(std::regex_match(identity, std::regex("[0-9a-f]{32}\n"))) << identity;
    EXPECT_NE(identity, readFile(second + "/pevrixjs-package-id"));

    const struct Step {
        std::string package;
        const char* found;
    } steps[] = {{first, "INFO found null"}, {second, "INFO found null"}, {first, "INFO found first"},
                 {second, "INFO found second"}};
    for (const Step& step : steps) {
        const ProgramRun result = runPackage(step.package, 3);
        ASSERT_EQ(0, result.status) << result.output;
        EXPECT_EQ(std::string(step.found) + "\n", logged(result)) << step.package;
    }

    // Packaged again over itself, then moved: the same package.
    ASSERT_EQ(0, packageGame(shellQuoted(work + "/first/mygame") + " " + shellQuoted(first)).status);
    EXPECT_EQ(identity, readFile(first + "/pevrixjs-package-id"));
    const std::string moved = work + "/moved/mygame";
    fs::create_directories(work + "/moved");
    fs::rename(first, moved);
    const ProgramRun result = runPackage(moved, 3);
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_EQ("INFO found first\n", logged(result));

    // Renamed: the folder of its earlier name is taken over, with the saves.
    const std::string renamed = work + "/moved/mygame-renamed";
    fs::rename(moved, renamed);
    const ProgramRun afterRenaming = runPackage(renamed, 3);
    ASSERT_EQ(0, afterRenaming.status) << afterRenaming.output;
    EXPECT_EQ("INFO found first\n", logged(afterRenaming));
    EXPECT_NE(std::string::npos, afterRenaming.output.find("Took over the data folder ")) << afterRenaming.output;
}

// A package without an identity names its data folder after a digest of its place: a package whose identity file
// holds those digits is another game, which starts without the first game's saves and takes nothing of them, even
// under the first game's own name once the first game has marked its folder.
TEST_F(PackageToolTest, APackageOfAnotherGamesPlaceDigitsTakesNothingOfItsSaves) {
    ASSERT_EQ(0, packageGame(shellQuoted(savingGame(work + "/first", "first")) + " " + shellQuoted(package)).status);
    fs::remove(package + "/pevrixjs-package-id");
    ASSERT_EQ(0, run(PEVRIXJS_PROGRAM, 3).status);
    const std::string first = dataStorage();
    ASSERT_TRUE(fs::exists(first + "/ls.cdf"));
    // As made before folders were marked.
    fs::remove(first + "/.pevrixjs-package-id");
    const std::string hostileIdentity = first.substr(first.size() - 16) + "0123456789abcdef";

    const std::string other = work + "/other/second";
    fs::create_directories(work + "/other");
    ASSERT_EQ(0, packageGame(shellQuoted(savingGame(work + "/second", "second")) + " " + shellQuoted(other)).status);
    writeFile(other + "/pevrixjs-package-id", hostileIdentity + "\n");
    const ProgramRun second = runPackage(other, 3);
    ASSERT_EQ(0, second.status) << second.output;
    EXPECT_EQ("INFO found null\n", logged(second));
    EXPECT_EQ(std::string::npos, second.output.find("Took over")) << second.output;
    EXPECT_NE(std::string::npos, second.output.find("The data folder " + first + " bears this package's digits"))
        << second.output;

    const ProgramRun again = run(PEVRIXJS_PROGRAM, 3);
    ASSERT_EQ(0, again.status) << again.output;
    EXPECT_EQ("INFO found first\n", logged(again));

    // The first game has marked its folder: a package of its name and those digits keeps out of it.
    const std::string sameName = work + "/hostile/package";
    fs::create_directories(work + "/hostile");
    ASSERT_EQ(0, packageGame(shellQuoted(savingGame(work + "/third", "third")) + " " + shellQuoted(sameName)).status);
    const std::string thirdIdentity = first.substr(first.size() - 16) + "fedcba9876543210";
    writeFile(sameName + "/pevrixjs-package-id", thirdIdentity + "\n");
    const ProgramRun third = runPackage(sameName, 3);
    ASSERT_EQ(0, third.status) << third.output;
    EXPECT_EQ("INFO found null\n", logged(third));
    EXPECT_NE(std::string::npos, third.output.find("The data folder " + first +
                                                   " bears this package's name and digits, but a package without an "
                                                   "identity that lies elsewhere made it"))
        << third.output;
    EXPECT_TRUE(fs::exists(folder.path + "/data/pevrixjs/package-" + thirdIdentity + "/ls.cdf"));

    const ProgramRun last = run(PEVRIXJS_PROGRAM, 3);
    ASSERT_EQ(0, last.status) << last.output;
    EXPECT_EQ("INFO found first\n", logged(last));
}

// A package's name as long as a folder name may be: its data and temporary folders cut it to fit, and the game
// keeps its saves across runs.
TEST_F(PackageToolTest, APackageOfALongNameHasItsFoldersAndKeepsItsSaves) {
    const std::string out = work + "/" + std::string(250, 'n');
    // The tool writes the package beside OUT first, in a folder whose name must fit as well.
    const ProgramRun packaged = packageGame(shellQuoted(savingGame(work + "/game", "long")) + " " + shellQuoted(out));
    ASSERT_EQ(0, packaged.status) << packaged.output;
    const char* const found[] = {"INFO found null\n", "INFO found long\n"};
    for (const char* expected : found) {
        const ProgramRun result = runPackage(out, 3);
        ASSERT_EQ(0, result.status) << result.output;
        EXPECT_EQ(expected, logged(result));
        EXPECT_EQ(std::string::npos, result.output.find("QPLX_LOG_ERROR")) << result.output;
    }
}

// The saves of a data folder named after the package's name alone, as data folders were named before packages had
// identities, are still the game's.
TEST_F(PackageToolTest, SavesOfADataFolderOfTheOldNamingAreStillRead) {
    ASSERT_EQ(0, packageGame(shellQuoted(savingGame(work + "/game", "kept")) + " " + shellQuoted(package)).status);
    ASSERT_EQ(0, run(PEVRIXJS_PROGRAM, 3).status);
    const std::string old = folder.path + "/data/pevrixjs/package";
    fs::rename(dataStorage(), old);
    // Folders were not marked then.
    fs::remove(old + "/.pevrixjs-package-id");

    const ProgramRun result = run(PEVRIXJS_PROGRAM, 3);
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_EQ("INFO found kept\n", logged(result)) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("Took over the data folder " + old)) << result.output;
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(dataStorage() + "/ls.cdf"));
}

// Two copies of one game at once would each write the store as they found it, and one would lose the other's saves:
// the second is refused while the first runs.
TEST_F(PackageToolTest, ASecondCopyOfARunningGameIsRefusedAndTheFirstKeepsItsSaves) {
    const std::string game = work + "/game";
    fs::create_directories(game);
    // Each copy saves an item of its own, after listing those it found.
    writeFile(game + "/index.html", R"(<!DOCTYPE html>
<html><body><script>
var found = [];
for (var i = 0; i < localStorage.length; ++i) {
    found.push(localStorage.key(i));
}
console.log("found " + found.sort().join(","));
localStorage.setItem(found.indexOf("first") < 0 ? "first" : "second", "saved");
setTimeout(function () { console.log("saved"); }, 100);
</script></body></html>
)");
    ASSERT_EQ(0, packageGame(shellQuoted(game) + " " + shellQuoted(package)).status);

    // Runs until told to end.
    testsupport::RunningProgram first(commandLine(PEVRIXJS_PROGRAM, 100000000));
    ASSERT_TRUE(first.waitForOutput("saved\n", std::chrono::seconds(60))) << first.getOutput();
    const ProgramRun second = run(PEVRIXJS_PROGRAM, 3);
    EXPECT_EQ(1, second.status) << second.output;
    EXPECT_TRUE(std::regex_search(second.output, std::regex("QPLX_LOG_ERROR: .*Another copy of this game is running "
                                                            "with the data folder ")))
        << second.output;
    EXPECT_EQ("", logged(second)) << "the second copy ran the game";
    first.signal(SIGTERM);
    ASSERT_TRUE(first.waitForEnd(std::chrono::seconds(30)));
    EXPECT_EQ(0, first.exitStatus()) << first.getOutput();

    const ProgramRun after = run(PEVRIXJS_PROGRAM, 10);
    ASSERT_EQ(0, after.status) << after.output;
    EXPECT_EQ("INFO found first\nINFO saved\n", logged(after));
}

// The package may lie on another file system than the game: the files are copied, not linked.
TEST_F(PackageToolTest, APackageOnAnotherFileSystemThanItsGameIsMade) {
    const std::string memory = "/dev/shm";
    struct stat gameStatus;
    struct stat memoryStatus;
    if (stat(FIXTURES.c_str(), &gameStatus) != 0 || stat(memory.c_str(), &memoryStatus) != 0 ||
        gameStatus.st_dev == memoryStatus.st_dev || access(memory.c_str(), W_OK) != 0) {
        GTEST_SKIP() << "no writable " << memory << " on a file system other than " << FIXTURES << "'s";
    }
    const std::string other = memory + "/" + fs::unique_path("pevrixjs-test-%%%%-%%%%-%%%%").string();
    fs::create_directories(other);
    const ProgramRun made = packageGame(shellQuoted(FIXTURES + "/canvas-game") + " " + shellQuoted(other + "/pkg"));
    const ProgramRun result = runPackage(other + "/pkg", 3);
    fs::remove_all(other);
    ASSERT_EQ(0, made.status) << made.output;
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_TRUE(contains(scriptTranscript(result.output), "INFO drew a rectangle")) << result.output;
}

// A packaging killed while it wrote left its new folder beside the package: the next one removes it, and leaves
// the folder of a packaging still running.
TEST_F(PackageToolTest, APackagingCutShortLeavesNothingBehindForLong) {
    const pid_t gone = fork();
    if (gone == 0) {
        _exit(0);
    }
    ASSERT_GT(gone, 0);
    ASSERT_EQ(gone, waitpid(gone, nullptr, 0));
    const std::string beside = folder.path + "/.package.new-";
    const std::vector<std::string> abandoned{beside + std::to_string(gone), beside + std::to_string(gone) + "-2",
                                             beside + std::to_string(gone) + "-old"};
    const std::vector<std::string> kept{beside + std::to_string(getpid()), beside + "x" + std::to_string(gone),
                                        folder.path + "/.other.new-" + std::to_string(gone)};
    for (const std::vector<std::string>* folders : {&abandoned, &kept}) {
        for (const std::string& each : *folders) {
            fs::create_directories(each + "/game");
            writeFile(each + "/game/index.html", "a packaging's page");
        }
    }
    ASSERT_EQ(0, packageGame(shellQuoted(FIXTURES + "/canvas-game") + " " + shellQuoted(package)).status);
    for (const std::string& each : abandoned) {
        EXPECT_FALSE(fs::exists(each)) << each;
    }
    for (const std::string& each : kept) {
        EXPECT_TRUE(fs::exists(each + "/game/index.html")) << each;
    }
}

} // namespace
