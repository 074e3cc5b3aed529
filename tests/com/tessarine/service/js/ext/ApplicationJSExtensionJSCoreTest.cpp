// The application extension as games use it: fixture packages run headless by
// the program (or the test host, where a double or a platform event is needed),
// their transcripts of scripts, dialogs and web views against golden text.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/BuildPaths.h"
#include "support/GamePackage.h"
#include "support/ServiceTranscripts.h"
#include "support/GoldenImages.h"
#include "support/PngFiles.h"

namespace {

using testsupport::GamePackage;
using testsupport::ProgramRun;

const std::string FIXTURES = PEVRIXJS_SERVICE_FIXTURES;

class ApplicationJSExtensionJSCoreTest : public testsupport::ServiceTranscriptPackage {
protected:
    // The test host's services for the extension: the bridged script service double and the platform prompter.
    static Configuration withExtensionDoubles(bool bridge) {
        Configuration configuration;
        configuration.services = R"(
          <key>ExtensionPrompter</key>
          <dict><key>serviceClassName</key><string>shelltest::ExtensionPrompter</string><key>mandatory</key><true/></dict>
          <key>Prompter</key>
          <dict><key>serviceClassName</key><string>shelltest::Prompter</string><key>mandatory</key><true/></dict>)";
        if (bridge) {
            configuration.services += R"(
          <key>BridgeDouble</key>
          <dict><key>serviceClassName</key><string>shelltest::BridgeDouble</string><key>mandatory</key><true/></dict>)";
            configuration.scriptDependencies =
                "<key>BridgeDouble</key><dict><key>attributeName</key><string>bridgeJavaScriptService</string></dict>";
        }
        return configuration;
    }
};

// Every fixture of the extension that its golden transcript tells all about.
TEST_F(ApplicationJSExtensionJSCoreTest, FixturePackagesMatchTheirGoldenTranscripts) {
    const std::string host = PEVRIXJS_TEST_HOST;
    const struct {
        const char* fixture;
        std::string program;
        unsigned frames;
        std::string options;
        std::string environment;
        bool doubles;
        bool bridge;
    } cases[] = {
        // An alert shows its box; the exit box pauses the game and its "No" from the simulation file resumes it.
        {"alert-and-exit-box", host, 24, simulation("alert-and-exit-box.simulate"), "SHELLTEST_DECIDE_AT=8", true,
         false},
        {"native-dialogs-answered", PEVRIXJS_PROGRAM, 8, simulation("native-dialogs-answered.simulate"), "", false,
         false},
        {"device-facts-and-orientation", PEVRIXJS_PROGRAM, 3, "", "", false, false},
        // The default sample count reaches the off-screen canvases made after it.
        {"default-multisampling", PEVRIXJS_PROGRAM, 3, "", "", false, false},
        {"load-path-and-reload", PEVRIXJS_PROGRAM, 12, "", "", false, false},
        // Paused frames still count and deliver the touch whose handler resumes the game.
        {"pause-and-resume", host, 16, "--touches '" + FIXTURES + "/pause-and-resume.touches'", "", true, true},
        {"forward-to-bridge", host, 6, "", "SHELLTEST_SUSPEND_AT=4", true, true},
        {"texture-reducer-settings", host, 8, "", "SHELLTEST_REDUCER_AT=2,4,7", true, false},
        {"application-bad-input", PEVRIXJS_PROGRAM, 6, "", "", false, false},
        // Web dialogs on the web view without a display.
        {"web-dialogs", PEVRIXJS_PROGRAM, 8, "", "", false, false},
        // Web dialogs on pages from outside the game's storage roots.
        {"web-dialogs-outside", PEVRIXJS_PROGRAM, 4, "", "", false, false},
        // More web dialogs shown than may be open at once.
        {"web-dialogs-bound", PEVRIXJS_PROGRAM, 6, "", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        boost::filesystem::remove_all(package);
        copyFixture(c.fixture);
        configure(c.doubles ? withExtensionDoubles(c.bridge) : Configuration());
        const ProgramRun result = run(c.program, c.frames, c.options, c.environment);
        ASSERT_EQ(0, result.status) << result.output;
        expectGolden(c.fixture, result.output);
    }
}

TEST_F(ApplicationJSExtensionJSCoreTest, ForwardCallsAreLoggedOnlyWhileAsked) {
    copyFixture("forward-to-bridge");
    configure(withExtensionDoubles(true));
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, 3, "", "SHELLTEST_DEBUG_LOG=1");
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("LOGGING FORWARD CALL IN PEVRIXJS -> logged\n")) << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("-> not logged")) << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("-> 1 + 1")) << result.output;
}

