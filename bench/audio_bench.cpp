// Audio elements started by a script: prints, for 32 short sounds started in
// one frame (once all of one cached file, once of 32 files), the main-thread
// milliseconds of that frame, the frames until the last "canplaythrough",
// the most OpenAL sources alive at once and the output's peak; then, for 4
// streamed sounds under a script that keeps the main thread busy, the
// stream restarts (a stream that ran dry and was started again) and the
// frame times. Frames are paced at 60 a second; sound is rendered on the
// platform's headless loopback output, one frame period after each frame.
// First of all, the frame that makes the run's first sound, half a second
// into the run: what that frame pays for opening the output. With --window
// the sound goes where a run in a window sends it (the default device, or the
// silent output without one).
//
//   pevrixjs-bench-audio [busy-milliseconds] [--window]

#include <unistd.h>

#include <AL/al.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "ios/com/tessarine/core/net/IOSXMLHttpRequest.h"
#include "ios/com/tessarine/core/util/IOSWebUtils.h"
#include "ios/vantro/audio/IOSAudioSystem.h"
#include "support/BuildPaths.h"
#include "support/ScriptTestHost.h"
#include "support/StorageRoots.h"
#include "support/TestApplication.h"
#include "vantro/threading/ThreadPool.h"

namespace {

using Clock = std::chrono::steady_clock;
using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::utils::JSUtilities;

const uint32 FRAME_SAMPLES = vantro::audio::IOSAudioSystem::HEADLESS_SAMPLE_RATE / 60;
const auto FRAME_PERIOD = std::chrono::microseconds(16667);
const int SOUNDS = 32;
const int STREAMS = 4;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The sources of the current OpenAL context: OpenAL Soft names them from 1 upwards.
int liveSources() {
    int live = 0;
    for (ALuint name = 1; name <= 1024; ++name) {
        live += alIsSource(name) ? 1 : 0;
    }
    return live;
}

class Bench {
public:
    explicit Bench(bool window) {
        application->webUtils = std::make_shared<ios::com::tessarine::core::util::IOSWebUtils>();
        application->xmlHttpRequest = std::make_shared<ios::com::tessarine::core::net::IOSXMLHttpRequest>();
        application->threadPool = std::make_shared<vantro::threading::ThreadPool>(3);
        audio = std::make_shared<vantro::audio::IOSAudioSystem>();
        audio->configureOutput(!window, "");
        audio->startAudioSystem();
        application->musicAndSound = audio;
        host.reset(new testsupport::ScriptTestHost());
        // The host logs everything; the figures are what this program prints.
        com::tessarine::core::Logger::setMinimumLevel(2);
        const std::string game = storage.packageFolder + "/game/";
        boost::filesystem::create_directories(game);
        const std::string fixtures = PEVRIXJS_AUDIO_FIXTURES;
        boost::filesystem::copy_file(fixtures + "/ramp-mono-44100.wav", game + "short.wav");
        for (int i = 0; i < SOUNDS; ++i) {
            boost::filesystem::copy_file(fixtures + "/ramp-mono-44100.wav", game + "short" + std::to_string(i) + ".wav");
        }
        for (int i = 0; i < STREAMS; ++i) {
            boost::filesystem::copy_file(fixtures + "/ramp-10s-16000.wav", game + "long" + std::to_string(i) + ".wav");
        }
        WebKitContext::getInstance()->setBaseLocation(com::tessarine::core::io::FileSystem::APP_STORAGE, "game");
        host->evaluate("var ready = 0;"
                       "function start(name) {"
                       "  var sound = new Audio(name);"
                       "  sound.addEventListener('canplaythrough', function () { ready++; });"
                       "  sound.play();"
                       "}");
    }

    ~Bench() {
        host.reset();
        application->musicAndSound.reset();
        audio.reset();
        application->threadPool.reset();
    }

