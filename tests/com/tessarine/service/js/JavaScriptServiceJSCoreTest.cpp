// The engine script service in the program: game packages run headless by
// pevrixjs (the script transcript and the last frame against goldens) and,
// where a double or a native trigger is needed, by the test host.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/BuildPaths.h"
#include "support/GamePackage.h"
#include "support/GoldenImages.h"
#include "support/LoopbackServer.h"
#include "support/PngFiles.h"
#include "support/TestFonts.h"

namespace {

using testsupport::GamePackage;
using testsupport::ProgramRun;

// The text is compared as a whole transcript line, level word included. Two start-file cases
// expect it as the only line of the run, and the unreadable-script test expects it to be absent,
// so a change of wording in the service has to be copied here letter for letter.
const char* const NOTHING_IN_FOLDER =
    "ERROR Could not find anything to be executed. If you are using a ZIP file, please, verify that the main HTML or "
    "JS file is in the root of the ZIP file (not inside any folder). If you are using a folder path directly, "
    "please, check that the main HTML or JS file is stored inside of it.";

// A page whose only script logs text.
std::string pageLogging(const std::string& text) {
    // The text goes into a single-quoted JavaScript literal without escaping, so it must hold no
    // single quote, backslash or line break. A page that runs then leaves the transcript line
    // "INFO " followed by the text.
    return "<html><body><script>console.log('" + text + "');</script></body></html>";
}

// Writes two lowercase hex digits for each byte, so "co" becomes "636f". A whole page can then
// stand in a URL's query without its quotes, ampersands or angle brackets being read as part of
// the URL.
std::string hexOf(const std::string& text) {
    std::string hex;
    // Room for two digits and the NUL that snprintf adds.
    char digits[3];
    // The bytes are taken as unsigned: where char is signed, a byte such as 0xe9 would widen to
    // ffffffe9 and be cut to "ff" by the three-character buffer.
    for (const unsigned char c : text) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        hex += digits;
    }
    return hex;
}

// Adds nothing to GamePackage, but gives these tests a suite name of their own, apart from the
// host tests further down.
class JavaScriptServiceJSCoreTest : public GamePackage {};

// The usual configuration with the test host's prompter, which makes native triggers on the environment's word.
GamePackage::Configuration withPrompter() {
    GamePackage::Configuration configuration;
    // The fragment is a key followed by its dict, so a test can append more services to the same
    // string with +=, as the frame-rate test does.
    configuration.services = R"(
          <key>Prompter</key>
          <dict><key>serviceClassName</key><string>shelltest::Prompter</string><key>mandatory</key><true/></dict>)";
    return configuration;
}

TEST_F(JavaScriptServiceJSCoreTest, APackageOfTheUsualShapeRunsItsPageAndDrawsIt) {
    copyFixture("page-with-divs");
    configure();
    // The picture goes beside the package and its path is quoted on the command line, so a space
    // in the folder's name does not split the option.
    const std::string screenshot = folder.path + "/last.png";
    const ProgramRun result = run(PEVRIXJS_PROGRAM, 10, "--screenshot '" + screenshot + "'");
    // Asserted before anything is compared: after a failed run the transcript and the picture
    // would only add misleading failures. The output is printed because it holds the reason.
    ASSERT_EQ(0, result.status) << result.output;
    expectGoldenTranscript("page-with-divs", result.output);
    const testsupport::PngImage image = testsupport::readPng(screenshot);
    // A wrong width stops the test here, with the run's output, before the pixels are compared.
    ASSERT_EQ(320u, image.width) << result.output;
    EXPECT_TRUE(testsupport::GoldenImages::matches("service-page-with-divs.png", image.width, image.height, image.rgba));
}

TEST_F(JavaScriptServiceJSCoreTest, AGameInASubfolderReadsItsOwnRelativeFiles) {
    copyFixture("games-in-subfolder");
    Configuration configuration;
    // Replaces the folder the other tests rely on without naming it, which is "game". The start
    // file and the files it reads by relative path then lie below games/x.
    configuration.folder = "games/x";
    configure(configuration);
    const ProgramRun result = run(PEVRIXJS_PROGRAM, 5);
    ASSERT_EQ(0, result.status) << result.output;
    expectGoldenTranscript("games-in-subfolder", result.output);
}