// The files of the screen-capture fixture: what each capture holds, beside its transcript.
TEST_F(ApplicationJSExtensionJSCoreTest, CapturesHoldTheScreenTheViewAndTheFormatAsked) {
    copyFixture("screen-capture");
    configure();
    const std::string screenshot = folder.path + "/last.png";
    const ProgramRun result = run(PEVRIXJS_PROGRAM, 6, "--screenshot '" + screenshot + "'");
    ASSERT_EQ(0, result.status) << result.output;
    expectGolden("screen-capture", result.output);

    const std::string captures = temporaryStorage() + "/";
    const testsupport::PngImage last = testsupport::readPng(screenshot);
    const testsupport::PngImage capture = testsupport::readPng(captures + "capture.png");
    ASSERT_EQ(320u, capture.width) << result.output;
    ASSERT_EQ(last.width, capture.width);
    ASSERT_EQ(last.height, capture.height);
    int differing = 0;
    for (std::size_t i = 0; i < last.rgba.size(); ++i) {
        differing += std::abs(int(last.rgba[i]) - int(capture.rgba[i])) > testsupport::GoldenImages::CHANNEL_TOLERANCE;
    }
    EXPECT_EQ(0, differing) << "the capture differs from the last frame";
    EXPECT_EQ(0x336699ffu, capture.pixel(10, 10));

    const testsupport::PngImage view = testsupport::readPng(captures + "view.png");
    ASSERT_EQ(capture.width, view.width);
    bool transparent = true;
    for (std::size_t alpha = 3; alpha < view.rgba.size(); alpha += 4) {
        transparent = transparent && view.rgba[alpha] == 0;
    }
    EXPECT_TRUE(transparent) << "the view alone shows nothing of its own";

    const std::string jpeg = readFile(captures + "shot.jpg");
    ASSERT_GE(jpeg.size(), 3u);
    EXPECT_EQ("\xFF\xD8\xFF", jpeg.substr(0, 3));

    // Byte 25 of a PNG file is the colour type of its header: 2 for RGB without alpha.
    const std::string asynchronous = readFile(dataStorage() + "/async.png");
    ASSERT_GT(asynchronous.size(), 25u);
    EXPECT_EQ(2, asynchronous[25]) << "the asynchronous capture is opaque";
}

// A capture never replaces a file the host keeps in the game's storage, by whatever name it is asked for: the lock
// that keeps a second copy of the game out stays the same file, and the store keeps the game's saves.
TEST_F(ApplicationJSExtensionJSCoreTest, ACaptureNeverReplacesAFileTheHostKeeps) {
    copyFixture("capture-onto-host-files");
    configure();
    boost::filesystem::create_directories(dataStorage());
    writeFile(dataStorage() + "/.pevrixjs-lock", "");
    boost::filesystem::create_symlink(".pevrixjs-lock", dataStorage() + "/lock-link");
    struct stat lockBefore;
    ASSERT_EQ(0, stat((dataStorage() + "/.pevrixjs-lock").c_str(), &lockBefore));

    const ProgramRun result = run(PEVRIXJS_PROGRAM, 6);
    ASSERT_EQ(0, result.status) << result.output;
    expectGolden("capture-onto-host-files", result.output);
    struct stat lockAfter;
    ASSERT_EQ(0, stat((dataStorage() + "/.pevrixjs-lock").c_str(), &lockAfter));
    EXPECT_EQ(lockBefore.st_ino, lockAfter.st_ino) << "the lock was replaced";
    EXPECT_EQ(0, lockAfter.st_size);
    EXPECT_TRUE(boost::filesystem::is_symlink(dataStorage() + "/lock-link"));
    EXPECT_TRUE(boost::filesystem::exists(dataStorage() + "/shot.png"));

    const ProgramRun again = run(PEVRIXJS_PROGRAM, 1);
    ASSERT_EQ(0, again.status) << again.output;
    EXPECT_NE(std::string::npos, again.output.find("found safe")) << again.output;
}

} // namespace
