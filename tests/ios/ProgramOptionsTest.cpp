/*
 * Turns lists of command-line words into ProgramOptions values and checks the fields that come
 * out. The words go through the local parse helper, which puts a program name in front and calls
 * the static ProgramOptions::parse. The request field tells the outcome: RUN for a good line,
 * MISTAKE with a message for a refused one, HELP when help is asked for. The headless default
 * depends on the display variables of the environment, so the test of the defaults sets these
 * before it parses.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ios/ProgramOptions.h"
#include "support/StorageRoots.h"

using ios::ProgramOptions;

namespace {

// The list is taken by value because argv needs writable characters: the pointers lead into this
// local copy, which lives until the parser has returned.
ProgramOptions parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "pevrixjs");
    std::vector<char*> argv;
    // The program name has to be inserted before this loop, since a later insertion could move the
    // strings and leave the collected pointers dangling. An empty argument still gives a valid
    // pointer, to its terminating zero.
    for (std::string& argument : arguments) {
        argv.push_back(&argument[0]);
    }
    return ProgramOptions::parse(static_cast<int>(argv.size()), argv.data());
}

TEST(ProgramOptionsTest, ReadsEveryOption) {
    const ProgramOptions options =
        parse({"--headless", "--size", "320x200", "--frames", "120", "--screenshot", "out.png", "--gles1", "--simulate",
               "answers.simulate", "--touches", "fingers.txt", "--audio-out", "out.wav", "--log-level", "warning",
               "--open-url", "app://signed-in?code=1", "--memory-budget", "2048", "game"});
    EXPECT_EQ(ProgramOptions::RUN, options.request);
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(320u, options.width);
    EXPECT_EQ(200u, options.height);
    EXPECT_EQ(120u, options.frames);
    EXPECT_EQ("out.png", options.screenshot);
    EXPECT_TRUE(options.openGLES1);
    EXPECT_EQ("answers.simulate", options.simulate);
    EXPECT_EQ("fingers.txt", options.touches);
    EXPECT_EQ("out.wav", options.audioOutput);
    EXPECT_EQ(2, options.logLevel);
    EXPECT_EQ("app://signed-in?code=1", options.openURL);
    // The field counts MiB and memoryBudgetBytes shifts it by 20 bits: 2048 becomes 2147483648,
    // one more than a signed 32-bit number holds.
    EXPECT_EQ(2048u, options.memoryBudgetMiB);
    EXPECT_EQ("game", options.applicationFolder);
    // The user's choice wins, even past the share of the memory the process has that the default takes.
    EXPECT_EQ(2048ULL << 20, options.memoryBudgetBytes());
    EXPECT_NE(std::string::npos, ProgramOptions::usage().find("--simulate FILE"));
    EXPECT_NE(std::string::npos, ProgramOptions::usage().find("--touches FILE"));
    EXPECT_NE(std::string::npos, ProgramOptions::usage().find("--open-url URL"));
    EXPECT_NE(std::string::npos, ProgramOptions::usage().find("--memory-budget MB"));
}

TEST(ProgramOptionsTest, DefaultsFollowTheDisplay) {
    {
        // With both display variables cleared, the result does not depend on the desktop session
        // the test runs in.
        testsupport::ScopedEnvironmentVariable x11("DISPLAY", nullptr);
        testsupport::ScopedEnvironmentVariable wayland("WAYLAND_DISPLAY", nullptr);
        const ProgramOptions options = parse({"game"});
        EXPECT_TRUE(options.headless);
        EXPECT_EQ(1024u, options.width);
        EXPECT_EQ(768u, options.height);
        EXPECT_EQ(0u, options.frames);
        EXPECT_FALSE(options.openGLES1);
        EXPECT_EQ("", options.simulate);
        EXPECT_EQ("", options.audioOutput);
        EXPECT_EQ(-1, options.logLevel);
        // Zero means that no budget was chosen, and the default limit applies. The option itself
        // refuses 0, so the two cases cannot be confused; the same holds for frames.
        EXPECT_EQ(0u, options.memoryBudgetMiB);
        EXPECT_EQ(::com::tessarine::core::util::MemoryBudget::defaultLimit(), options.memoryBudgetBytes());
    }
    testsupport::ScopedEnvironmentVariable x11("DISPLAY", ":7");
    EXPECT_FALSE(parse({"game"}).headless);
    // In a window the sound goes to the sound card: there is no render to write.
    EXPECT_EQ(ProgramOptions::MISTAKE, parse({"--audio-out", "out.wav", "game"}).request);
    EXPECT_EQ("out.wav", parse({"--headless", "--audio-out", "out.wav", "game"}).audioOutput);
    EXPECT_TRUE(parse({"--headless", "game"}).headless);
}

TEST(ProgramOptionsTest, RefusesMistakes) {
    // Besides malformed and overflowing numbers, the list covers empty values, options whose value
    // is missing at the end, an unknown option, and no folder or two of them.
    const std::vector<std::vector<std::string>> mistakes = {
        {},
        {"--size", "0x10", "game"},
        {"--size", "10", "game"},
        {"--size", "99999x10", "game"},
        {"--size", "-1x10", "game"},
        {"--frames", "0", "game"},
        {"--frames", "12abc", "game"},
        {"--frames", "99999999999999999999999", "game"},
        {"game", "--frames"},
        {"--screenshot", "", "game"},
        {"--simulate", "", "game"},
        {"game", "--simulate"},
        {"--touches", "", "game"},
        {"game", "--touches"},
        {"--headless", "--audio-out", "", "game"},
        {"--headless", "game", "--audio-out"},
        {"--log-level", "loud", "game"},
        {"game", "--log-level"},
        {"--open-url", "", "game"},
        {"game", "--open-url"},
        {"--memory-budget", "0", "game"},
        {"--memory-budget", "1048577", "game"},
        {"--memory-budget", "1.5", "game"},
        {"game", "--memory-budget"},
        {"--fullscreen", "game"},
        {"one", "two"},
    };
    for (const auto& arguments : mistakes) {
        const ProgramOptions options = parse(arguments);
        EXPECT_EQ(ProgramOptions::MISTAKE, options.request) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(options.mistake.empty());
    }
    // Help wins here although an unknown option follows it.
    EXPECT_EQ(ProgramOptions::HELP, parse({"--help", "--bogus"}).request);
}

} // namespace