// The start file of a game folder, and what runs when there is none.
TEST_F(JavaScriptServiceJSCoreTest, TheStartFileOfAFolderFollowsItsRules) {
    // Each case lists the files of the game folder and the complete transcript expected from them.
    // The map hands the files out in key order, whatever order the case lists them in.
    const struct {
        const char* what;
        std::map<std::string, std::string> files;
        std::vector<std::string> transcript;
    } cases[] = {
        {"a page named in any case, scripts beside it run only when it names them",
         {{"Index.HTML", pageLogging("Index.HTML")}, {"game.js", "console.log('game.js');"}},
         {"INFO Index.HTML"}},
        {"pevrixjs.html before index.html",
         {{"index.html", pageLogging("index.html")}, {"pevrixjs.html", pageLogging("pevrixjs.html")}},
         {"INFO pevrixjs.html"}},
        {"scripts alone in name order, one throwing",
         {{"b.js", "console.log('b');"}, {"a.js", "console.log('a');\nthrow new Error('a fails');"}},
         {"INFO a", "ERROR JavaScript Exception (Line: 2 File: 'a.js'): Error: a fails", "INFO b"}},
        {"an empty folder", {}, {NOTHING_IN_FOLDER}},
        {"a web-view page without the web-view service", {{"webview.html", pageLogging("webview.html")}},
         {NOTHING_IN_FOLDER}},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, as the assertions below are shared by the whole
        // table.
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the package is emptied first. Otherwise the Index.HTML
        // of the first case would still be there as a start file when the scripts-only case runs.
        // The configuration is made again after this for the same reason.
        boost::filesystem::remove_all(package);
        // Made even when the case has no files, so that the empty-folder case searches a folder
        // that exists.
        boost::filesystem::create_directories(package + "/game");
        for (const auto& file : c.files) {
            writeGameFile("game/" + file.first, file.second);
        }
        configure();
        const ProgramRun result = run(PEVRIXJS_PROGRAM, 5);
        ASSERT_EQ(0, result.status) << result.output;
        // The whole transcript must be equal, so a line too many fails as well: a "game.js" line
        // in the first case would mean the script ran without being named. In the scripts-only
        // case the throw stands after a line break, hence "Line: 2", and "INFO b" shows that the
        // next script still runs.
        EXPECT_EQ(c.transcript, scriptTranscript(result.output)) << result.output;
    }
}

