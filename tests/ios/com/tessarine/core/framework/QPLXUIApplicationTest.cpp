// Runs the program itself (a build of it with one test service) on small
// application packages and reads what it did from its output and its screenshot.

#include <gtest/gtest.h>

#include <signal.h>

#include <boost/filesystem.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ios/ProgramOptions.h"
#include "ios/com/tessarine/core/framework/QPLXGLUIView.h"
#include "ios/com/tessarine/core/framework/QPLXUIApplication.h"
#include "support/BuildPaths.h"
#include "support/HostedShell.h"
#include "support/LogAssertions.h"
#include "support/PngFiles.h"
#include "support/ProgramRun.h"
#include "support/RunningProgram.h"
#include "support/StorageRoots.h"

using ios::com::tessarine::core::framework::QPLXGLRenderer;
using ios::com::tessarine::core::framework::QPLXGLUIView;
using ios::com::tessarine::core::framework::QPLXUIApplication;

namespace {

using testsupport::ProgramRun;

ProgramRun run(const std::string& command) {
    return testsupport::runProgram(command);
}

std::string quoted(const std::string& text) {
    return testsupport::shellQuoted(text);
}

// Every file and folder below folder, sorted; none when it is not there.
std::vector<std::string> entriesBelow(const std::string& folder) {
    std::vector<std::string> entries;
    boost::system::error_code failure;
    for (boost::filesystem::recursive_directory_iterator entry(folder, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        entries.push_back(entry->path().string());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

class QPLXUIApplicationTest : public ::testing::Test {
protected:
    QPLXUIApplicationTest() : package(folder.path + "/package"), screenshot(folder.path + "/frame.png") {
        boost::filesystem::create_directories(package);
        // The program keeps its data and temporary files in the test's folder.
        keep("XDG_DATA_HOME", folder.path + "/data");
        keep("TMPDIR", folder.path + "/tmp");
        boost::filesystem::create_directories(folder.path + "/tmp");
    }

    // The next test makes its folder where temporary files went before this one.
    ~QPLXUIApplicationTest() override {
        for (const auto& variable : savedEnvironment) {
            if (variable.second.first) {
                setenv(variable.first.c_str(), variable.second.second.c_str(), 1);
            } else {
                unsetenv(variable.first.c_str());
            }
        }
    }

    void keep(const std::string& name, const std::string& value) {
        const char* const old = getenv(name.c_str());
        savedEnvironment[name] = std::make_pair(old != nullptr, old != nullptr ? std::string(old) : std::string());
        setenv(name.c_str(), value.c_str(), 1);
    }

    void installConfiguration() const {
        boost::filesystem::copy_file(std::string(PEVRIXJS_SHELL_FIXTURES) + "/QPLXApplicationFrameworkConfiguration.cf",
                                     package + "/QPLXApplicationFrameworkConfiguration.cf");
    }

    // Runs the test host headless on the package, with environment settings ("NAME=value ...") for its service.
    // A run that hangs is ended by the time-out (exit status 124).
    ProgramRun runHost(const std::string& options, const std::string& environment = "") const {
        return runHostOn(package, options, environment);
    }

    // The same on another path than the package's.
    static ProgramRun runHostOn(const std::string& path, const std::string& options,
                                const std::string& environment = "") {
        return run(std::string("timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY ") + environment + " " +
                   PEVRIXJS_TEST_HOST + " " + options + " " + quoted(path));
    }

    // Where a notice stands in the output; npos when it is not there.
    static std::string::size_type at(const ProgramRun& result, const std::string& notice) {
        return result.output.find("shelltest: " + notice + "\n");
    }

    std::map<std::string, std::pair<bool, std::string>> savedEnvironment; // name: whether it was set, and to what
    testsupport::TemporaryFolder folder;
    const std::string package;
    const std::string screenshot;
};

class HeadlessRun : public QPLXUIApplicationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HeadlessRun, TicksAtItsFramePeriodDrawsAndFinishesCleanly) {
    installConfiguration();
    const bool openGLES1 = GetParam();
    const ProgramRun result = runHost(std::string("--headless --size 320x240 --frames 120 --screenshot ") +
                                      quoted(screenshot) + (openGLES1 ? " --gles1" : ""));
    ASSERT_EQ(0, result.status) << result.output;

    // 120 display frames at one tick every two of them.
    EXPECT_NE(std::string::npos, at(result, "ticks 60")) << result.output;
    const std::string::size_type init = at(result, "init");
    const std::string::size_type launched = at(result, "launched");
    const std::string::size_type activated = at(result, "activated");
    const std::string::size_type finished = at(result, "finished");
    const std::string::size_type ended = at(result, "end");
    ASSERT_NE(std::string::npos, ended) << result.output;
    // The GL view's first layout, once the services exist, tells them the drawable's size.
    const std::string::size_type resized = at(result, "event 11");
    EXPECT_LT(init, resized);
    EXPECT_LT(resized, launched);
    EXPECT_LT(launched, activated);
    EXPECT_LT(activated, finished);
    EXPECT_LT(finished, ended);
    EXPECT_NE(std::string::npos, at(result, "drawable 320x240 at end")) << result.output;

    const testsupport::PngImage image = testsupport::readPng(screenshot);
    ASSERT_EQ(320u, image.width);
    ASSERT_EQ(240u, image.height);
    // GL counts rows from the bottom, the picture from the top.
    const auto pixel = [&image](uint32 x, uint32 yFromBottom) {
        const size_t offset = (static_cast<size_t>(image.height - 1 - yFromBottom) * image.width + x) * 4;
        return std::vector<uint8>(image.rgba.begin() + offset, image.rgba.begin() + offset + 4);
    };
    EXPECT_EQ((std::vector<uint8>{0, 255, 0, 255}), pixel(30, 25));
    EXPECT_EQ((std::vector<uint8>{0, 0, 255, 255}), pixel(200, 200));
    EXPECT_EQ((std::vector<uint8>{0, 0, 255, 255}), pixel(55, 25));
}

// The sound of a headless run follows its frames: a sound ends the same number of ticks after it started, and
// the same samples are written. (When it starts depends on how soon the thread pool has loaded it.)
TEST_F(QPLXUIApplicationTest, AHeadlessRunWritesTheSameSoundEveryTime) {
    installConfiguration();
    boost::filesystem::copy_file(std::string(PEVRIXJS_AUDIO_FIXTURES) + "/ramp-mono-44100.wav",
                                 package + "/ramp.wav");
    std::vector<int> playedTicks;
    std::vector<std::vector<float>> audibleParts;
    for (int runNumber = 0; runNumber < 2; ++runNumber) {
        const std::string soundFile = folder.path + "/sound" + std::to_string(runNumber) + ".wav";
        const ProgramRun result =
            runHost("--headless --size 320x240 --frames 60 --audio-out " + quoted(soundFile), "SHELLTEST_SOUND=ramp.wav");
        ASSERT_EQ(0, result.status) << result.output;
        int playing = -1;
        int ended = -1;
        const std::string::size_type playingAt = result.output.find("shelltest: sound playing at tick ");
        const std::string::size_type endedAt = result.output.find("shelltest: sound ended at tick ");
        ASSERT_NE(std::string::npos, playingAt) << result.output;
        ASSERT_NE(std::string::npos, endedAt) << result.output;
        std::sscanf(result.output.c_str() + playingAt, "shelltest: sound playing at tick %d", &playing);
        std::sscanf(result.output.c_str() + endedAt, "shelltest: sound ended at tick %d", &ended);
        playedTicks.push_back(ended - playing);

        std::ifstream file(soundFile, std::ios::binary);
        const std::string sound((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // One second (60 display frames) of 32-bit float stereo at 48,000 Hz, after the 44-byte header.
        ASSERT_EQ(44u + 48000u * 2 * 4, sound.size());
        EXPECT_EQ("RIFF", sound.substr(0, 4));
        EXPECT_EQ(3, sound[20]);
        EXPECT_EQ(2, sound[22]);
        std::vector<float> samples((sound.size() - 44) / 4);
        std::memcpy(samples.data(), sound.data() + 44, samples.size() * 4);
        const auto first = std::find_if(samples.begin(), samples.end(), [](float sample) { return sample != 0.0f; });
        const auto last = std::find_if(samples.rbegin(), samples.rend(), [](float sample) { return sample != 0.0f; });
        ASSERT_NE(samples.end(), first);
        audibleParts.emplace_back(first, last.base());
    }
    EXPECT_EQ(playedTicks[0], playedTicks[1]);
    EXPECT_GT(playedTicks[0], 0);
    EXPECT_TRUE(audibleParts[0] == audibleParts[1]);
    // A quarter of a second of sound, on both channels.
    EXPECT_NEAR(24000.0, static_cast<double>(audibleParts[0].size()), 1000.0);
}

INSTANTIATE_TEST_SUITE_P(OpenGLES, HeadlessRun, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Version1" : "Version2";
                         });

class FailedLaunch : public QPLXUIApplicationTest,
                     public ::testing::WithParamInterface<std::pair<std::string, std::string>> {};

// Whatever a failure throws, the run says so and fails, and the application it left started ends while its
// drawable is still there for the services.
TEST_P(FailedLaunch, IsLoggedFailsTheRunAndStillEndsTheServicesBeforeTheirDrawableGoes) {
    installConfiguration();
    const ProgramRun result =
        runHost("--headless --size 320x240 --frames 10", std::string("SHELLTEST_THROW_ON_LAUNCH=") + GetParam().first);
    EXPECT_EQ(1, result.status) << result.output;
    EXPECT_TRUE(
        testsupport::Logged(result.output, "QPLX_LOG_ERROR", std::string("Exception thrown: ") + GetParam().second));
    EXPECT_EQ(std::string::npos, at(result, "finished"));
    EXPECT_NE(std::string::npos, at(result, "drawable 320x240 at end")) << result.output;
    EXPECT_LT(at(result, "launched"), at(result, "end"));
}

INSTANTIATE_TEST_SUITE_P(Throwing, FailedLaunch,
                         ::testing::Values(std::make_pair(std::string("std"), std::string("launch failed on purpose")),
                                           std::make_pair(std::string("other"),
                                                          std::string("an exception of an unknown type"))),
                         [](const ::testing::TestParamInfo<std::pair<std::string, std::string>>& info) {
                             return info.param.first == "std" ? "StdException" : "OtherType";
                         });

TEST_F(QPLXUIApplicationTest, DelayedCallsStillRunWhileAHeadlessRunsFramesAreStopped) {
    installConfiguration();
    // The service stops the frames at its 20th tick and starts them again with a call delayed by 1.5 s. Stopped
    // frames go on stepping the clock without ticks, and count: of 300 refreshes (two a frame), 40 tick before the
    // pause, 90 pass stopped, and the other 170 tick after it.
    const ProgramRun result = runHost("--headless --size 320x240 --frames 300", "SHELLTEST_PAUSE=20:1500");
    ASSERT_EQ(0, result.status) << result.output;
    const std::string::size_type paused = at(result, "paused at tick 20");
    // No frame in between, and exactly the time the call asked for.
    const std::string::size_type resumed = at(result, "resumed at tick 20 after 1500000000 ns");
    ASSERT_NE(std::string::npos, paused) << result.output;
    ASSERT_NE(std::string::npos, resumed) << result.output;
    EXPECT_LT(paused, resumed);
    EXPECT_LT(resumed, at(result, "ticks 105")) << result.output;
}

// The end waits for the background work, which keeps needing the main thread while the end waits for it.
TEST_F(QPLXUIApplicationTest, TerminatedWhileBackgroundWorkRunsItEndsInOrderOnceThatWorkIsDone) {
    installConfiguration();
    const ProgramRun result = runHost("--headless --size 320x240 --frames 100000",
                                      "SHELLTEST_BACKGROUND=300 SHELLTEST_TERMINATE_AT=5");
    EXPECT_EQ(0, result.status) << result.output;
    const std::string::size_type terminating = at(result, "terminating");
    ASSERT_NE(std::string::npos, terminating) << result.output;
    EXPECT_LT(terminating, at(result, "finished"));
    EXPECT_LT(at(result, "finished"), at(result, "end"));
    // The signal, which the main thread sends itself, ends the run: it does not go on to its frames' end.
    const std::string ticksLine = "shelltest: ticks ";
    const std::string::size_type ticks = result.output.find(ticksLine);
    ASSERT_NE(std::string::npos, ticks) << result.output;
    EXPECT_LT(std::stoul(result.output.substr(ticks + ticksLine.size())), 50000u) << result.output;
    EXPECT_NE(std::string::npos, at(result, "background done after main-thread calls")) << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("background calls still running")) << result.output;
}

// The three signals that ask a program to end (SIGHUP: its terminal closed) all end it in order: the listeners hear
// it, the services end, the last frame is saved, and the status is the run's own.
class EndingSignal : public QPLXUIApplicationTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignal, EndsTheRunInOrder) {
    installConfiguration();
    testsupport::RunningProgram program(std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + PEVRIXJS_TEST_HOST +
                                        " --headless --size 320x240 --frames 100000000 --screenshot " +
                                        quoted(screenshot) + " " + quoted(package));
    ASSERT_TRUE(program.waitForOutput("shelltest: activated\n", std::chrono::seconds(60))) << program.getOutput();
    program.signal(GetParam());
    // Only tells an end from a hang: how soon it comes is the other tests' business.
    ASSERT_TRUE(program.waitForEnd(std::chrono::seconds(60))) << program.getOutput();
    EXPECT_EQ(0, program.exitStatus()) << program.getOutput();
    const std::string& output = program.getOutput();
    const std::string::size_type finished = output.find("shelltest: finished\n");
    ASSERT_NE(std::string::npos, finished) << output;
    EXPECT_LT(finished, output.find("shelltest: end\n")) << output;
    EXPECT_EQ(320u, testsupport::readPng(screenshot).width);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? "Terminate" : info.param == SIGINT ? "Interrupt" : "HangUp";
                         });

// `nohup pevrixjs game &`: a run started with SIGHUP (or SIGINT) ignored goes on to its frames' end when it comes;
// one started with it at its default ends at once, in order.
TEST_F(QPLXUIApplicationTest, AHangUpOrInterruptIgnoredAtTheStartEndsNothing) {
    installConfiguration();
    const std::string ignoring = "sh -c 'trap \"\" HUP INT; exec \"$0\" \"$@\"'";
    const struct {
        int signal;
        std::string starter;
        bool goesOn;
    } cases[] = {
        {SIGHUP, ignoring, true},
        {SIGINT, ignoring, true},
        {SIGHUP, "", false},
        {SIGINT, "", false},
    };
    // The runs without the ignore start from this process's dispositions: the defaults, whatever it started with.
    struct sigaction saved[2];
    struct sigaction defaults;
    std::memset(&defaults, 0, sizeof defaults);
    defaults.sa_handler = SIG_DFL;
    sigaction(SIGHUP, &defaults, &saved[0]);
    sigaction(SIGINT, &defaults, &saved[1]);
    for (const auto& each : cases) {
        const std::string signal = std::to_string(each.signal);
        const ProgramRun result = run("timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY SHELLTEST_SIGNAL_AT=5:" + signal +
                                      " " + each.starter + " " + PEVRIXJS_TEST_HOST +
                                      " --headless --size 320x240 --frames 120 " + quoted(package));
        EXPECT_EQ(0, result.status) << result.output;
        const std::string::size_type sent = at(result, "signal " + signal);
        EXPECT_NE(std::string::npos, sent) << result.output;
        EXPECT_LT(sent, at(result, "finished")) << result.output;
        EXPECT_LT(at(result, "finished"), at(result, "end")) << result.output;
        EXPECT_EQ(each.goesOn, at(result, "ticks 60") != std::string::npos) << each.starter << "\n" << result.output;
    }
    sigaction(SIGHUP, &saved[0], nullptr);
    sigaction(SIGINT, &saved[1], nullptr);
}

// An output whose reader goes away (`pevrixjs | head -1`) ends nothing: the run goes on to its frames' end and
// ends in order, with its own status.
TEST_F(QPLXUIApplicationTest, AnOutputPipeWhoseReaderHasGoneNeitherEndsNorStopsTheRun) {
    installConfiguration();
    testsupport::RunningProgram program(std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + PEVRIXJS_TEST_HOST +
                                        " --headless --size 320x240 --frames 120 --screenshot " + quoted(screenshot) +
                                        " " + quoted(package));
    ASSERT_TRUE(program.waitForOutput("\n", std::chrono::seconds(60))) << program.getOutput();
    program.closeOutput();
    ASSERT_TRUE(program.waitForEndUnread(std::chrono::seconds(120)));
    EXPECT_EQ(0, program.endingSignal()) << "ended by a signal";
    EXPECT_EQ(0, program.exitStatus());
    // Written once the frames are done, in the orderly end.
    EXPECT_EQ(320u, testsupport::readPng(screenshot).width);
}

// A save killed between writing its temporary file and renaming it leaves that file behind. The next start removes
// such files from the application's data and temporary folders, and the folders under them, and nothing else: not
// other names, not what links lead to, not other folders.
TEST_F(QPLXUIApplicationTest, AStartRemovesTheTemporaryFilesOfSavesCutShortAndNothingElse) {
    installConfiguration();
    namespace fs = boost::filesystem;
    const std::string data = testsupport::dataStorageOf(folder.path + "/data", package);
    const std::string temporary = testsupport::temporaryStorageOf(folder.path + "/tmp", package);
    const std::string outside = folder.path + "/outside";
    for (const std::string& made : {data + "/shots", data + "/.~save-aaaaaaaa", temporary, outside,
                                    folder.path + "/data/pevrixjs/other"}) {
        fs::create_directories(made);
    }
    const auto write = [](const std::string& path) { std::ofstream(path) << "bytes"; };
    const std::vector<std::string> leftovers = {data + "/.~save-0123456789abcdef", data + "/.~save-89abcdef",
                                                data + "/shots/.~save-fedcba9876543210",
                                                temporary + "/.~save-00000000"};
    const std::vector<std::string> kept = {
        data + "/ls.cdf",
        data + "/.~save-0123",
        data + "/.~save-0123456789ABCDEF",
        data + "/.~save-0123456789abcdef0",
        data + "/save-89abcdef",
        data + "/.~save-aaaaaaaa/.~save-bbbbbbbb.png",
        outside + "/.~save-cccccccc",
        outside + "/target",
        package + "/.~save-dddddddd",
        folder.path + "/data/pevrixjs/other/.~save-eeeeeeee",
        folder.path + "/tmp/.~save-ffffffff",
    };
    for (const std::string& path : leftovers) {
        write(path);
    }
    for (const std::string& path : kept) {
        write(path);
    }
    fs::create_symlink(outside + "/target", data + "/.~save-12345678");
    fs::create_directory_symlink(outside, data + "/linked");

    const ProgramRun result = runHost("--headless --size 320x240 --frames 2");
    ASSERT_EQ(0, result.status) << result.output;
    for (const std::string& path : leftovers) {
        EXPECT_FALSE(fs::exists(path)) << path;
        EXPECT_NE(std::string::npos, result.output.find("Removed the temporary file '" + path + "'")) << path;
    }
    for (const std::string& path : kept) {
        EXPECT_TRUE(fs::exists(path)) << path;
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data + "/.~save-12345678")));
    EXPECT_TRUE(fs::is_directory(data + "/.~save-aaaaaaaa"));
}

