// Runs the program (the test host, with a service that shows dialogs) headless
// with a simulation file that answers them, and compares what the dialogs and
// their listeners said with a golden transcript.

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "com/tessarine/core/Types.h"
#include "support/BuildPaths.h"
#include "support/ProgramRun.h"
#include "support/StorageRoots.h"

namespace {

using testsupport::ProgramRun;
using testsupport::shellQuoted;

const std::string FIXTURES = PEVRIXJS_DIALOG_FIXTURES;

// The lines of a run that a transcript holds: the dialogs' (module "GUI") and their listeners' ("dialogtest:"),
// and the simulation file's warnings, without what changes from build to build (functions, source lines, paths).
std::vector<std::string> transcriptOf(const std::string& output) {
    static const std::regex logLine("QPLX_LOG_([A-Z]+): \\[([A-Za-z]+)\\] Invoked in .*? line [0-9]+: (.*)");
    // Strips the exception's type and source position but keeps its text and the ending:
    // "FooException: bad at x.cpp:12; the line is skipped." becomes "bad; the line is skipped."
    static const std::regex decoration("[A-Za-z]+Exception: (.*) at .*:[0-9]+(; the line is skipped\\.)");
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        std::smatch match;
        if (line.compare(0, 12, "dialogtest: ") == 0) {
            lines.push_back(line);
        } else if (std::regex_match(line, match, logLine)) {
            std::string message = match[3];
            const std::string::size_type file = message.find(FIXTURES + "/");
            if (file != std::string::npos) {
                // The extra 1 takes the slash with it, which leaves the bare file name.
                message.erase(file, FIXTURES.size() + 1);
            }
            message = std::regex_replace(message, decoration, "$1$2");
            // Warnings about the simulation file are recognised by their text, whatever module
            // logs them; other lines count only when the module is GUI.
            if (match[2] == "GUI" || message.find(".simulate line ") != std::string::npos) {
                lines.push_back(std::string(match[1]) + " [" + std::string(match[2]) + "] " + message);
            }
        }
    }
    return lines;
}

// Each test gets its own temporary folder with a package, so runs share no data. The TEST_F cases
// below use the same fixture but have no parameter, so they must not call GetParam().
class SimulatedDialogsTest : public ::testing::TestWithParam<std::string> {
protected:
    SimulatedDialogsTest() : package(folder.path + "/package") {
        boost::filesystem::create_directories(package);
        boost::filesystem::create_directories(folder.path + "/tmp");
        boost::filesystem::copy_file(std::string(PEVRIXJS_DIALOG_CONFIGURATION) +
                                         "/QPLXApplicationFrameworkConfiguration.cf",
                                     package + "/QPLXApplicationFrameworkConfiguration.cf");
    }

    // Runs the host without a display for a fixed number of frames. Data and temporary files go to
    // the test's folder, and timeout turns a hang into a failing status. Paths are quoted for the
    // shell but scenario is not, so it must be a plain word.
    ProgramRun runScenario(const std::string& scenario, const std::string& simulation, uint32 frames) const {
        return testsupport::runProgram(
            "timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + shellQuoted(folder.path + "/data") +
            " TMPDIR=" + shellQuoted(folder.path + "/tmp") + " DIALOGTEST_SCENARIO=" + scenario + " " +
            PEVRIXJS_TEST_HOST + " --headless --size 320x240 --frames " + std::to_string(frames) + " --simulate " +
            shellQuoted(simulation) + " " + shellQuoted(package));
    }

    // Must stay declared before package, whose initialiser reads folder.path; members are
    // initialised in the order of declaration.
    testsupport::TemporaryFolder folder;
    const std::string package;
};

TEST_P(SimulatedDialogsTest, AnswersTheDialogsInShowOrderAsTheGoldenTranscriptSays) {
    // One name selects the scenario, the simulation file and the transcript, so a new case needs
    // both files and an entry in the list of values below.
    const std::string name = GetParam();
    const ProgramRun result = runScenario(name, FIXTURES + "/" + name + ".simulate", 12);
    ASSERT_EQ(0, result.status) << result.output;

    std::ifstream golden(FIXTURES + "/" + name + ".transcript");
    ASSERT_TRUE(golden.good()) << "no golden transcript " << name;
    std::vector<std::string> expected;
    for (std::string line; std::getline(golden, line);) {
        expected.push_back(line);
    }
    const std::vector<std::string> made = transcriptOf(result.output);
    // Holds the whole transcript as plain lines, easier to read in a failure message, or to
    // compare with the golden file, than the printed vectors.
    std::ostringstream shown;
    for (const std::string& line : made) {
        shown << line << "\n";
    }
    EXPECT_EQ(expected, made) << name << " made:\n" << shown.str();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SimulatedDialogsTest,
                         ::testing::Values("message-boxes", "text-dialogs", "progress-dialogs", "throwing-listeners",
                                           "bad-lines"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "bad-lines" becomes "bad_lines".
                             std::string name = info.param;
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

TEST_F(SimulatedDialogsTest, AnUnreadableSimulationFileFailsTheRunBeforeItStarts) {
    const ProgramRun result = runScenario("message-boxes", folder.path + "/missing.simulate", 5);
    EXPECT_EQ(1, result.status) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("missing.simulate' cannot be read")) << result.output;
    // No dialog line at all shows that the run stopped before the scenario's service could show
    // its first box.
    EXPECT_EQ(std::string::npos, result.output.find("[GUI]")) << result.output;
}

TEST_F(SimulatedDialogsTest, WithoutASimulationFileDialogsStayOpen) {
    // The command is spelled out because runScenario always passes --simulate. The box must be
    // shown, yet no listener may report an answer.
    const ProgramRun result = testsupport::runProgram(
        "timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR=" + shellQuoted(folder.path + "/tmp") +
        " XDG_DATA_HOME=" + shellQuoted(folder.path + "/data") + " DIALOGTEST_SCENARIO=message-boxes " +
        PEVRIXJS_TEST_HOST + " --headless --frames 5 " + shellQuoted(package));
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("Message box shown: title \"Nobody\"")) << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("dialogtest: ")) << result.output;
}

// In a window the user answers GTK's box (DialogsInAWindowTest); with a simulation file, the file answers instead.
TEST_F(SimulatedDialogsTest, InAWindowTheSimulationFileAnswersTheBoxes) {
    // The shell's command -v returns a nonzero status when the tool is missing; the test is then
    // skipped, not failed.
    if (system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    // Leaves out --headless, so the host opens a real window on a virtual screen; -a lets xvfb-run
    // pick a free display number.
    const ProgramRun result = testsupport::runProgram(
        "timeout 120 env " + std::string(PEVRIXJS_WINDOW_RUN_ENVIRONMENT) +
        " TMPDIR=" + shellQuoted(folder.path + "/tmp") + " XDG_DATA_HOME=" + shellQuoted(folder.path + "/data") +
        " DIALOGTEST_SCENARIO=message-boxes xvfb-run -a -s '-screen 0 640x480x24' " + PEVRIXJS_TEST_HOST +
        " --size 320x240 --frames 12 --simulate " + shellQuoted(FIXTURES + "/message-boxes.simulate") + " " +
        shellQuoted(package));
    ASSERT_EQ(0, result.status) << result.output;
    // Checks only the two listeners' answers, not a whole transcript as the headless runs do.
    EXPECT_NE(std::string::npos, result.output.find("dialogtest: first heard button 0")) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("dialogtest: second heard button 1")) << result.output;
}

} // namespace