// A page that cannot be built whole says so, naming itself, and crashes nothing: the run goes on to its last frame.
// A page nesting its elements past the bound is refused before the recursive parsers read it; one that does not
// parse runs none of its scripts, but is no longer silent about it.
TEST_F(JavaScriptServiceJSCoreTest, APageThatCannotBeBuiltIsLoggedNamingItAndTheRunGoesOn) {
    // The tags are not closed, so each one opens inside the one before it. The depth is count plus
    // the html and body elements.
    const auto nested = [](const std::string& tag, int count) {
        std::string page = "<html><body>";
        for (int i = 0; i < count; ++i) {
            page += tag;
        }
        return page + "deep</body></html>";
    };
    std::string noise;
    // The seed is fixed and the output of mt19937 is laid down by the C++ standard, so each run
    // reads the same bytes and a failure can be repeated.
    std::mt19937 random(49);
    for (int i = 0; i < 2000; ++i) {
        // The remainder is 0 to 254, so adding 1 gives 1 to 255 and no byte is zero. The only NUL
        // in the noise is the one placed on purpose after the loop.
        noise += static_cast<char>(random() % 255 + 1);
    }
    // A std::string keeps its length across a NUL, so the rest of the noise and the page appended
    // to it still reach the file. The NUL comes before the page's script, which therefore must not
    // run.
    noise[1000] = '\0';
    // One text serves all three nested cases, since 50,000 levels and 400,000 are equally past the
    // bound of 512.
    const std::string refused =
        "ERROR Native exception evaluating 'index.html' html file: IllegalArgumentException: The page's elements nest "
        "more than 512 levels deep";
    // The error is only the beginning of the expected line. Two of the texts stop just before the
    // line number, which the test leaves open.
    const struct {
        const char* what;
        std::string page;
        std::string error;
    } cases[] = {
        {"100,000 nested divs", nested("<div>", 100000), refused},
        {"400,000 nested spans", nested("<span>", 400000), refused},
        {"50,000 nested divs", nested("<div>", 50000), refused},
        {"random bytes", noise + pageLogging("after the noise"),
         "ERROR The html file 'index.html' holds a NUL character on its line "},
        {"an internal document type subset", "<!DOCTYPE html [ <!ENTITY game \"Game\"> ]>\n" + pageLogging("typed"),
         "ERROR Error parsing xhtml document: 'index.html': reading stopped at line "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boost::filesystem::remove_all(package);
        writeGameFile("game/index.html", c.page);
        configure();
        const ProgramRun result = run(PEVRIXJS_PROGRAM, 5);
        // Failure output is cut to 20,000 characters because the input is huge: 400,000 spans of
        // six characters make a page of 2.4 million.
        ASSERT_EQ(0, result.status) << result.output.substr(0, 20000);
        const std::vector<std::string> transcript = scriptTranscript(result.output);
        // rfind with position 0 can match only at the start of the line, so this asks whether the
        // line begins with the expected text. Other lines may stand before or after it.
        EXPECT_TRUE(std::any_of(transcript.begin(), transcript.end(), [&c](const std::string& line) {
            return line.rfind(c.error, 0) == 0;
        })) << result.output.substr(0, 20000);
        // console.log is written at INFO level, so no line beginning with INFO means no script of
        // the page logged anything. The check bites in the last two cases, whose pages do hold a
        // script.
        EXPECT_TRUE(std::none_of(transcript.begin(), transcript.end(),
                                 [](const std::string& line) { return line.rfind("INFO ", 0) == 0; }))
            << "nothing of the page ran: " << result.output.substr(0, 20000);
    }
}

// The configuration is a property list like any other: one nesting too deep to be read ends the start.
TEST_F(JavaScriptServiceJSCoreTest, AConfigurationNestingTooDeepEndsTheStart) {
    Configuration configuration;
    // The data is a fragment of key and value pairs, so the nested dicts need a key of their own
    // in front.
    configuration.scriptData = "<key>deep</key>";
    for (int i = 0; i < 200000; ++i) {
        configuration.scriptData += "<dict><key>k</key>";
    }
    configuration.scriptData += "<true/>";
    // As many dicts are closed as were opened, 200,000 each, and the innermost key has a value.
    // The list is well formed and its depth is the one reason to refuse it.
    for (int i = 0; i < 200000; ++i) {
        configuration.scriptData += "</dict>";
    }
    configure(configuration);
    const ProgramRun result = run(PEVRIXJS_PROGRAM, 5);
    // Unlike a page nested too deep, which is logged while the program still ends with 0, an
    // unreadable configuration gives the program a failing status.
    EXPECT_EQ(1, result.status) << result.output.substr(0, 20000);
    EXPECT_NE(std::string::npos,
              result.output.find("The property-list text cannot be read: its elements nest more than 512 levels deep"))
        << result.output.substr(0, 20000);
}

TEST_F(JavaScriptServiceJSCoreTest, AnUnreadableScriptIsLoggedAndSkipped) {
    writeGameFile("game/a.js", "console.log('a');");
    // symlink does not create missing folders, so this makes sure that the game folder exists. It
    // does nothing when the folder is already there.
    boost::filesystem::create_directories(package + "/game");
    // The link points to a file that does not exist: the folder lists broken.js like any script,
    // but opening it fails. That gives a read error without depending on file permissions, which
    // would not stop a run as root.
    ASSERT_EQ(0, symlink("nowhere.js", (package + "/game/broken.js").c_str()));
    configure();
    const ProgramRun result = run(PEVRIXJS_PROGRAM, 5);
    ASSERT_EQ(0, result.status) << result.output;
    const std::vector<std::string> transcript = scriptTranscript(result.output);
    EXPECT_TRUE(contains(transcript, "INFO a")) << result.output;
    EXPECT_TRUE(std::any_of(transcript.begin(), transcript.end(), [](const std::string& line) {
        return line.rfind("ERROR Native Exception evaluating javascript: IllegalStateException: File not found", 0) == 0;
    })) << result.output;
    // One script that ran is enough for the folder to count as having something to execute, even
    // though another one could not be read.
    EXPECT_FALSE(contains(transcript, NOTHING_IN_FOLDER)) << "a.js ran";
}

TEST_F(JavaScriptServiceJSCoreTest, AnEncipheredPageIsReadWithTheConfiguredKey) {
    // The readable page stays outside the package, so the only page the run can find is the
    // enciphered one.
    writeFile(folder.path + "/index.html", pageLogging("deciphered page"));
    boost::filesystem::create_directories(package + "/game");
    // The password must be the same as the "decipher" string in the configuration below. The
    // result is stored as index.html.cdf and still has to be found as the folder's start page.
    const ProgramRun enciphered =
        testsupport::runProgram(std::string(PEVRIXJS_CIPHER_TOOL) + " encipher --password secret '" + folder.path +
                                "/index.html' '" + package + "/game/index.html.cdf'");
    ASSERT_EQ(0, enciphered.status) << enciphered.output;
    Configuration configuration;
    // Two further settings stand beside the key. As the transcript is compared whole, they must be
    // accepted without logging a line.
    configuration.scriptData = "<key>decipher</key><string>secret</string>"
                               "<key>scaleMode</key><integer>5</integer>"
                               "<key>forceMusic</key><array><string>theme.ogg</string></array>";
    configure(configuration);
    const ProgramRun result = run(PEVRIXJS_PROGRAM, 5);
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_EQ(std::vector<std::string>{"INFO deciphered page"}, scriptTranscript(result.output)) << result.output;
}

TEST_F(JavaScriptServiceJSCoreTest, AFontOfTheGamesFontsFolderIsLoaded) {
    writeGameFile("game/index.html", pageLogging("page"));
    boost::filesystem::create_directories(package + "/game/fonts");
    // The copy gets an upper-case extension, so the font is found only if the search of the fonts
    // folder ignores case.
    boost::filesystem::copy_file(testsupport::dejaVuFolder() + "/DejaVuSans.ttf",
                                 package + "/game/fonts/Game.TTF");
    configure(withPrompter());
    // The third argument holds program options and the fourth environment variables, so the
    // options stay empty here. The variable asks for the DEBUG lines that the checks below look
    // for.
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, 5, "", "SHELLTEST_DEBUG_LOG=1");
    ASSERT_EQ(0, result.status) << result.output;
    const std::vector<std::string> transcript = scriptTranscript(result.output);
    // Single lines are looked up instead of the whole transcript, because other DEBUG lines may
    // stand among them. The font is named by its path in the package, the page by its name in the
    // game folder.
    EXPECT_TRUE(contains(transcript, "DEBUG Custom font loaded: game/fonts/Game.TTF")) << result.output;
    EXPECT_TRUE(contains(transcript, "DEBUG Evaluate html file index.html (UTF-8)")) << result.output;
}