// A URL handed to the program is asked of the decision maker once the application has started, with the URL alone.
TEST_F(QPLXUIApplicationTest, AURLToOpenIsAskedOfTheDecisionMakerOnceStarted) {
    installConfiguration();
    const std::string url = "app://signed-in?code=1&state=x";
    const ProgramRun result = runHost("--headless --size 320x240 --frames 10 --open-url " + quoted(url));
    ASSERT_EQ(0, result.status) << result.output;
    const std::string::size_type asked = at(result, "open url " + url + ", 1 entries");
    ASSERT_NE(std::string::npos, asked) << result.output;
    EXPECT_LT(at(result, "activated"), asked);
    EXPECT_LT(asked, at(result, "finished"));
    EXPECT_NE(std::string::npos, result.output.find("The application opened the URL '" + url + "'.")) << result.output;
}

// What is no package ends the run at once, before anything is made for it: a game folder given as it is, or a
// mistyped path, gets no data folder (nor takes over one of a package of its name). The run says what it runs and
// names the tool that makes a package, then ends with the start's own error for a missing configuration.
TEST_F(QPLXUIApplicationTest, WhatIsNoPackageEndsTheRunSayingWhatIsThereAndMakesNothing) {
    const std::string game = folder.path + "/game";
    boost::filesystem::create_directories(game);
    std::ofstream(game + "/index.html") << "<html></html>";
    // A data folder of the old naming, by the game folder's name alone: it must stay where it is.
    const std::string oldData = folder.path + "/data/pevrixjs/game";
    boost::filesystem::create_directories(oldData);
    const std::string whatRuns = "pevrixjs runs packages, folders that hold QPLXApplicationFrameworkConfiguration.cf; "
                                 "make one of a game folder with pevrixjs-package (pevrixjs-package GAME_FOLDER "
                                 "PACKAGE).";
    const std::string missingConfiguration = "Ciphered framework configuration file (or data) not found.";
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {package, "'" + package + "' is no application package: " + whatRuns},
        {game, "'" + game + "' is no application package: " + whatRuns},
        {game + "/index.html", "'" + game + "/index.html' is no application package: " + whatRuns},
        {folder.path + "/missing", "Nothing is at '" + folder.path + "/missing': " + whatRuns},
        {game + "/index.html/package", "Nothing is at '" + game + "/index.html/package': " + whatRuns},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ProgramRun result = runHostOn(c.path, "--headless --frames 10");
        EXPECT_EQ(1, result.status) << result.output;
        EXPECT_TRUE(testsupport::Logged(result.output, "QPLX_LOG_ERROR", c.error));
        EXPECT_TRUE(testsupport::Logged(result.output, "QPLX_LOG_ERROR", missingConfiguration));
        EXPECT_LT(testsupport::positionOf(result.output, c.error),
                  testsupport::positionOf(result.output, missingConfiguration));
        EXPECT_EQ(1u, testsupport::timesLogged(result.output, missingConfiguration)) << result.output;
        EXPECT_EQ(std::string::npos, at(result, "init")) << result.output;
        EXPECT_EQ((std::vector<std::string>{folder.path + "/data/pevrixjs", oldData}),
                  entriesBelow(folder.path + "/data"));
        EXPECT_EQ(std::vector<std::string>(), entriesBelow(folder.path + "/tmp"));
    }
}

