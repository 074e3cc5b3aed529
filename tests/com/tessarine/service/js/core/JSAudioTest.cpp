#include <gtest/gtest.h>

#include <unistd.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "com/tessarine/service/js/WebKitContext.h"
#include "ios/com/tessarine/core/net/IOSXMLHttpRequest.h"
#include "ios/com/tessarine/core/util/IOSWebUtils.h"
#include "ios/vantro/audio/IOSAudioSystem.h"
#include "support/GoldenTranscripts.h"
#include "support/LoopbackServer.h"
#include "support/ScriptTestHost.h"
#include "support/StorageRoots.h"
#include "support/TestApplication.h"
#include "vantro/audio/AudioFixtures.h"
#include "vantro/threading/ThreadPool.h"

// The engine's own statistics of its heap, protected values among them.
extern "C" JSObjectRef JSGetMemoryUsageStatistics(JSContextRef ctx);
extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef ctx);

namespace {

using com::tessarine::core::io::FileSystem;
using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::utils::JSUtilities;
using testsupport::ScriptTestHost;

// Frames of output one game frame renders: a sixtieth of a second of the headless output.
const uint32 FRAME_SAMPLES = vantro::audio::IOSAudioSystem::HEADLESS_SAMPLE_RATE / 60;
const char* const TONE = "sine-0.5s-44100.ogg";

std::string hexOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream hex;
    const char* const digits = "0123456789abcdef";
    for (std::istreambuf_iterator<char> it(file), end; it != end; ++it) {
        const unsigned char byte = static_cast<unsigned char>(*it);
        hex << digits[byte >> 4] << digits[byte & 15];
    }
    return hex.str();
}