// A game by URL: a ".js" path runs as a script, a path ending in a slash or ".php" as a page.
TEST_F(JavaScriptServiceJSCoreTest, AGameByURLIsAScriptOrAPageByItsPath) {
    const testsupport::LoopbackServer server;
    ASSERT_TRUE(server.isRunning());
    // Each URL carries its own body as hex, so no fixture file is needed. The last parameter makes
    // the URL end as the case requires: in "game.js", in a slash or in "start.php". Only the two
    // pages name a charset.
    const struct {
        std::string path;
        std::string transcript;
    } cases[] = {
        {"/bytes?hex=" + hexOf("console.log('a script by URL');") + "&name=game.js", "INFO a script by URL"},
        {"/bytes?charset=utf-8&hex=" + hexOf(pageLogging("a page by URL")) + "&folder=/", "INFO a page by URL"},
        {"/bytes?charset=utf-8&hex=" + hexOf(pageLogging("a php page")) + "&name=start.php", "INFO a php page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Configuration configuration;
        // The full URL takes the place of the folder name, so nothing has to be written into the
        // package for these cases.
        configuration.folder = server.url(c.path);
        configure(configuration);
        const ProgramRun result = run(PEVRIXJS_PROGRAM, 5);
        ASSERT_EQ(0, result.status) << result.output;
        EXPECT_EQ(std::vector<std::string>{c.transcript}, scriptTranscript(result.output)) << result.output;
    }
}

TEST_F(JavaScriptServiceJSCoreTest, TheGameReachesTheApplicationExtensionAgainAfterAReload) {
    // The catch logs e.message, or e itself when the thrown value has no message, so both an Error
    // and a plain string would leave readable text.
    writeGameFile("game/index.html",
                  "<html><body><script>"
                  "console.log('ext ' + typeof ext + ', QPLX_APP ' + typeof ext.QPLX_APP);"
                  "try { ext.QPLX_APP.makeCall('nosuch'); } catch (e) { console.log(e.message || e); }"
                  "</script></body></html>");
    configure(withPrompter());
    // Reloading at 4 of 8 frames leaves the page time to run both before and after the reload.
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, 8, "", "SHELLTEST_RELOAD_AT=4");
    ASSERT_EQ(0, result.status) << result.output;
    const std::vector<std::string> once = {
        "INFO ext object, QPLX_APP object",
        "INFO Exception calling 'QPLX_APP' extension with 'nosuch' funtionName: Unknown functionName"};
    // The page logs its two lines at the start and the same two after the reload. If ext or
    // ext.QPLX_APP were missing the second time, the third line would differ.
    std::vector<std::string> twice = once;
    // The lines are copied from the separate vector: inserting a vector's own range into itself is
    // not allowed, as growing it invalidates the iterators.
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(twice, scriptTranscript(result.output)) << result.output;
}