TEST_F(QPLXUIApplicationTest, ABrokenConfigurationEndsTheRunWithAnError) {
    FILE* file = fopen((package + "/QPLXApplicationFrameworkConfiguration.cf").c_str(), "wb");
    ASSERT_NE(nullptr, file);
    fputs("this was never enciphered", file);
    fclose(file);
    const ProgramRun result = runHost("--headless --frames 10");
    EXPECT_NE(0, result.status);
    EXPECT_NE(std::string::npos, result.output.find("Could not decipher the given data using the given password."))
        << result.output;
    EXPECT_EQ(std::string::npos, at(result, "init"));
    EXPECT_EQ(std::string::npos, result.output.find("is no application package")) << "it is one";
    EXPECT_EQ(std::string::npos, result.output.find("(or data) not found.")) << "it is there";
}

// The touches file's fingers reach the application's input before their frames' ticks, and their taps on a
// later pass; the touch layer switches them; a listener's exception and the file's bad lines are logged.
TEST_F(QPLXUIApplicationTest, TheTouchesFileTouchesTheApplicationFrameByFrame) {
    installConfiguration();
    const std::string touchesFile = folder.path + "/fingers.txt";
    std::ofstream(touchesFile) << "# two fingers together\n"
                                  "5 down 1 100 100\n"
                                  "5 down 2 300 100.5\n"
                                  "6 move 1 110 105\n"
                                  "6 move 2 310 100\n"
                                  "8 up 1 110 105\n"
                                  "8 cancel 2 310 100\n"
                                  "9 up 7 1 1\n"
                                  "9 down 3 nan 1\n"
                                  "9 down 3 1\n"
                                  "9 touch 3 1 1\n"
                                  "# at 30 frames a second: a double tap, then a press too long for a tap\n"
                                  "10 down 4 50 50\n"
                                  "12 up 4 50 50\n"
                                  "16 down 4 52 50\n"
                                  "18 up 4 52 50\n"
                                  "30 down 5 50 50\n"
                                  "50 up 5 50 50\n"
                                  "# the layer is off from tick 55 to 60: finger 7 goes down meanwhile\n"
                                  "56 down 6 10 10\n"
                                  "58 up 6 10 10\n"
                                  "59 down 7 20 20\n"
                                  "62 up 7 20 20\n";
    const ProgramRun result =
        runHost("--headless --size 320x240 --frames 140 --touches " + quoted(touchesFile),
                "SHELLTEST_TOUCHES=1 SHELLTEST_TOUCH_THROW=1 SHELLTEST_TOUCH_LAYER_OFF=55 SHELLTEST_TOUCH_LAYER_ON=60");
    EXPECT_EQ(0, result.status) << result.output;
    std::vector<std::string> told;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, 16, "shelltest: tick ") == 0) {
            told.push_back(line.substr(16));
        }
    }
    EXPECT_EQ((std::vector<std::string>{"4 start 0@100,100 1@300,100.5 all 0 1", "5 move 0@110,105 1@310,100 all 0 1",
                                        "7 end 0@110,105 all 1", "7 cancel 1@310,100 all", "9 start 2@50,50 all 2",
                                        "11 end 2@50,50 all", "12 tap 50,50", "15 start 3@52,50 all 3",
                                        "17 end 3@52,50 all", "18 double 52,50", "29 start 4@50,50 all 4",
                                        "49 end 4@50,50 all", "61 end 5@20,20 all",
                                        // finger 7 follows finger 6's tap, which the view saw while the layer
                                        // was off
                                        "62 double 20,20"}),
              told)
        << result.output;
    EXPECT_TRUE(testsupport::Logged(result.output, "QPLX_LOG_ERROR",
                                    "Exception notifying touch listeners: touch listener failed on purpose"));
    const std::string file = touchesFile;
    for (const std::string& warning :
         {file + " line 8: touch 7 is not down; the line is skipped.", file + " line 11: unknown source 'touch'; "
                                                                              "the line is skipped."}) {
        EXPECT_TRUE(testsupport::Logged(result.output, "QPLX_LOG_WARNING", warning));
    }
    EXPECT_NE(std::string::npos, result.output.find(file + " line 9: X is no finite number")) << result.output;
    EXPECT_NE(std::string::npos, result.output.find(file + " line 10: expected 3 words")) << result.output;
}