/*!
 A game's scripts with the platform's audio system on its headless loopback
 output: the element's sound files in the game folder, audio-helpers.js run,
 and frames that run the main loop and then render one frame of sound, whose
 left channel is kept in output. Each transcript line is remembered with the
 frame in which it was written.
*/
class JSAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        application->webUtils = std::make_shared<ios::com::tessarine::core::util::IOSWebUtils>();
        application->xmlHttpRequest = std::make_shared<ios::com::tessarine::core::net::IOSXMLHttpRequest>();
        application->threadPool = std::make_shared<vantro::threading::ThreadPool>(3);
        audio = std::make_shared<vantro::audio::IOSAudioSystem>();
        audio->configureOutput(true, "");
        audio->startAudioSystem();
        application->musicAndSound = audio;
        host.reset(new ScriptTestHost());
        boost::filesystem::create_directories(storage.packageFolder + "/game");
        for (const char* name : {TONE, "sine-3s-44100.ogg", "ramp-mono-44100.wav", "ramp-10s-16000.wav",
                                 "sine-mono-22050.mp3", "sine-stereo-44100.m4a", "random.ogg", "no-riff.wav",
                                 "truncated.ogg"}) {
            boost::filesystem::copy_file(testsupport::audioFixture(name), storage.packageFolder + "/game/" + name);
        }
        WebKitContext::getInstance()->setBaseLocation(FileSystem::APP_STORAGE, "game");
        host->evaluateFixture("audio-helpers.js");
    }

    void TearDown() override {
        host.reset();
        application->musicAndSound.reset();
        audio.reset();
        application->threadPool.reset();
    }

    void run(const std::string& script) { ASSERT_NE(nullptr, host->evaluate(script)) << script; }

    std::vector<std::string> transcript() {
        std::vector<JSValueRef> values;
        JSUtilities::arrayToVector(host->context(), host->globalAsObject("transcript"), values);
        std::vector<std::string> lines;
        for (const JSValueRef value : values) {
            lines.push_back(host->text(value));
        }
        return lines;
    }

    // One game frame: what the main loop has due, then a frame of sound.
    void frame() {
        host->runMainLoop();
        const size_t known = lineFrames.size();
        const std::vector<std::string> lines = transcript();
        for (size_t i = known; i < lines.size(); ++i) {
            lineFrames.push_back(frames);
        }
        std::vector<float32> samples;
        audio->renderLoopback(FRAME_SAMPLES, samples);
        for (size_t i = 0; i < samples.size(); i += vantro::audio::IOSAudioSystem::HEADLESS_CHANNELS) {
            output.push_back(samples[i]);
        }
        ++frames;
    }

    // Frames until done answers true (false after about ten seconds of them, however fast they go).
    bool framesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 10000; ++i) {
            if (done()) {
                return true;
            }
            frame();
            usleep(1000);
        }
        return done();
    }

    void framesFor(int count) {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }

    // How often line is in the transcript.
    int count(const std::string& line) {
        const std::vector<std::string> lines = transcript();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&line](const std::string& made) {
            return made.compare(0, line.size(), line) == 0;
        }));
    }

    bool framesUntilLine(const std::string& line, int occurrence = 1) {
        return framesUntil([this, &line, occurrence]() { return count(line) >= occurrence; });
    }

    // The frame in which the first line beginning with line was written; -1 when none was.
    int frameOfLine(const std::string& line) {
        const std::vector<std::string> lines = transcript();
        for (size_t i = 0; i < lines.size() && i < lineFrames.size(); ++i) {
            if (lines[i].compare(0, line.size(), line) == 0) {
                return lineFrames[i];
            }
        }
        return -1;
    }

    // The first output sample from from on that is not silence; output.size() when none is.
    size_t firstSound(size_t from = 0) const {
        for (size_t i = from; i < output.size(); ++i) {
            if (output[i] != 0.0f) {
                return i;
            }
        }
        return output.size();
    }

    // Where the sound that is heard at from ends: the first sample after which gap samples are silent.
    size_t endOfSound(size_t from, size_t gap = FRAME_SAMPLES) const {
        size_t last = from;
        for (size_t i = from; i < output.size(); ++i) {
            if (output[i] != 0.0f) {
                last = i;
            } else if (i - last > gap) {
                break;
            }
        }
        return last + 1;
    }

    float32 peak(size_t from, size_t to) const {
        float32 loudest = 0.0f;
        for (size_t i = from; i < to && i < output.size(); ++i) {
            loudest = std::max(loudest, std::fabs(output[i]));
        }
        return loudest;
    }

    int protectedObjects() {
        const JSObjectRef statistics = JSGetMemoryUsageStatistics(host->context());
        return JSUtilities::getPropertyAsInt32(host->context(), statistics, "protectedObjectCount", -1);
    }

    // The [JS] lines of captured log output, as the console shows them.
    static std::vector<std::string> scriptLog(const std::string& captured) {
        std::vector<std::string> lines;
        for (const std::string& line : ScriptTestHost::consoleTranscript(captured)) {
            if (line.find("[JS] ") != std::string::npos && line.find("QPLX_LOG_DEBUG") == std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    testsupport::StorageRoots storage;
    testsupport::PublishedApplication application;
    std::shared_ptr<vantro::audio::IOSAudioSystem> audio;
    std::unique_ptr<ScriptTestHost> host;
    std::vector<float32> output;
    std::vector<int> lineFrames;
    int frames = 0;
};

TEST_F(JSAudioTest, ElementsOfEveryOriginShareTheClassDefaultsAndTheWayValuesAreKept) {
    host->loadPageFixture("audio-page.xhtml");
    host->evaluateFixture("audio-properties.js");
    testsupport::ExpectGoldenTranscript("audio-properties", transcript());

    // A pause does not take from an element of the page the protection the page gives it.
    run("document.getElementById('music').play(); document.getElementById('music').pause();");
    JSSynchronousGarbageCollectForDebugging(host->context());
    EXPECT_EQ("sine-0.5s-44100.ogg", host->text(host->evaluate("document.getElementById('music').src")));
}

TEST_F(JSAudioTest, AFilePlayedAtOnceFiresItsEventsInOrderAndIsHeardFromTheFrameAfterCanPlayThrough) {
    run(std::string("var a = watch(new Audio('") + TONE + "'), 'a'); a.play();");
    ASSERT_TRUE(framesUntilLine("a ended"));
    framesFor(10);
    const size_t start = firstSound();
    ASSERT_LT(start, output.size());
    // A sine starts at 0: its first samples may be silent ones.
    EXPECT_NEAR(static_cast<double>(frameOfLine("a canplaythrough")) * FRAME_SAMPLES, static_cast<double>(start), 4.0);
    const size_t end = endOfSound(start);
    // Half a second, then silence to the end.
    EXPECT_NEAR(24000.0, static_cast<double>(end - start), FRAME_SAMPLES);
    EXPECT_EQ(output.size(), firstSound(end));
    EXPECT_GT(peak(start, end), 0.3f);

    // The decoded file is shared: a second element of it learns no file facts.
    run(std::string("var b = watch(new Audio('") + TONE + "'), 'b'); b.play();");
    ASSERT_TRUE(framesUntilLine("b ended"));
    testsupport::ExpectGoldenTranscript("audio-play-order", transcript());
}

// A step of a call sequence: once wait has been written (occurrence times; at once when empty), run script.
struct Step {
    std::string wait;
    int occurrence;
    std::string script;
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
    // The sequence has finished once this has been written; then ten more frames run.
    std::string last;
    int lastOccurrence;
};

TEST_F(JSAudioTest, CallSequencesFireTheirEventsAndLeaveTheirState) {
    const std::string tone = std::string("'") + TONE + "'";
    const std::string made = "var a = watch(new Audio(" + tone + "), 'a');";
    const std::string state = "note('state ' + stateOf(a));";
    const Sequence sequences[] = {
        {"play-pause-play", {{"", 0, made + "a.play(); a.pause(); a.play();"}}, "a ended", 1},
        {"play-twice", {{"", 0, made + "a.play(); a.play();"}}, "a ended", 1},
        {"restart-after-ended",
         {{"", 0, made + "a.play();"}, {"a ended", 1, state + "a.play();" + state}},
         "a ended",
         2},
        {"pause-after-ended", {{"", 0, made + "a.play();"}, {"a ended", 1, "a.pause();" + state}}, "state", 1},
        {"pause-before-load", {{"", 0, made + "a.play(); a.pause();"}}, "a ended", 1},
        {"played-then-given-src",
         {{"", 0, "var a = watch(new Audio(), 'a'); a.play();" + state}, {"state", 1, "a.src = " + tone + ";"}},
         "a ended",
         1},
        {"same-src-twice", {{"", 0, made + "a.src = " + tone + "; a.src = " + tone + "; a.play();"}}, "a ended", 1},
        {"failed-src-again",
         {{"", 0, "var a = watch(new Audio('missing.ogg'), 'a'); a.play();"},
          {"a error", 1, "a.src = 'missing.ogg';" + state}},
         "state",
         1},
        // Once a play waited for the first load, a later src loads without playing.
        {"new-src-after-a-pending-play",
         {{"", 0, "var a = watch(new Audio(), 'a'); a.play(); a.src = " + tone + ";"},
          {"a ended", 1, "a.src = 'ramp-mono-44100.wav';"}},
         "a canplaythrough",
         2},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        run("transcript.length = 0;");
        for (const Step& step : sequence.steps) {
            if (!step.wait.empty()) {
                ASSERT_TRUE(framesUntilLine(step.wait, step.occurrence));
            }
            run(step.script);
        }
        ASSERT_TRUE(framesUntilLine(sequence.last, sequence.lastOccurrence));
        framesFor(40);
        run(state);
        testsupport::ExpectGoldenTranscript(std::string("audio-sequence-") + sequence.name, transcript());
        run("a.dispose();");
    }
}

TEST_F(JSAudioTest, OutputFollowsLoopVolumeAndPosition) {
    // Looping, set before the load: the tone wraps and never ends.
    run("var looping = watch(new Audio('ramp-mono-44100.wav'), 'looping'); looping.loop = true; looping.play();");
    ASSERT_TRUE(framesUntilLine("looping canplaythrough"));
    const size_t loopStart = output.size();
    framesFor(60);
    EXPECT_EQ(0, count("looping ended"));
    EXPECT_EQ(output.size(), endOfSound(firstSound(loopStart), 4)) << "a second of a quarter-second file, no gap";
    run("looping.pause();");

    // A tenth of the volume is a tenth of the output.
    run(std::string("var loud = watch(new Audio('") + TONE + "'), 'loud'); loud.play();");
    ASSERT_TRUE(framesUntilLine("loud ended"));
    const size_t loudStart = firstSound(loopStart + 60 * FRAME_SAMPLES);
    const float32 loudPeak = peak(loudStart, endOfSound(loudStart));
    run(std::string("var soft = watch(new Audio('") + TONE + "'), 'soft'); soft.volume = 0.1; soft.play();");
    ASSERT_TRUE(framesUntilLine("soft ended"));
    const size_t softStart = firstSound(endOfSound(loudStart));
    EXPECT_NEAR(0.1, peak(softStart, endOfSound(softStart)) / loudPeak, 0.01);

    // A position set while paused: the rest of the file is heard, from there.
    run("var seek = watch(new Audio('sine-3s-44100.ogg'), 'seek'); seek.play();");
    ASSERT_TRUE(framesUntilLine("seek canplaythrough"));
    framesFor(5);
    run("seek.pause(); seek.currentTime = 2.5; note('seek at ' + seek.currentTime); seek.play();");
    const size_t resumed = output.size();
    ASSERT_TRUE(framesUntilLine("seek ended"));
    EXPECT_NEAR(24000.0, static_cast<double>(endOfSound(resumed) - resumed), 2 * FRAME_SAMPLES);
    EXPECT_EQ(1, count("seek at 2.5"));

    // A src changed while playing: the old sound plays on.
    run("var change = watch(new Audio('sine-3s-44100.ogg'), 'change'); change.play();");
    ASSERT_TRUE(framesUntilLine("change canplaythrough"));
    framesFor(5);
    run("change.src = 'ramp-mono-44100.wav';");
    ASSERT_TRUE(framesUntilLine("change canplaythrough", 2));
    framesFor(10);
    EXPECT_EQ(output.size(), endOfSound(output.size() - 10 * FRAME_SAMPLES, 4));
}

TEST_F(JSAudioTest, DisposedElementsAreSilentAndHearNothingOfTheirLoads) {
    // Disposed while its load is in flight.
    run(std::string("var early = watch(new Audio('") + TONE + "'), 'early'); early.play(); early.dispose();");
    // Disposed once loaded, then played.
    run("var late = watch(new Audio('ramp-mono-44100.wav'), 'late');");
    ASSERT_TRUE(framesUntilLine("late canplaythrough"));
    run("late.dispose(); late.play(); early.play();");
    framesFor(60);
    EXPECT_EQ(output.size(), firstSound());

    // A src changed while a slow URL load is in flight: only the new file's events and duration.
    testsupport::LoopbackServer server;
    ASSERT_TRUE(server.isRunning());
    const std::string slow =
        server.url("/bytes?ms=300&hex=" + hexOf(testsupport::audioFixture("ramp-mono-44100.wav")) + "&name=slow.wav");
    run("var switched = watch(new Audio('" + slow + "'), 'switched'); switched.play();"
        "switched.src = 'sine-3s-44100.ogg';");
    ASSERT_TRUE(framesUntilLine("switched canplaythrough"));
    // The old download (300 ms) has long finished after a second and a half of frames.
    for (int i = 0; i < 150; ++i) {
        frame();
        usleep(10000);
    }
    run("note('switched ' + stateOf(switched));");
    testsupport::ExpectGoldenTranscript("audio-dispose", transcript());
}

TEST_F(JSAudioTest, SystemDecodedFilesAndURLsPlayAndFailedLoadsReportTheEngineText) {
    testsupport::LoopbackServer server;
    ASSERT_TRUE(server.isRunning());
    const std::string url =
        server.url("/bytes?hex=" + hexOf(testsupport::audioFixture(TONE)) + "&name=tone.ogg");
    host->beginLogCapture();
    run("watch(new Audio('sine-mono-22050.mp3'), 'mp3').play();"
        "watch(new Audio('sine-stereo-44100.m4a'), 'm4a').play();"
        "watch(new Audio('" + url + "'), 'url').play();"
        "watch(new Audio('" + server.url("/status/404?name=missing.ogg") + "'), '404').play();"
        "watch(new Audio('no-riff.wav'), 'wav').play();"
        "watch(new Audio('random.ogg'), 'ogg').play();"
        "watch(new Audio('truncated.ogg'), 'truncated').play();");
    const bool ended = framesUntil([this]() {
        return count("mp3 ended") + count("m4a ended") + count("url ended") == 3 &&
               count("404 error") + count("wav error") + count("ogg error") + count("truncated error") == 4;
    });
    const std::string captured = host->endLogCapture();
    ASSERT_TRUE(ended) << captured;
    std::vector<std::string> lines = transcript();
    // Loads finish in any order; each element's own lines keep theirs.
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& left, const std::string& right) {
        return left.substr(0, left.find(' ')) < right.substr(0, right.find(' '));
    });
    testsupport::ExpectGoldenTranscript("audio-sources", lines);
    std::vector<std::string> log = scriptLog(captured);
    std::sort(log.begin(), log.end());
    testsupport::ExpectGoldenTranscript("audio-sources-log", log);
    EXPECT_LT(firstSound(), output.size());
}