// ---- Runs with the test host's doubles and native triggers ----

class JavaScriptServiceJSCoreHostTest : public GamePackage {
protected:
    // The search goes on one character after each find, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    static size_t count(const std::string& output, const std::string& text) {
        size_t found = 0;
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) {
            ++found;
        }
        return found;
    }
};

TEST_F(JavaScriptServiceJSCoreHostTest, TheDebugServiceGetsTheFrameRateOnceASecond) {
    writeGameFile("game/index.html", pageLogging("page"));
    Configuration configuration = withPrompter();
    // Appended to the prompter's fragment, not assigned, so that both services are configured.
    configuration.services += R"(
          <key>DebugService</key>
          <dict><key>serviceClassName</key><string>shelltest::DebugDouble</string><key>mandatory</key><true/></dict>)";
    configuration.launcherData = "<key>showDebugService</key><true/>";
    configure(configuration);
    // At 63 frames a figure, the third is due after 189 frames and a fourth only after 252. A run
    // of 200 therefore gives exactly three.
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, 200);
    ASSERT_EQ(0, result.status) << result.output;
    // 16 whole milliseconds a frame on the fixed-step clock: 63 frames to a figure, 1000 / 16 frames a second.
    EXPECT_EQ(3u, count(result.output, "shelltest: debug setValue fps=62\n")) << result.output;
    // Counts the figures whatever their value. Together with the count above, three in all and
    // three of 62, it rules out a figure with any other value.
    EXPECT_EQ(3u, count(result.output, "shelltest: debug setValue fps=")) << result.output;
}

TEST_F(JavaScriptServiceJSCoreHostTest, ApplicationEventsReachThePage) {
    writeGameFile("game/index.html", "<html><body><script>"
                                     "window.addEventListener('resize', function () { console.log('resize'); });"
                                     "window.addEventListener('orientationchange', "
                                     "    function () { console.log('orientationchange'); });"
                                     "</script></body></html>");
    configure(withPrompter());
    // Five pairs go in and three transcript lines are expected, so at least two of the pairs must
    // leave no line at all.
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, 20, "", "SHELLTEST_EVENTS=10:11,12:10,14:17,16:18,18:99");
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_EQ((std::vector<std::string>{"INFO resize", "INFO orientationchange", "WARNING Received memory warning"}),
              scriptTranscript(result.output))
        << result.output;
}

