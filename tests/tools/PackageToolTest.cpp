// pevrixjs-package run as a user runs it: games packaged from a folder, a page
// or a script run headless and draw; every refusal leaves everything as it was.

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/PListUtils.h"
#include "ios_osx/com/tessarine/core/util/IOSAndOSXCipher.h"
#include "support/GamePackage.h"
#include "support/PngFiles.h"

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

TEST_F(PackageToolTest, LinkedFilesAndFoldersAreCopiedIntoThePackage) {
    fs::create_directories(work + "/art");
    writeFile(work + "/art/picture.png", "a picture");
    fs::create_directories(work + "/linked");
    fs::create_symlink(FIXTURES + "/canvas-game/index.html", work + "/linked/index.html");
    fs::create_symlink(work + "/art", work + "/linked/art");
    const std::map<std::string, std::string> before = snapshot(folder.path);
    // A folder named with a trailing slash is the same folder.
    const ProgramRun made = packageGame(shellQuoted(work + "/linked/") + " " + shellQuoted(package));
    ASSERT_EQ(0, made.status) << made.output;
    const std::vector<std::string> expected{"added " + package,
                                            "added " + package + "/QPLXApplicationFrameworkConfiguration.cf",
                                            "added " + package + "/game",
                                            "added " + package + "/game/art",
                                            "added " + package + "/game/art/picture.png",
                                            "added " + package + "/game/index.html"};
    EXPECT_EQ(expected, changes(before, snapshot(folder.path)));
    EXPECT_EQ("a picture", readFile(package + "/game/art/picture.png"));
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
        {work + "/broken " + package, 1, "cannot copy '.*picture.png': it is not a file"},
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

} // namespace