    // One frame: what is due on the main loop, then a frame period of sound; the main thread's milliseconds.
    double frame(Clock::time_point frameStart) {
        host->runMainLoop();
        const double busy = millisecondsSince(frameStart);
        std::vector<float32> samples;
        audio->renderLoopback(FRAME_SAMPLES, samples);
        for (const float32 sample : samples) {
            peak = std::max(peak, std::fabs(sample));
        }
        sources = std::max(sources, liveSources());
        std::this_thread::sleep_until(frameStart + FRAME_PERIOD);
        return busy;
    }

    int ready() { return JSUtilities::toNumberOrDefault(host->context(), host->global("ready"), 0); }

    void burst(const char* title, const std::string& script) {
        host->evaluate("ready = 0;");
        peak = 0.0f;
        sources = 0;
        const Clock::time_point start = Clock::now();
        host->evaluate(script);
        const double milliseconds = frame(start);
        int frames = 1;
        while (ready() < SOUNDS && frames < 600) {
            frame(Clock::now());
            ++frames;
        }
        // Until the sounds have ended.
        for (int i = 0; i < 30; ++i) {
            frame(Clock::now());
        }
        std::printf("%-28s %8.2f ms in the frame, %3d frames to the last canplaythrough (%d of %d), "
                    "%3d sources at most, peak %.3f\n",
                    title, milliseconds, frames, ready(), SOUNDS, sources, peak);
    }

    // Half a second of frames without sound, then the frame that makes and plays the run's first sound.
    void firstSound() {
        for (int i = 0; i < 30; ++i) {
            frame(Clock::now());
        }
        const Clock::time_point start = Clock::now();
        host->evaluate("var first = new Audio('short.wav'); first.play();");
        std::printf("%-28s %8.2f ms in the frame\n", "the run's first sound", frame(start));
    }

    void streams(int busyMilliseconds) {
        const uint64 restartsBefore = audio->getStreamRestartCount();
        std::string script;
        for (int i = 0; i < STREAMS; ++i) {
            script += "start('long" + std::to_string(i) + ".wav');";
        }
        host->evaluate(script);
        const std::string busy = "var until = Date.now() + " + std::to_string(busyMilliseconds) +
                                 "; while (Date.now() < until) {}";
        peak = 0.0f;
        sources = 0;
        std::vector<double> times;
        const int frames = 300;
        for (int i = 0; i < frames; ++i) {
            const Clock::time_point start = Clock::now();
            host->evaluate(busy);
            times.push_back(frame(start));
        }
        std::sort(times.begin(), times.end());
        std::printf("%d streams, script busy %d ms a frame: %llu stream restarts in %d frames, "
                    "frames %.2f ms (median) to %.2f ms, %d sources at most, peak %.3f\n",
                    STREAMS, busyMilliseconds,
                    static_cast<unsigned long long>(audio->getStreamRestartCount() - restartsBefore), frames,
                    times[times.size() / 2], times.back(), sources, peak);
    }

private:
    testsupport::StorageRoots storage;
    testsupport::PublishedApplication application;
    std::shared_ptr<vantro::audio::IOSAudioSystem> audio;
    std::unique_ptr<testsupport::ScriptTestHost> host;
    float32 peak = 0.0f;
    int sources = 0;
};

} // namespace

int main(int argc, char** argv) {
    int busyMilliseconds = 12;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--window") {
            window = true;
        } else {
            busyMilliseconds = std::max(0, std::atoi(argv[i]));
        }
    }
    Bench bench(window);
    bench.firstSound();
    std::string cached;
    std::string files;
    for (int i = 0; i < SOUNDS; ++i) {
        cached += "start('short.wav');";
        files += "start('short" + std::to_string(i) + ".wav');";
    }
    // Twice each: the first run of the cached file decodes it, the second finds it in the cache.
    bench.burst("32 x one file (first)", cached);
    bench.burst("32 x one file (cached)", cached);
    bench.burst("32 files", files);
    bench.streams(busyMilliseconds);
    return 0;
}