TEST_F(JavaScriptServiceJSCoreHostTest, TouchesAndTapsOfTheInputReachThePageEvenPastAThrowingListener) {
    // The pad covers x from 20 to 120 and y from 20 to 80, so the finger stays on it throughout. A
    // second touchmove listener throws after the logging one has been added. A click has no
    // changedTouches, so its position is read from the event itself.
    writeGameFile("game/index.html",
                  "<html><body><div id=\"pad\" style=\"position: absolute; left: 20px; top: 20px; width: 100px; "
                  "height: 60px\"></div><script>"
                  "var pad = document.getElementById('pad');"
                  "['touchstart', 'touchmove', 'touchend', 'click'].forEach(function (type) {"
                  "  pad.addEventListener(type, function (e) {"
                  "    var t = e.changedTouches && e.changedTouches.length ? e.changedTouches[0] : e;"
                  "    console.log(type + ' ' + t.pageX + ',' + t.pageY);"
                  "  });"
                  "});"
                  "pad.addEventListener('touchmove', function () { throw new Error('listener fails'); });"
                  "</script></body></html>");
    configure(withPrompter());
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, 8, "", "SHELLTEST_TOUCH_AT=4");
    ASSERT_EQ(0, result.status) << result.output;
    std::vector<std::string> transcript = scriptTranscript(result.output);
    // The error line is searched for by its message, because its exact wording and its place among
    // the touch lines are not what this test fixes.
    const auto failure = std::find_if(transcript.begin(), transcript.end(), [](const std::string& line) {
        return line.find("Error: listener fails") != std::string::npos;
    });
    // Has to be an assertion that ends the test, as erasing the end iterator below would be
    // undefined behaviour.
    ASSERT_NE(transcript.end(), failure) << result.output;
    // Takes out one line only. A second failure would stay in the transcript and break the
    // comparison, so the listener must have thrown exactly once.
    transcript.erase(failure);
    // Positions are the pad's own: the finger at (50, 40) on the screen is at (30, 20) of the pad at (20, 20).
    EXPECT_EQ((std::vector<std::string>{"INFO touchstart 30,20", "INFO touchmove 32,21", "INFO touchend 32,21",
                                        "INFO click 32,21"}),
              transcript)
        << result.output;
}

TEST_F(JavaScriptServiceJSCoreHostTest, LoadingAgainResetsTheRunningGame) {
    // The page reads the global before setting it. If the reload kept the old global object, the
    // second line would say "number" instead of "undefined".
    writeGameFile("game/index.html", "<html><body><script>"
                                     "console.log('left over: ' + typeof window.leftOver);"
                                     "window.leftOver = 1;"
                                     "</script></body></html>");
    configure(withPrompter());
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, 10, "", "SHELLTEST_RELOAD_AT=5");
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_EQ((std::vector<std::string>{"INFO left over: undefined", "INFO left over: undefined"}),
              scriptTranscript(result.output))
        << result.output;
}

TEST_F(JavaScriptServiceJSCoreHostTest, AnAsynchronousEvaluationCallsBackOnALaterPass) {
    writeGameFile("game/index.html", pageLogging("page"));
    configure(withPrompter());
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, 10, "", "SHELLTEST_EVALUATE_AT=5");
    ASSERT_EQ(0, result.status) << result.output;
    // One line marks the return of the evaluating call, the other the callback with its result.
    // Their positions in the output tell which came first.
    const size_t returned = result.output.find("shelltest: evaluate returned\n");
    const size_t evaluated = result.output.find("shelltest: evaluated 42\n");
    // Both lines must be known to exist before they are compared: npos is the largest size_t, so a
    // missing "evaluated" line would otherwise pass as coming later.
    ASSERT_NE(std::string::npos, returned) << result.output;
    ASSERT_NE(std::string::npos, evaluated) << result.output;
    EXPECT_LT(returned, evaluated);
}

TEST_F(JavaScriptServiceJSCoreHostTest, APageThatRefusesToFinishIsAnsweredWithoutABox) {
    // Returning false is an answer, unlike having no handler at all, which is the case in the next
    // test.
    writeGameFile("game/index.html", "<html><body><script>"
                                     "window.onqplxappfinish = function () { console.log('asked'); return false; };"
                                     "</script></body></html>");
    configure(withPrompter());
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, 10, "", "SHELLTEST_DECIDE_AT=5");
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_TRUE(contains(scriptTranscript(result.output), "INFO asked")) << result.output;
    // The handler has already answered, so the question must not be put to the user as well.
    EXPECT_EQ(std::string::npos, result.output.find("Are you sure you want to exit?")) << result.output;
}

TEST_F(JavaScriptServiceJSCoreHostTest, WithoutAnAnswerTheExitBoxAsksAndNoResumesTheGame) {
    writeGameFile("game/index.html", pageLogging("page"));
    configure(withPrompter());
    // Frames stopped for good would hold the run until its time-out.
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, 12, "", "SHELLTEST_DECIDE_AT=5 SHELLTEST_EXIT_ANSWER=1");
    ASSERT_EQ(0, result.status) << result.output;
    const size_t box = result.output.find("Are you sure you want to exit?");
    ASSERT_NE(std::string::npos, box) << result.output;
    // The search starts at the question, so a "Yes" printed earlier in the run does not count as
    // the box's button.
    EXPECT_NE(std::string::npos, result.output.find("Yes", box)) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("No", box)) << result.output;
    // The answer is looked for after the question, which shows that this box was the one answered.
    EXPECT_NE(std::string::npos, result.output.find("shelltest: exit box answered 1\n", box)) << result.output;
}

} // namespace