// A src the storage rule refuses fails as any other load does: one error event, on a later pass, so that the
// listeners the script adds right after setting it hear it, and an ERROR naming the path.
TEST_F(JSAudioTest, ASourceLeadingOutOfTheStorageRootsFiresOneError) {
    host->beginLogCapture();
    run("watch(new Audio('../../../../../etc/hostname'), 'climbing');"
        "watch(new Audio('file:///etc/hostname'), 'file');"
        "var late = watch(new Audio(), 'late'); late.src = '/../../../outside.ogg'; late.play();");
    const bool failed = framesUntil(
        [this]() { return count("climbing error") + count("file error") + count("late error") == 3; });
    framesFor(10);
    const std::string captured = host->endLogCapture();
    ASSERT_TRUE(failed) << captured;
    for (const char* label : {"climbing", "file", "late"}) {
        EXPECT_EQ(1, count(std::string(label) + " error")) << label;
        EXPECT_EQ(0, count(std::string(label) + " canplay")) << label;
    }
    EXPECT_NE(std::string::npos, captured.find("/etc/hostname")) << captured;
    EXPECT_NE(std::string::npos, captured.find("outside.ogg")) << captured;
    EXPECT_EQ(output.size(), firstSound());
}

TEST_F(JSAudioTest, SoundsTheScriptKeepsNoneOfLeaveNoElementProtectedOnceEnded) {
    // Each evaluation of a script text leaves the engine a handle of its own: the sounds start from a function.
    run("function fire(name) { new Audio(name).play(); }");
    const JSObjectRef fire = host->globalAsObject("fire");
    const auto call = [this, fire](const char* name) {
        const JSValueRef argument = JSUtilities::makeJSString(host->context(), name);
        ASSERT_NE(nullptr, JSObjectCallAsFunction(host->context(), fire, nullptr, 1, &argument, nullptr));
    };
    const int before = protectedObjects();
    ASSERT_GE(before, 0);
    for (int i = 0; i < 200; ++i) {
        call("ramp-mono-44100.wav");
        frame();
    }
    call("missing.wav");
    EXPECT_TRUE(framesUntil([this, before]() { return protectedObjects() == before; }))
        << protectedObjects() - before << " still protected";
    EXPECT_LT(firstSound(), output.size());
}