TEST_F(QPLXUIApplicationTest, CommandLineMistakesAreRefused) {
    for (const std::string options : {"--size 0x10", "--frames", "--frames 0", "--bogus", ""}) {
        const ProgramRun result = run(std::string(PEVRIXJS_TEST_HOST) + " " + options);
        EXPECT_EQ(2, result.status) << options;
        EXPECT_NE(std::string::npos, result.output.find("Usage: pevrixjs")) << options;
    }
}

// The user's level hides the lines below it from the program's first line on (the classes' registration is logged
// while the program loads), the option's over the environment's; a level nobody knows hides nothing and is named.
TEST_F(QPLXUIApplicationTest, TheUsersLogLevelHidesTheLinesBelowIt) {
    installConfiguration();
    const std::string unknown = "PEVRIXJS_LOG_LEVEL is 'loud', not debug, info, warning or error: it is ignored.";
    const struct {
        const char* environment;
        const char* options;
        bool debugLines;
        bool infoLines;
        std::string warning;
    } cases[] = {
        {"", "", true, true, ""},
        {"PEVRIXJS_LOG_LEVEL=info", "", false, true, ""},
        {"PEVRIXJS_LOG_LEVEL=error", "", false, false, ""},
        {"PEVRIXJS_LOG_LEVEL=error", "--log-level debug", true, true, ""},
        {"", "--log-level warning", false, false, ""},
        {"PEVRIXJS_LOG_LEVEL=loud", "", true, true, unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + c.options);
        const ProgramRun result = runHost(std::string("--headless --size 64x64 --frames 2 ") + c.options, c.environment);
        ASSERT_EQ(0, result.status) << result.output;
        EXPECT_EQ(c.debugLines, result.output.find("QPLX_LOG_DEBUG") != std::string::npos) << result.output;
        EXPECT_EQ(c.infoLines, result.output.find("QPLX_LOG_INFO") != std::string::npos) << result.output;
        EXPECT_EQ(!c.warning.empty(), result.output.find(unknown) != std::string::npos) << result.output;
        EXPECT_NE(std::string::npos, at(result, "end")) << result.output;
    }
}