namespace {

// A pad that logs each touch event it gets: its type, how many touches changed, their ids and where the first is.
const char* const TOUCH_LOGGING_PAGE =
    "<html><body><div id=\"pad\" style=\"position: absolute; left: 20px; top: 20px; width: 100px; "
    "height: 60px\"></div><script>"
    "var pad = document.getElementById('pad');"
    "['touchstart', 'touchmove', 'touchend', 'click'].forEach(function (type) {"
    "  pad.addEventListener(type, function (e) {"
    "    if (!e.changedTouches || !e.changedTouches.length) { console.log(type + ' ' + e.pageX + ',' + e.pageY); return; }"
    "    var ids = [];"
    "    for (var i = 0; i < e.changedTouches.length; ++i) { ids.push(e.changedTouches[i].identifier); }"
    "    var t = e.changedTouches[0];"
    "    console.log(type + ' ' + e.changedTouches.length + ' [' + ids.join(' ') + '] ' + t.pageX + ',' + t.pageY);"
    "  });"
    "});"
    "</script></body></html>";

} // namespace

TEST_F(JavaScriptServiceJSCoreTest, TouchesOfTheTouchesFileReachThePageWithTheirLocalPositions) {
    // This page logs the number of changed touches and their identifiers, which the simpler page
    // of the host test leaves out.
    writeGameFile("game/index.html", TOUCH_LOGGING_PAGE);
    configure();
    const std::string touches = folder.path + "/touches.txt";
    // Each line gives a frame, an action, a finger and its screen position; the first line is a
    // remark. Fingers 1, 2 and 3 of the file appear on the page as identifiers 0, 1 and 2. After
    // both fingers lift, the touchend shows the first one at 60 - 20, 50 - 20, which is 40,30,
    // while the click is at the other finger, 70 - 20, 55 - 20, which is 50,35.
    writeFile(touches,
              "# one finger taps the pad, then two fingers land on it together\n"
              "3 down 1 50 40\n"
              "4 move 1 52 41\n"
              "5 up 1 52 41\n"
              "10 down 2 60 50\n"
              "10 down 3 70 55\n"
              "11 up 2 60 50\n"
              "11 up 3 70 55\n");
    // The last touches come in frame 11, so 14 frames leave room for the events they cause.
    const ProgramRun result = run(PEVRIXJS_PROGRAM, 14, "--touches '" + touches + "'");
    ASSERT_EQ(0, result.status) << result.output;
    // The pad is at (20, 20): positions are the page's less that. Two fingers landing in one frame are one event.
    EXPECT_EQ((std::vector<std::string>{"INFO touchstart 1 [0] 30,20", "INFO touchmove 1 [0] 32,21",
                                        "INFO touchend 1 [0] 32,21", "INFO click 32,21",
                                        "INFO touchstart 2 [1 2] 40,30", "INFO touchend 2 [1 2] 40,30",
                                        "INFO click 50,35"}),
              scriptTranscript(result.output))
        << result.output;
}

TEST_F(JavaScriptServiceJSCoreTest, ATimerThatThrowsIsLoggedAndLaterTimersStillRun) {
    // There is no page here, so main.js runs as a script on its own. The second timer is due 50
    // milliseconds later than the first, so it can only log if the timers survive the throw.
    writeGameFile("game/main.js", "setTimeout(function () { throw new Error('timer fails'); }, 0);"
                                  "setTimeout(function () { console.log('the next timer runs'); }, 50);");
    configure();
    const ProgramRun result = run(PEVRIXJS_PROGRAM, 10);
    ASSERT_EQ(0, result.status) << result.output;
    const std::vector<std::string> transcript = scriptTranscript(result.output);
    const auto failure = std::find_if(transcript.begin(), transcript.end(), [](const std::string& line) {
        // Both the level and the message are required, but not the text between them, so the test
        // does not depend on how the exception is introduced.
        return line.rfind("ERROR", 0) == 0 && line.find("timer fails") != std::string::npos;
    });
    EXPECT_NE(transcript.end(), failure) << result.output;
    EXPECT_TRUE(contains(transcript, "INFO the next timer runs")) << result.output;
}