TEST_F(JSAudioTest, ThrowingListenersAndAContextResetLeaveLaterSoundsPlaying) {
    host->beginLogCapture();
    run(std::string("var a = watch(new Audio('") + TONE + "'), 'a');"
        "a.oncanplay = function () { throw 'canplay fails'; };"
        "a.addEventListener('ended', function () { throw 'ended fails'; });"
        "a.play();");
    const bool ended = framesUntilLine("a ended");
    // A listener of "ended" may play the sound again, and it is heard again.
    run("var again = watch(new Audio('ramp-mono-44100.wav'), 'again');"
        "again.addEventListener('ended', function () { if (!again.replayed) { again.replayed = true; again.play(); } });"
        "again.play();");
    const bool replayed = framesUntilLine("again ended", 2);
    const std::string captured = host->endLogCapture();
    ASSERT_TRUE(ended && replayed) << captured;
    const size_t againStart = firstSound(endOfSound(firstSound()));
    // 0.25 s at 44,100 Hz, twice, heard at 48,000 Hz.
    EXPECT_GT(endOfSound(againStart, 4 * FRAME_SAMPLES) - againStart, 2 * 11025u);
    const std::vector<std::string> log = scriptLog(captured);
    EXPECT_EQ(1, std::count_if(log.begin(), log.end(),
                               [](const std::string& line) { return line.find("canplay fails") != std::string::npos; }));
    EXPECT_EQ(1, std::count_if(log.begin(), log.end(),
                               [](const std::string& line) { return line.find("ended fails") != std::string::npos; }));

    // The context goes while one sound plays and another loads; the new context plays sounds.
    run("var playing = new Audio('sine-3s-44100.ogg'); playing.play();");
    ASSERT_TRUE(framesUntil([this]() { return firstSound(output.size() - FRAME_SAMPLES) < output.size(); }));
    run(std::string("new Audio('") + TONE + "').play();");
    WebKitContext::getInstance()->resetGlobalContext();
    framesFor(30);
    const size_t quiet = output.size();
    EXPECT_EQ(quiet, firstSound(quiet - 20 * FRAME_SAMPLES));
    host->evaluateFixture("audio-helpers.js");
    run(std::string("var after = watch(new Audio('") + TONE + "'), 'after'); after.play();");
    ASSERT_TRUE(framesUntilLine("after ended"));
    EXPECT_LT(firstSound(quiet), output.size());
}

} // namespace
