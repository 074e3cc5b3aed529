// Runs the program itself (a build of it with one test service) on small
// application packages and reads what it did from its output and its screenshot.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <boost/filesystem.hpp>
#include <cstdio>
#include <string>

#include "support/PngFiles.h"
#include "support/StorageRoots.h"

namespace {

struct ProgramRun {
    int status = -1;
    std::string output;
};

// Runs command through the shell, its output and errors read together.
ProgramRun run(const std::string& command) {
    ProgramRun result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, read);
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

class QPLXUIApplicationTest : public ::testing::Test {
protected:
    QPLXUIApplicationTest() : package(folder.path + "/package"), screenshot(folder.path + "/frame.png") {
        boost::filesystem::create_directories(package);
        // The program keeps its data and temporary files in the test's folder.
        setenv("XDG_DATA_HOME", (folder.path + "/data").c_str(), 1);
        setenv("TMPDIR", (folder.path + "/tmp").c_str(), 1);
        boost::filesystem::create_directories(folder.path + "/tmp");
    }

    void installConfiguration() const {
        boost::filesystem::copy_file(std::string(PEVRIXJS_SHELL_FIXTURES) + "/QPLXApplicationFrameworkConfiguration.cf",
                                     package + "/QPLXApplicationFrameworkConfiguration.cf");
    }

    ProgramRun runHost(const std::string& options) const {
        return run(std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + PEVRIXJS_TEST_HOST + " " + options + " " +
                   quoted(package));
    }

    // Where a notice stands in the output; npos when it is not there.
    static std::string::size_type at(const ProgramRun& result, const std::string& notice) {
        return result.output.find("shelltest: " + notice + "\n");
    }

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
    EXPECT_LT(init, launched);
    EXPECT_LT(launched, activated);
    EXPECT_LT(activated, finished);
    EXPECT_LT(finished, ended);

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

INSTANTIATE_TEST_SUITE_P(OpenGLES, HeadlessRun, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Version1" : "Version2";
                         });

TEST_F(QPLXUIApplicationTest, AMissingConfigurationEndsTheRunWithAnError) {
    const ProgramRun result = runHost("--headless --frames 10");
    EXPECT_NE(0, result.status);
    EXPECT_NE(std::string::npos, result.output.find("QPLX_LOG_ERROR: ")) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("Ciphered framework configuration file (or data) not found."))
        << result.output;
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
}

TEST_F(QPLXUIApplicationTest, CommandLineMistakesAreRefused) {
    for (const std::string options : {"--size 0x10", "--frames", "--frames 0", "--bogus", ""}) {
        const ProgramRun result = run(std::string(PEVRIXJS_TEST_HOST) + " " + options);
        EXPECT_EQ(2, result.status) << options;
        EXPECT_NE(std::string::npos, result.output.find("Usage: pevrixjs")) << options;
    }
}

TEST_F(QPLXUIApplicationTest, OpensAWindowWhenThereIsADisplay) {
    if (system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    installConfiguration();
    const ProgramRun result = run(std::string("DBUS_SESSION_BUS_ADDRESS=disabled: xvfb-run -a -s '-screen 0 640x480x24' ") +
                           PEVRIXJS_TEST_HOST + " --size 320x240 --frames 20 --screenshot " + quoted(screenshot) + " " +
                           quoted(package));
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_NE(std::string::npos, at(result, "ticks 10")) << result.output;
    const testsupport::PngImage image = testsupport::readPng(screenshot);
    ASSERT_EQ(320u, image.width);
    const size_t offset = (static_cast<size_t>(image.height - 1 - 25) * image.width + 30) * 4;
    EXPECT_EQ(255, image.rgba[offset + 1]);
}

} // namespace
