// Games that play sounds, run as packages headless with their sound written
// to a file (--audio-out): the events against the script tests' golden
// transcripts, the file read for where its tones are; and, in the test host,
// the protection that played elements hold.

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/BuildPaths.h"
#include "support/LoopbackServer.h"
#include "support/ScriptFixturePackage.h"

namespace {

using testsupport::ProgramRun;

// The headless output: 32-bit float stereo at 48,000 Hz after a 44-byte header; 800 frames of it a display frame.
const size_t HEADER_BYTES = 44;
const size_t RATE = 48000;

// The left channel of a sound file that --audio-out wrote.
std::vector<float> leftChannel(const std::string& bytes) {
    std::vector<float> samples(bytes.size() > HEADER_BYTES ? (bytes.size() - HEADER_BYTES) / 4 : 0);
    if (!samples.empty()) {
        std::memcpy(samples.data(), bytes.data() + HEADER_BYTES, samples.size() * 4);
    }
    std::vector<float> left;
    for (size_t i = 0; i < samples.size(); i += 2) {
        left.push_back(samples[i]);
    }
    return left;
}

// The spans of sound in samples, a span ending where a display frame's worth of silence begins.
std::vector<std::pair<size_t, size_t>> soundSpans(const std::vector<float>& samples) {
    const size_t gap = RATE / 60;
    std::vector<std::pair<size_t, size_t>> spans;
    size_t silent = gap + 1;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] != 0.0f) {
            if (silent > gap) {
                spans.emplace_back(i, i + 1);
            }
            spans.back().second = i + 1;
            silent = 0;
        } else {
            ++silent;
        }
    }
    return spans;
}

class JavaScriptServiceJSCoreAudioTest : public testsupport::ScriptFixturePackage {
protected:
    void copySound(const std::string& name, const std::string& as) const {
        boost::filesystem::create_directories(package + "/game");
        boost::filesystem::copy_file(std::string(PEVRIXJS_AUDIO_FIXTURES) + "/" + name, package + "/game/" + as);
    }
};

TEST_F(JavaScriptServiceJSCoreAudioTest, AFilePlayedAtOnceFiresItsEventsInOrderAndIsHeardForItsLength) {
    copyFixture("sounds");
    copyScriptFixtures({"audio-helpers.js"});
    copySound("sine-0.5s-44100.ogg", "sine-0.5s-44100.ogg");
    configure();
    const std::string sound = folder.path + "/sound.wav";
    const ProgramRun result = run(PEVRIXJS_PROGRAM, 240, "--audio-out '" + sound + "'");
    ASSERT_EQ(0, result.status) << result.output;
    expectLines(scriptGolden("audio-play-order"), consoleLines(result.output), result.output);

    // Two half-second tones with silence around them; the file is as long as the run.
    const std::vector<float> left = leftChannel(readFile(sound));
    EXPECT_EQ(240u * RATE / 60, left.size());
    const std::vector<std::pair<size_t, size_t>> spans = soundSpans(left);
    ASSERT_EQ(2u, spans.size()) << result.output;
    for (const auto& span : spans) {
        EXPECT_NEAR(RATE / 2.0, static_cast<double>(span.second - span.first), RATE / 60.0);
        EXPECT_GT(*std::max_element(left.begin() + static_cast<std::ptrdiff_t>(span.first),
                                    left.begin() + static_cast<std::ptrdiff_t>(span.second)),
                  0.3f);
    }
    // The second started 200 ms after the first ended, and then once loaded from the shared file.
    EXPECT_GE(spans[1].first - spans[0].second, RATE / 5 - RATE / 60);
}

TEST_F(JavaScriptServiceJSCoreAudioTest, CallSequencesFireTheirEventsAndLeaveTheirState) {
    copyFixture("audio-sequences");
    copyScriptFixtures({"audio-helpers.js"});
    copySound("sine-0.5s-44100.ogg", "sine-0.5s-44100.ogg");
    copySound("ramp-mono-44100.wav", "ramp-mono-44100.wav");
    configure(withProbe());
    // Loads take the system's time, which headless frames do not follow: the game ends the run once done.
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS);
    ASSERT_EQ(0, result.status) << result.output;
    // Each sequence's transcript follows its "=== <name>" line.
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> sections;
    for (const std::string& line : consoleLines(result.output)) {
        if (line.compare(0, 4, "=== ") == 0) {
            names.push_back(line.substr(4));
            sections.emplace_back();
        } else if (!sections.empty()) {
            sections.back().push_back(line);
        }
    }
    EXPECT_EQ((std::vector<std::string>{"play-pause-play", "play-twice", "restart-after-ended", "pause-after-ended",
                                        "pause-before-load", "played-then-given-src", "same-src-twice",
                                        "failed-src-again", "new-src-after-a-pending-play"}),
              names)
        << result.output;
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        expectLines(scriptGolden("audio-sequence-" + names[i]), sections[i], "");
    }
}

TEST_F(JavaScriptServiceJSCoreAudioTest, SoundsStartedAndForgottenHoldNoElementOnceEnded) {
    copyFixture("fire-and-forget");
    copySound("ramp-mono-44100.wav", "ramp.wav");
    configure(withProbe());
    // Loads take the system's time, which headless frames do not follow: the game ends the run once done.
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS);
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_EQ(std::vector<std::string>{"200 sounds ended, 1 failed; protected count as before: true"},
              consoleLines(result.output))
        << result.output;
}