TEST_F(QPLXUIApplicationTest, OpensAWindowWhenThereIsADisplay) {
    if (system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    installConfiguration();
    const ProgramRun result = run(
        std::string(PEVRIXJS_WINDOW_RUN_ENVIRONMENT) + " xvfb-run -a -s '-screen 0 640x480x24' " + PEVRIXJS_TEST_HOST +
        " --size 320x240 --frames 20 --screenshot " + quoted(screenshot) + " " + quoted(package));
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_NE(std::string::npos, at(result, "ticks 10")) << result.output;
    const testsupport::PngImage image = testsupport::readPng(screenshot);
    ASSERT_EQ(320u, image.width);
    const size_t offset = (static_cast<size_t>(image.height - 1 - 25) * image.width + 30) * 4;
    EXPECT_EQ(255, image.rgba[offset + 1]);
}

// The window's life cycle, on a shell hosted around a test's own application: no window is needed for it.
class WindowLifeCycleTest : public ::testing::Test {
protected:
    typedef void (QPLXUIApplication::*WindowNotice)();

    WindowLifeCycleTest() : recorder(std::make_shared<testsupport::NoticeRecorder>()) {}

    // A launched program over a new shell; the recorder hears from then on.
    std::unique_ptr<QPLXUIApplication> launchedProgram() {
        shell.reset(); // there is only ever one application
        shell.reset(new testsupport::HostedShell());
        std::unique_ptr<QPLXUIApplication> program(
            new QPLXUIApplication(ios::ProgramOptions(), std::move(shell->delegate)));
        shell->application->addApplicationListener(recorder);
        program->launch();
        recorder->notices.clear();
        return program;
    }

    const std::shared_ptr<testsupport::NoticeRecorder> recorder;
    std::unique_ptr<testsupport::HostedShell> shell;
};

TEST_F(WindowLifeCycleTest, LaunchingActivatesAndStartsTheFrames) {
    shell.reset(new testsupport::HostedShell());
    QPLXUIApplication program(ios::ProgramOptions(), std::move(shell->delegate));
    shell->application->addApplicationListener(recorder);
    program.launch();
    EXPECT_EQ((std::vector<std::string>{"launched", "activated"}), recorder->notices);
    EXPECT_TRUE(shell->controller->isAnimating());
}

TEST_F(WindowLifeCycleTest, FocusAndMinimisingBecomeTheLifeCycleNoticesAndStopAndStartTheFrames) {
    const WindowNotice lost = &QPLXUIApplication::focusLost;
    const WindowNotice gained = &QPLXUIApplication::focusGained;
    const WindowNotice minimised = &QPLXUIApplication::minimised;
    const WindowNotice restored = &QPLXUIApplication::restored;
    const struct {
        std::vector<WindowNotice> window;
        std::vector<std::string> notices;
        bool framesRun;
    } cases[] = {
        {{lost}, {"deactivating"}, true},
        {{lost, gained}, {"deactivating", "activated"}, true},
        {{lost, lost, gained, gained}, {"deactivating", "activated"}, true},
        {{minimised}, {"deactivating", "suspended"}, false},
        {{minimised, restored}, {"deactivating", "suspended", "activating", "activated"}, true},
        {{lost, minimised, restored}, {"deactivating", "suspended", "activating", "activated"}, true},
        // A minimised window that gets the focus is not back until it is restored.
        {{minimised, gained}, {"deactivating", "suspended"}, false},
        // Nothing to restore, nothing to activate.
        {{restored, gained}, {}, true},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const std::unique_ptr<QPLXUIApplication> program = launchedProgram();
        for (const WindowNotice notice : cases[i].window) {
            ((*program).*notice)();
        }
        EXPECT_EQ(cases[i].notices, recorder->notices) << "case " << i;
        EXPECT_EQ(cases[i].framesRun, shell->controller->isAnimating()) << "case " << i;
    }
}

TEST_F(WindowLifeCycleTest, AResizeTellsTheDrawablesSize) {
    const std::unique_ptr<QPLXUIApplication> program = launchedProgram();
    QPLXGLRenderer::SurfaceRequest request;
    request.width = 64;
    request.height = 48;
    const std::shared_ptr<QPLXGLUIView> view = QPLXGLUIView::create(request, false, shell->application);
    ASSERT_TRUE(view);
    shell->application->getUIApplicationDelegate()->setQPLXGLUIView(view);
    program->resized();
    EXPECT_EQ((std::vector<std::string>{"event 11 64x48"}), recorder->notices);
}

} // namespace