// A memory warning of the simulation file reaches the script service and the audio system: the first file of an
// element given a second one is then used by no sound, and its buffer goes. Loads take the system's time, which
// frames do not follow, so warnings come every 30 frames and the game ends the run 120 frames after it is ready.
TEST_F(JavaScriptServiceJSCoreAudioTest, ASimulatedMemoryWarningFreesTheSoundsNoElementUses) {
    copySound("ramp-mono-44100.wav", "first.wav");
    copySound("ramp-stereo-22050.wav", "second.wav");
    writeGameFile("game/index.html", R"(<html><body><script>
var element = new Audio("first.wav");
var loads = 0;
element.addEventListener("canplaythrough", function () {
    if (++loads === 1) {
        element.src = "second.wav";
    } else if (loads === 2) {
        console.log("second file loaded");
        var frames = 0;
        (function wait() {
            if (++frames === 120) {
                ext.QPLX_TEST_PROBE.makeCall("endRun");
            } else {
                requestAnimationFrame(wait);
            }
        })();
    }
});
</script></body></html>)");
    configure(withProbe());
    std::string lines = "1 memory leak\n";
    for (unsigned frame = 30; frame <= 60000; frame += 30) {
        lines += std::to_string(frame) + " memory warning\n";
    }
    const std::string simulation = folder.path + "/memory.simulate";
    writeFile(simulation, lines);
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS, "--simulate '" + simulation + "'");
    ASSERT_EQ(0, result.status) << result.output;
    ASSERT_EQ(std::vector<std::string>{"second file loaded"}, consoleLines(result.output)) << result.output;
    EXPECT_TRUE(contains(scriptTranscript(result.output), "WARNING Received memory warning")) << result.output;
    size_t freed = 0;
    for (size_t at = result.output.find("Deleted 1 unused audio buffers"); at != std::string::npos;
         at = result.output.find("Deleted 1 unused audio buffers", at + 1)) {
        ++freed;
    }
    EXPECT_EQ(1u, freed) << result.output;
    EXPECT_TRUE(logged(result.output, "WARNING", simulation + " line 1: expected: warning; the line is skipped."))
        << result.output;
}

// Files the system decoder reads and a URL play; a missing URL and files that are no sound fail with the engine's
// text.
TEST_F(JavaScriptServiceJSCoreAudioTest, SoundsOfEverySourcePlayAndBadOnesFailWithTheEngineText) {
    const testsupport::LoopbackServer server;
    ASSERT_TRUE(server.isRunning());
    copyFixture("audio-sources");
    copyScriptFixtures({"audio-helpers.js"});
    for (const char* name :
         {"sine-mono-22050.mp3", "sine-stereo-44100.m4a", "no-riff.wav", "random.ogg", "truncated.ogg"}) {
        copySound(name, name);
    }
    std::string hex;
    for (const unsigned char byte : readFile(std::string(PEVRIXJS_AUDIO_FIXTURES) + "/sine-0.5s-44100.ogg")) {
        static const char* const digits = "0123456789abcdef";
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    writeGameFile("game/base.js", "var base = '" + server.url("") + "';\nvar toneHex = '" + hex + "';\n");
    configure(withProbe());
    // Loads take the system's time, which headless frames do not follow: the game ends the run once done.
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS);
    ASSERT_EQ(0, result.status) << result.output;
    std::vector<std::string> lines = consoleLines(result.output);
    // Loads finish in any order; each element's own lines keep theirs.
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& left, const std::string& right) {
        return left.substr(0, left.find(' ')) < right.substr(0, right.find(' '));
    });
    expectLines(scriptGolden("audio-sources"), lines, result.output);
    for (const std::string& line : scriptGolden("audio-sources-log")) {
        const std::string text = line.substr(line.find("] ") + 2);
        EXPECT_TRUE(logged(result.output, "ERROR", text)) << text;
    }
}

// The sample game (./run.sh) chimes on every hit of its ball: with its touches file it scores three times, and each
// hit is heard for a tenth of a second from the frame it happens in.
TEST_F(JavaScriptServiceJSCoreAudioTest, TheSampleGameChimesOnEveryHit) {
    const std::string sound = folder.path + "/sample.wav";
    const ProgramRun result = testsupport::runProgram(
        "timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='" + folder.path + "/data' " + PEVRIXJS_PROGRAM +
        " --headless --frames 270 --touches '" + PEVRIXJS_SAMPLE_TOUCHES + "' --audio-out '" + sound + "' '" +
        PEVRIXJS_SAMPLE_PACKAGE + "'");
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("QPLX_LOG_ERROR")) << result.output;
    const std::vector<std::string> hits = {"score 1", "score 2", "score 3"};
    ASSERT_EQ(hits, linesWith(consoleLines(result.output), "score ")) << result.output;
    const std::vector<std::pair<size_t, size_t>> spans = soundSpans(leftChannel(readFile(sound)));
    ASSERT_EQ(hits.size(), spans.size()) << result.output;
    for (const auto& span : spans) {
        EXPECT_NEAR(RATE / 10.0, static_cast<double>(span.second - span.first), RATE / 30.0);
    }
    // The ball takes 100 frames from one hit to the next.
    EXPECT_NEAR(100.0 * RATE / 60, static_cast<double>(spans[2].first - spans[1].first), RATE / 60.0);
}

} // namespace
