/*
 * Drives the OpenAL audio engine on a loopback device, where the test asks for each block of
 * output and compares it with samples it computes itself. Most tests load a sound through the
 * harness, play it, render, and then run the main loop, because reports from the audio thread and
 * the loading workers arrive there. A few use the stream and audio thread classes directly. The
 * later tests cover the lifetime of sounds, observers and the system during loads, the error
 * texts, downloads, and starting with and without a device. Where the device runs at the file's
 * rate nothing is resampled, so samples can be compared exactly.
 */
#include <gtest/gtest.h>

#include <AL/al.h>

#include <boost/filesystem.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/framework/ApplicationEvent.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "ios/com/tessarine/core/util/IOSScheduler.h"
#include "platform/MainLoop.h"
#include "support/LogAssertions.h"
#include "support/LoopbackServer.h"
#include "vantro/audio/AudioEngineHarness.h"
#include "vantro/audio/AudioFixtures.h"
#include "vantro/audio/AudioOpenAL.h"
#include "vantro/audio/AudioStreamOpenAL.h"
#include "vantro/audio/AudioThreadHandler.h"
#include "vantro/audio/WavDecoder.h"

using testsupport::AudioEngineHarness;
using testsupport::RecordingObserver;
using testsupport::audioFixture;
using testsupport::rampSamples;
using vantro::audio::SPAudio;

namespace {

// The float a mono loopback at the file's rate renders for a 16-bit sample: exactly sample / 32768.
float32 rendered(int16 sample, float32 gain = 1.0f) {
    // Exact in float, since a 16-bit value fits the mantissa and both 32768 and the gain of 0.5
    // are powers of two, so tests may compare with equality. The ramp's first sample, -32000,
    // gives -0.9765625.
    return static_cast<float32>(sample) / 32768.0f * gain;
}

// The count samples from position first of a ramp of length samples, starting over at its end as a
// looping sound does. With first 159200, count 12000 and length 160000 it gives the last 800
// samples and then the first 11200.
std::vector<float32> expectedRamp(size_t first, size_t count, size_t length, float32 gain = 1.0f) {
    const std::vector<int16> ramp = rampSamples(length);
    std::vector<float32> values;
    for (size_t i = 0; i < count; ++i) {
        values.push_back(rendered(ramp[(first + i) % length], gain));
    }
    return values;
}

// The caller must keep from + count within the vector, as the range is not checked.
std::vector<float32> part(const std::vector<float32>& samples, size_t from, size_t count) {
    return std::vector<float32>(samples.begin() + static_cast<std::ptrdiff_t>(from),
                                samples.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Compares with exact zero, without a tolerance. An empty vector counts as silent.
bool silent(const std::vector<float32>& samples) {
    for (const float32 sample : samples) {
        if (sample != 0.0f) {
            return false;
        }
    }
    return true;
}

std::string hexOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // Taken as unsigned char, because a negative char would shift to a negative index into digits.
    // The byte 0x1f becomes "1f".
    for (const unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// Bare file names in no particular order. A folder that does not exist gives the same empty list
// as an empty one.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (boost::filesystem::is_directory(folder)) {
        for (const auto& entry : boost::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// The application's scheduler, except that a worker thread that posts a call waits until the main thread has run
// it (five seconds at most): whatever the worker still holds afterwards, it lets go after the main thread is done.
class MainThreadFirstScheduler : public com::tessarine::core::util::Scheduler {
public:
    explicit MainThreadFirstScheduler(const com::tessarine::core::util::SPScheduler& scheduler)
        : scheduler(scheduler) {}

    uint64 callFunctionAfterDelay(const Call& call, uint64 delay) override {
        // The main thread must not wait here: it is the one that runs the call, so it would sit
        // out the whole timeout.
        if (platform::MainLoop::getMain().isLoopThread()) {
            return scheduler->callFunctionAfterDelay(call, delay);
        }
        // The lambda shares ownership of the promise, so a call that runs after the wait has timed
        // out still finds it alive.
        const auto ran = std::make_shared<std::promise<void>>();
        std::future<void> done = ran->get_future();
        const uint64 id = scheduler->callFunctionAfterDelay(
            [call, ran]() {
                call();
                ran->set_value();
            },
            delay);
        // The time limit keeps a main loop that has stopped running from blocking the worker for
        // good. Its outcome is not looked at.
        done.wait_for(std::chrono::seconds(5));
        return id;
    }
    // The remaining calls go straight to the wrapped scheduler, so only the delayed call changes
    // its timing.
    void callFunctionOnMainThread(const Call& call) override { scheduler->callFunctionOnMainThread(call); }
    void callFunctionInBackground(const Call& call, bool flag, const std::string& name) override {
        scheduler->callFunctionInBackground(call, flag, name);
    }
    bool runCallsWaitingForMainThread() override { return scheduler->runCallsWaitingForMainThread(); }
    bool cancelFunctionCallAfterDelay(uint64 id) override { return scheduler->cancelFunctionCallAfterDelay(id); }
    com::tessarine::core::SPClass getClass() const override { return Scheduler::classObject; }

private:
    const com::tessarine::core::util::SPScheduler scheduler;
};

// Notes the thread it is destroyed on.
class ThreadNotingObserver : public RecordingObserver {
public:
    explicit ThreadNotingObserver(std::atomic<std::thread::id>& destroyedOn) : destroyedOn(destroyedOn) {}
    // Writes through a reference, so the atomic has to outlive the observer. Tests wait for the
    // value to change from the default id.
    ~ThreadNotingObserver() override { destroyedOn = std::this_thread::get_id(); }

private:
    std::atomic<std::thread::id>& destroyedOn;
};

// A decoder of a file that takes long to decode: its decoding waits until the test lets it go (or, against a hang
// only, 10 seconds have passed).
class HeldDecoder : public vantro::audio::AudioDecoder {
public:
    // Shared by the test and the decoder, so that it outlives whichever lets go first. The mutex
    // guards the three flags, and changed is signalled when either side sets the one the other
    // waits for.
    struct Hold {
        std::mutex mutex;
        std::condition_variable changed;
        // Set by the worker once decodeFile has begun.
        bool decoding = false;
        // Set by the test to let the decoding go on.
        bool released = false;
        // Set just before decodeFile returns, so the test can tell whether the decoding had
        // finished at a given moment.
        bool done = false;
    };

    explicit HeldDecoder(const std::shared_ptr<Hold>& hold) : hold(hold) {}

    bool openFile(const std::string&) override { return true; }
    bool readFileInfo(vantro::audio::FileInfo* info) override {
        info->channels = 1;
        info->bitsPerSample = 16;
        // 4410 frames at 44100 Hz are 0.1 seconds, well under the ten seconds from which sounds
        // are streamed, so the load decodes the whole file and reaches the wait below.
        info->frameCount = 4410;
        info->sampleRate = 44100;
        return true;
    }
    bool decodeFile(std::vector<uint8>* pcm) override {
        std::unique_lock<std::mutex> lock(hold->mutex);
        hold->decoding = true;
        hold->changed.notify_all();
        // Waiting gives up the mutex, which lets the test lock it to look at the flags and to set
        // released.
        hold->changed.wait_for(lock, std::chrono::seconds(10), [this] { return hold->released; });
        // 8820 bytes of silence, matching the 4410 mono 16-bit frames described above.
        pcm->assign(4410 * 2, 0);
        hold->done = true;
        return true;
    }
    bool decodeChunk(const int, bool, std::vector<uint8>*, bool*) override { return false; }
    float32 getCurrentTime() override { return 0.0f; }
    void seekTime(float32) override {}

private:
    const std::shared_ptr<Hold> hold;
};

} // namespace

TEST(AudioSystemOpenALTest, KnownSamplesRenderExactlyAndOnlyWhilePlaying) {
    // The device runs at the file's 44100 Hz, so each rendered frame is one sample of the file.
    AudioEngineHarness harness(44100);
    const auto observer = std::make_shared<RecordingObserver>();
    const SPAudio sound = harness.load(harness.install("ramp-mono-44100.wav"), observer);
    ASSERT_EQ(1, observer->loadedCalls) << observer->errorMessage;
    EXPECT_FLOAT_EQ(0.25f, sound->getDuration());

    // A loaded sound stays silent until play is called.
    EXPECT_TRUE(silent(harness.audio->render(100)));
    sound->play();
    EXPECT_TRUE(sound->isPlaying());
    // Renders 100 frames past the end to show that the sound stops after its last sample and does
    // not repeat.
    const std::vector<float32> output = harness.audio->render(11025 + 100);
    EXPECT_EQ(expectedRamp(0, 11025, 11025), part(output, 0, 11025));
    EXPECT_TRUE(silent(part(output, 11025, 100)));
}

TEST(AudioSystemOpenALTest, GainPauseAndLoopShapeTheOutputExactly) {
    AudioEngineHarness harness(44100);
    const auto observer = std::make_shared<RecordingObserver>();
    const SPAudio sound = harness.load(harness.install("ramp-mono-44100.wav"), observer);
    ASSERT_EQ(1, observer->loadedCalls) << observer->errorMessage;

    sound->setVolume(0.5f);
    sound->play();
    EXPECT_EQ(expectedRamp(0, 1000, 11025, 0.5f), harness.audio->render(1000));
    sound->pause();
    EXPECT_FALSE(sound->isPlaying());
    // The 1000 rendered frames are about 0.0227 seconds, and pausing keeps that position to within
    // one sample.
    EXPECT_NEAR(1000.0 / 44100, sound->getCurrentTime(), 1.0 / 44100);
    EXPECT_TRUE(silent(harness.audio->render(100)));
    // A new source starts at the remembered time, within a sample. OpenAL fades a source that starts inside
    // its buffer in over the first render, and the time is kept in seconds, so the source may start between two
    // samples and interpolate them: after the fade, nearly every sample is within one step of the ramp.
    sound->play();
    // These 64 frames hold the fade and are thrown away, which is why the expected ramp starts at
    // 1000 + 64 = 1064.
    harness.audio->render(64);
    const std::vector<float32> resumed = harness.audio->render(400);
    const std::vector<float32> expected = expectedRamp(1064, 400, 11025, 0.5f);
    // Neighbouring ramp samples lie 37 * 16 = 592 apart, which at half volume is about 0.009.
    const float32 step = 37.0f * 16.0f / 32768.0f * 0.5f;
    int close = 0;
    for (size_t i = 0; i < 400; ++i) {
        close += std::fabs(resumed[i] - expected[i]) < step ? 1 : 0;
    }
    // The ramp jumps back after about 108 samples, so 400 of them contain three or four jumps,
    // where an interpolated value can be far off. Ten misses leave room for those.
    EXPECT_GE(close, 390);
    sound->stop();
    // Stopping goes back to the start, whereas the pause above kept its place.
    EXPECT_EQ(0.0f, sound->getCurrentTime());

    sound->setVolume(1.0f);
    sound->setLooping(true);
    sound->play();
    EXPECT_TRUE(sound->isLooping());
    // Two whole passes and 50 samples of a third, so both seams are compared sample by sample.
    EXPECT_EQ(expectedRamp(0, 2 * 11025 + 50, 11025), harness.audio->render(2 * 11025 + 50));
}

TEST(AudioSystemOpenALTest, OnePathLoadedTwiceSharesOneBufferAndReportsItsFactsOnce) {
    AudioEngineHarness harness(44100);
    const std::string name = harness.install("ramp-mono-44100.wav");
    const auto first = std::make_shared<RecordingObserver>();
    const SPAudio one = harness.load(name, first);
    const auto second = std::make_shared<RecordingObserver>();
    const SPAudio two = harness.load(name, second);
    EXPECT_EQ(1, first->metadataCalls);
    EXPECT_EQ(11025u, first->info.frameCount);
    EXPECT_EQ(1, second->loadedCalls);
    // The second load finds the buffer in the cache and reports that the sound is loaded, but not
    // the file's facts again.
    EXPECT_EQ(0, second->metadataCalls);
    EXPECT_EQ(1u, harness.audio->getCachedBufferCount());

    // Only the cache holds the buffer once both sounds let it go.
    one->release();
    ::testing::internal::CaptureStdout();
    // The second sound still uses the buffer, so a memory warning must leave it in the cache.
    harness.application->notifyApplicationEvent(com::tessarine::core::framework::ApplicationEvent::MEMORY_WARNING,
                                                com::tessarine::core::SPObject());
    std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_WARNING", "Deleted 0 unused audio buffers"));
    two->release();
    ::testing::internal::CaptureStdout();
    harness.application->notifyApplicationEvent(com::tessarine::core::framework::ApplicationEvent::MEMORY_WARNING,
                                                com::tessarine::core::SPObject());
    output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_WARNING", "Deleted 1 unused audio buffers"));
    EXPECT_EQ(0u, harness.audio->getCachedBufferCount());
    ::testing::internal::CaptureStdout();
    // Another application event must not start the clean-up, so its message has to be missing
    // altogether.
    harness.application->notifyApplicationEvent(com::tessarine::core::framework::ApplicationEvent::VIEW_RESIZED,
                                                com::tessarine::core::SPObject());
    EXPECT_EQ(std::string::npos, ::testing::internal::GetCapturedStdout().find("unused audio buffers"));
}

TEST(AudioSystemOpenALTest, TenSecondsAndLongerAreStreamedAndAStreamedSoundEndsOnce) {
    AudioEngineHarness harness(16000);
    const auto shortObserver = std::make_shared<RecordingObserver>();
    harness.load(harness.install("ramp-9.9s-16000.wav"), shortObserver);
    ASSERT_EQ(1, shortObserver->loadedCalls) << shortObserver->errorMessage;
    // 9.9 seconds at 16000 Hz are 158400 frames, still short enough for one cached buffer. The
    // ten-second file loaded next leaves the count at 1 because it is streamed.
    EXPECT_EQ(1u, harness.audio->getCachedBufferCount());

    const auto observer = std::make_shared<RecordingObserver>();
    const SPAudio sound = harness.load(harness.install("ramp-10s-16000.wav"), observer);
    ASSERT_EQ(1, observer->loadedCalls) << observer->errorMessage;
    EXPECT_EQ(1u, harness.audio->getCachedBufferCount());
    EXPECT_FLOAT_EQ(10.0f, sound->getDuration());

    int ended = 0;
    sound->setEndedCallback([&ended]() { ++ended; });
    // 9.9 seconds are frame 158400 of 160000, which leaves 1600 to play.
    sound->setCurrentTime(9.9f);
    sound->play();
    // The last 1,600 frames: blocks of 1,024, the stream refilled after each, then silence.
    std::vector<float32> output;
    for (int block = 0; block < 6; ++block) {
        const std::vector<float32> rendered = harness.audio->render(1024);
        output.insert(output.end(), rendered.begin(), rendered.end());
        // The end of a sound is reported through the main loop, so without this the callback would
        // not have run by the checks below.
        AudioEngineHarness::runMainLoop();
    }
    EXPECT_EQ(expectedRamp(158400, 1600, 160000), part(output, 0, 1600));
    // Six blocks are 6144 frames, of which the 4544 after the sound's end must be silent.
    EXPECT_TRUE(silent(part(output, 1600, output.size() - 1600)));
    EXPECT_EQ(1, ended);
    EXPECT_FALSE(sound->isPlaying());
    // A sound that ended by itself goes back to the start, as a stopped one does.
    EXPECT_EQ(0.0f, sound->getCurrentTime());
}

TEST(AudioSystemOpenALTest, ALoopingStreamGoesOnAcrossTheEndWithoutAGap) {
    AudioEngineHarness harness(16000);
    const auto observer = std::make_shared<RecordingObserver>();
    const SPAudio sound = harness.load(harness.install("ramp-10s-16000.wav"), observer);
    ASSERT_EQ(1, observer->loadedCalls) << observer->errorMessage;
    int ended = 0;
    sound->setEndedCallback([&ended]() { ++ended; });
    sound->setLooping(true);
    // Frame 159200, 800 before the end, so the seam falls inside the first block of 1000.
    sound->setCurrentTime(9.95f);
    sound->play();
    EXPECT_TRUE(sound->isLooping());
    std::vector<float32> output;
    for (int block = 0; block < 12; ++block) {
        const std::vector<float32> rendered = harness.audio->render(1000);
        output.insert(output.end(), rendered.begin(), rendered.end());
        AudioEngineHarness::runMainLoop();
    }
    // 800 frames from the end and 11200 from the start: one lost or repeated frame at the seam
    // would shift all that follow.
    EXPECT_EQ(expectedRamp(159200, 12000, 160000), output);
    // Passing the seam is not an end, so the callback must stay quiet.
    EXPECT_EQ(0, ended);
    EXPECT_TRUE(sound->isPlaying());
}

TEST(AudioSystemOpenALTest, StoppingAndStartingWithAStreamPlayingLeavesEverythingUsable) {
    AudioEngineHarness harness(16000);
    const auto observer = std::make_shared<RecordingObserver>();
    const SPAudio sound = harness.load(harness.install("ramp-10s-16000.wav"), observer);
    const auto shortObserver = std::make_shared<RecordingObserver>();
    const SPAudio buffered = harness.load(harness.install("ramp-9.9s-16000.wav"), shortObserver);
    ASSERT_EQ(1, observer->loadedCalls) << observer->errorMessage;
    sound->play();
    buffered->play();
    harness.audio->render(1000);

    // Stops with both kinds of sound playing: the stream with its queued buffers and the other one
    // with a buffer from the cache.
    harness.audio->stopAudioSystem();
    EXPECT_EQ(0u, harness.audio->getCachedBufferCount());
    harness.audio->startAudioSystem();
    AudioEngineHarness::runMainLoop();
    std::vector<float32> samples;
    // Called directly and without checking its answer, because render expects success and a
    // restarted system has no output until a sound needs one.
    harness.audio->renderLoopback(1000, samples);
    EXPECT_TRUE(silent(samples));
    EXPECT_FALSE(sound->isPlaying());
    // The stream plays on the new context; the buffer of the old one is not played, nor freed, again.
    sound->pause();
    buffered->pause();
    // The stream had played 1000 frames before the restart, so it is set back for the comparison
    // with the start of the ramp.
    sound->setCurrentTime(0.0f);
    sound->play();
    buffered->play();
    // The buffer went away with the old context, so play leaves this sound stopped.
    EXPECT_FALSE(buffered->isPlaying());
    EXPECT_EQ(expectedRamp(0, 1000, 160000), harness.audio->render(1000));
    sound->stop();
    // Releasing a sound whose buffer is already gone has to be harmless.
    buffered->release();
}

TEST(AudioSystemOpenALTest, AnEndedReportForASourceNowPlayingAnotherSoundIsIgnored) {
    AudioEngineHarness harness(8000);
    const std::string name = harness.install("8bit.wav");
    const auto firstObserver = std::make_shared<RecordingObserver>();
    const auto secondObserver = std::make_shared<RecordingObserver>();
    // Both sounds come from the same file and share its buffer, so the source is what tells their
    // playbacks apart.
    const SPAudio first = harness.load(name, firstObserver);
    const SPAudio second = harness.load(name, secondObserver);
    int firstEnded = 0;
    first->setEndedCallback([&firstEnded]() { ++firstEnded; });
    first->play();
    const int32 source = std::dynamic_pointer_cast<vantro::audio::AudioOpenAL>(first)->getSource();
    // The sound plays out and the audio thread reports it; the report waits on the main loop.
    harness.audio->render(100);
    // Stopping gives the source back while the report of its end is still waiting, so the next
    // sound can be handed the same source.
    first->stop();
    second->play();
    // The test means something only if the source is used again, so it ends here if a different
    // one was given out.
    ASSERT_EQ(source, std::dynamic_pointer_cast<vantro::audio::AudioOpenAL>(second)->getSource());
    // The late report is delivered now. It names a source that is playing again, but for the other
    // sound.
    AudioEngineHarness::runMainLoop();
    EXPECT_EQ(0, firstEnded);
    EXPECT_TRUE(second->isPlaying());
    // The second sound now plays out as well. Its own report must still work, so ignoring late
    // ones must not go too far.
    harness.audio->render(100);
    AudioEngineHarness::runMainLoop();
    EXPECT_FALSE(second->isPlaying());
}

TEST(AudioSystemOpenALTest, ALoopingStreamOfEmptyDataEndsWithoutSpinning) {
    // The stream below is driven by hand, and the harness provides the open OpenAL context its
    // calls need.
    AudioEngineHarness harness(8000);
    const auto decoder = std::make_shared<vantro::audio::WavDecoder>();
    vantro::audio::FileInfo info;
    ASSERT_TRUE(decoder->openFile(audioFixture("empty-data.wav")));
    ASSERT_TRUE(decoder->readFileInfo(&info));
    vantro::audio::AudioStreamOpenAL stream(info, decoder);
    stream.setLooping(true);
    ALuint source = 0;
    alGenSources(1, &source);
    stream.enqueueStream(source);
    alSourcePlay(source);
    // False means that nothing is left to play. Looping over no data would otherwise go back to
    // the start again and again without filling a buffer.
    EXPECT_FALSE(stream.fillStreamingBuffers(source));
    // The queue is emptied before the source is deleted and the stream leaves its scope, because
    // OpenAL refuses to delete a buffer that a source still holds.
    stream.dequeueStream(source);
    alDeleteSources(1, &source);
}

TEST(AudioSystemOpenALTest, AStreamThatNeverPlayedIsStoppedAtOnce) {
    AudioEngineHarness harness(16000);
    const auto decoder = std::make_shared<vantro::audio::WavDecoder>();
    vantro::audio::FileInfo info;
    ASSERT_TRUE(decoder->openFile(audioFixture("ramp-10s-16000.wav")));
    ASSERT_TRUE(decoder->readFileInfo(&info));
    vantro::audio::AudioStreamOpenAL stream(info, decoder);
    ALuint source = 0;
    alGenSources(1, &source);
    stream.enqueueStream(source);
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    // Enqueueing fills two buffers before the source plays: one to be heard while the other waits
    // behind it.
    EXPECT_EQ(2, queued);
    // Its queued audio would never play out: waiting for it would never end.
    stream.dequeueStream(source);
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(0, queued);
    // A stream taken off its source has nothing more to fill.
    EXPECT_FALSE(stream.fillStreamingBuffers(source));
    alDeleteSources(1, &source);
    // OpenAL keeps an error until it is asked for, so this one check covers the calls before it.
    EXPECT_EQ(AL_NO_ERROR, alGetError());
}

TEST(AudioSystemOpenALTest, TheAudioThreadStopsBeforeItRunsOrWhenItNeverCame) {
    testsupport::PublishedApplication application;
    // A scheduler that refuses background calls: the thread never comes, and stopping must not wait for it.
    ios::com::tessarine::core::util::IOSScheduler refusing;
    refusing.endBackgroundCalls(0);
    {
        vantro::audio::AudioThreadHandler handler;
        handler.start(refusing, nullptr, nullptr);
        handler.stop();
        // The render side must not wait either for a thread that does not exist.
        handler.blockRendered();
    }
    // Stopped at once, whether the thread has begun or not: either way it has left when stop returns.
    ios::com::tessarine::core::util::IOSScheduler scheduler;
    // Whether the thread has begun when stop is called differs from run to run, so twenty rounds
    // make it likely that both orders occur.
    for (int i = 0; i < 20; ++i) {
        vantro::audio::AudioThreadHandler handler;
        handler.start(scheduler, nullptr, nullptr);
        // The handler is destroyed right after this, so a thread that had not left yet would go on
        // using a dead object.
        handler.stop();
    }
    // True when every background call has ended within the limit, so none of the twenty threads is
    // left behind.
    EXPECT_TRUE(scheduler.endBackgroundCalls(5000));
}

TEST(AudioSystemOpenALTest, StoppingTheAudioThreadForgetsEveryRegisteredSource) {
    vantro::audio::AudioThreadHandler handler;
    const auto decoder = std::make_shared<vantro::audio::WavDecoder>();
    // The decoder has no file open and the facts are empty. That is enough here, as the handler
    // only registers the stream and nothing plays.
    const auto stream = std::make_shared<vantro::audio::AudioStreamOpenAL>(vantro::audio::FileInfo(), decoder);
    const auto playback = std::make_shared<const int>(0);
    handler.addedStreamingAudioSource(7, stream, playback);
    EXPECT_TRUE(handler.hasStreamingAudioSource(7));
    handler.deletedStreamingAudioSource(7);
    ::testing::internal::CaptureStdout();
    // The first removal took the entry out, so the same id is now unknown. That is logged as an
    // error and does no other harm.
    handler.deletedStreamingAudioSource(7);
    EXPECT_TRUE(testsupport::Logged(::testing::internal::GetCapturedStdout(), "QPLX_LOG_ERROR",
                                    "Could not remove streaming audioSourceID 7, as it doesn't exist"));
    // Their sources belong to the context that stops with the thread.
    handler.addedStreamingAudioSource(7, stream, playback);
    // No thread was started here, and stopping must clear the registered sources all the same.
    handler.stop();
    EXPECT_FALSE(handler.hasStreamingAudioSource(7));
}

// An audio element that a script dropped while its sound loaded is owned by the load alone: it must go on the main
// thread like every script object, even when the worker is slow to finish after its last report, whether the load
// succeeded or failed.
TEST(AudioSystemOpenALTest, ALoadLetsGoOfItsSoundAndObserverOnTheMainThread) {
    AudioEngineHarness harness(44100);
    // Must be in place before the load begins. The worker then pauses inside its last report until
    // the main thread has run it, which leaves the worker as the last owner if it kept any
    // reference.
    harness.application->scheduler = std::make_shared<MainThreadFirstScheduler>(harness.application->scheduler);
    const std::thread::id mainThread = std::this_thread::get_id();
    // The second name is not installed, so that load takes the failing path.
    for (const char* name : {"ramp-mono-44100.wav", "missing.wav"}) {
        SCOPED_TRACE(name);
        if (std::string(name) != "missing.wav") {
            harness.install(name);
        }
        // The default id belongs to no running thread and so stands for "not destroyed yet".
        std::atomic<std::thread::id> destroyedOn{std::thread::id()};
        std::shared_ptr<vantro::audio::Audio> sound = harness.audio->createAudio();
        const std::weak_ptr<vantro::audio::Audio> soundLeft = sound;
        auto observer = std::make_shared<ThreadNotingObserver>(destroyedOn);
        harness.audio->loadAudio(sound, name, com::tessarine::core::io::FileSystem::APP_STORAGE, observer);
        // From here on the load alone keeps the sound and the observer alive, so where they are
        // destroyed depends on it.
        sound.reset();
        observer.reset();
        // Waiting also runs the main loop, without which the load could not hand anything back.
        AudioEngineHarness::wait([&destroyedOn] { return destroyedOn != std::thread::id(); });
        EXPECT_EQ(mainThread, destroyedOn.load());
        AudioEngineHarness::wait([&soundLeft] { return soundLeft.expired(); });
    }
}

// Destroyed with loads queued and running: it waits for those running, the others use nothing of it, and what
// every load was given still goes back to the main thread.
TEST(AudioSystemOpenALTest, ASystemDestroyedWhileItLoadsOutlivesTheLoadsRunningAndNoLaterLoadReachesIt) {
    AudioEngineHarness harness(44100);
    harness.install("ramp-mono-44100.wav");
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::weak_ptr<vantro::audio::Audio>> soundsLeft;
    // Each observer keeps a reference to its atomic, and an atomic cannot be moved, so every one
    // gets its own allocation that stays put while the vector grows.
    std::vector<std::unique_ptr<std::atomic<std::thread::id>>> observersDestroyedOn;
    // The harness has three workers, so with 24 loads most are expected to be still queued when
    // the system is destroyed.
    for (int i = 0; i < 24; ++i) {
        std::shared_ptr<vantro::audio::Audio> sound = harness.audio->createAudio();
        soundsLeft.push_back(sound);
        observersDestroyedOn.push_back(std::make_unique<std::atomic<std::thread::id>>(std::thread::id()));
        harness.audio->loadAudio(sound, "ramp-mono-44100.wav", com::tessarine::core::io::FileSystem::APP_STORAGE,
                                 std::make_shared<ThreadNotingObserver>(*observersDestroyedOn.back()));
    }
    // Only the audio system goes. The thread pool lives on in the application and still runs the
    // queued loads.
    harness.audio.reset();
    AudioEngineHarness::wait([&soundsLeft, &observersDestroyedOn] {
        for (size_t i = 0; i < soundsLeft.size(); ++i) {
            // Both are needed: the weak pointer shows that the sound is gone, the id that the
            // observer is.
            if (!soundsLeft[i].expired() || *observersDestroyedOn[i] == std::thread::id()) {
                return false;
            }
        }
        return true;
    });
    for (const auto& destroyedOn : observersDestroyedOn) {
        EXPECT_EQ(mainThread, destroyedOn->load());
    }
}

// A file that takes long to decode does not hold up the system's end: the system goes at once, and the load, once
// decoded, drops what it decoded and hands its sound and observer back to the main thread, touching nothing of the
// system that went (the address sanitizer reports any use of it).
TEST(AudioSystemOpenALTest, ASystemGoesWithoutWaitingForAFileStillDecodingWhichThenUsesNothingOfIt) {
    AudioEngineHarness harness(44100);
    // The content does not matter, as the decoder opens anything, but a missing file would be
    // refused before a decoder was asked for.
    std::ofstream(harness.storage.packageFolder + "/held.mp3") << "held";
    const auto hold = std::make_shared<HeldDecoder::Hold>();
    // Set before the load, because the workers read it without a lock.
    harness.audio->otherFormats = [hold](const std::string&) { return std::make_shared<HeldDecoder>(hold); };
    std::atomic<std::thread::id> destroyedOn{std::thread::id()};
    std::shared_ptr<vantro::audio::Audio> sound = harness.audio->createAudio();
    const std::weak_ptr<vantro::audio::Audio> soundLeft = sound;
    harness.audio->loadAudio(sound, "held.mp3", com::tessarine::core::io::FileSystem::APP_STORAGE,
                             std::make_shared<ThreadNotingObserver>(destroyedOn));
    sound.reset();
    {
        std::unique_lock<std::mutex> lock(hold->mutex);
        // The predicate covers a worker that signalled before this wait began, which would
        // otherwise be missed.
        ASSERT_TRUE(hold->changed.wait_for(lock, std::chrono::seconds(20), [&hold] { return hold->decoding; }));
    }
    // The worker is now inside decodeFile and holds no lock, so this returns early only if the
    // system does not wait for it.
    harness.audio.reset();
    {
        std::lock_guard<std::mutex> lock(hold->mutex);
        // Had the destructor waited, the decoder would have sat out its ten seconds and set done
        // by now.
        EXPECT_FALSE(hold->done) << "the system waited for the file to be decoded";
        // Set under the mutex, and the scope ends right after, because the worker needs the mutex
        // back to leave its wait.
        hold->released = true;
        hold->changed.notify_all();
    }
    AudioEngineHarness::wait(
        [&soundLeft, &destroyedOn] { return soundLeft.expired() && destroyedOn.load() != std::thread::id(); });
    // The load ended on a worker with its system gone, yet the observer must still have been
    // destroyed on the main thread.
    EXPECT_EQ(std::this_thread::get_id(), destroyedOn.load());
}

TEST(AudioSystemOpenALTest, BadFilesEndInALoadErrorWithTheirText) {
    AudioEngineHarness harness(44100);
    // The text tells which step refused the file. The WAV file with empty data has a readable
    // header and fails when decoded, while the one with six channels is described without trouble
    // and then turned down for its channel count.
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"missing.wav", "Could not find audio file named: \"missing.wav\""},
        {"random.ogg", "Could not read audio file metadata: \"random.ogg\""},
        {"truncated.ogg", "Could not read audio file metadata: \"truncated.ogg\""},
        {"zero-channels.wav", "Could not read audio file metadata: \"zero-channels.wav\""},
        {"24bit.wav", "Could not read audio file metadata: \"24bit.wav\""},
        {"float.wav", "Could not read audio file metadata: \"float.wav\""},
        {"fmt12.wav", "Could not read audio file metadata: \"fmt12.wav\""},
        {"no-riff.wav", "Could not read audio file metadata: \"no-riff.wav\""},
        {"empty.wav", "Could not read audio file metadata: \"empty.wav\""},
        {"empty-data.wav", "Could not decode audio data in file: \"empty-data.wav\""},
        {"six-channels.wav", "Audio file has 6 channels, but only 1 or 2 channel files are supported"},
        {"sine-six-channels.m4a", "Could not read audio file metadata: \"sine-six-channels.m4a\""},
        {"sound.xyz", "Could not open audio file: \"sound.xyz\""},
    };
    for (const auto& c : cases) {
        if (std::string(c.name) != "missing.wav") {
            harness.install(c.name);
        }
        const auto observer = std::make_shared<RecordingObserver>();
        const SPAudio sound = harness.load(c.name, observer);
        EXPECT_EQ(0, observer->loadedCalls) << c.name;
        // Exactly one error and no success, so an observer hears a single outcome for each load.
        EXPECT_EQ(1, observer->errorCalls) << c.name;
        EXPECT_EQ(c.name, observer->errorName);
        EXPECT_EQ(c.message, observer->errorMessage);
        EXPECT_EQ(0.0f, sound->getDuration()) << c.name;
        // Playing a sound that failed to load must do nothing, and its duration stays 0.
        sound->play();
        EXPECT_FALSE(sound->isPlaying()) << c.name;
    }
    // Bytes that are no MP3: refused by the media library, whichever step notices.
    harness.install("random.mp3");
    const auto observer = std::make_shared<RecordingObserver>();
    harness.load("random.mp3", observer);
    EXPECT_EQ(1, observer->errorCalls);
    EXPECT_TRUE(observer->errorMessage == "Could not open audio file: \"random.mp3\"" ||
                observer->errorMessage == "Could not read audio file metadata: \"random.mp3\"")
        << observer->errorMessage;
}

TEST(AudioSystemOpenALTest, AURLSoundIsDownloadedOnceAndFailedDownloadsLeaveNoFile) {
    AudioEngineHarness harness(8000);
    const std::string cache = harness.storage.temporaryHome + "/pevrixjs-" + "test";
    // Declared outside the server's scope, because the address and the folder are needed again
    // after the server has gone.
    std::string sound;
    std::string folder;
    {
        testsupport::LoopbackServer server;
        ASSERT_TRUE(server.isRunning());
        // The file travels as hex digits inside the address, and the server answers with those
        // bytes, so it needs no file of its own.
        sound = server.url("/bytes?hex=" + hexOf(audioFixture("8bit.wav")) + "&name=sound.wav");
        const auto observer = std::make_shared<RecordingObserver>();
        SPAudio audio = harness.audio->createAudio();
        harness.audio->loadAudioFromURL(audio, sound, observer);
        AudioEngineHarness::wait([&observer]() { return observer->finished(); });
        ASSERT_EQ(1, observer->loadedCalls) << observer->errorMessage;
        // A sound loaded from a URL takes the whole address as its name.
        EXPECT_EQ(sound, audio->getName());
        EXPECT_EQ(6u, observer->info.frameCount);

        const auto files = harness.application->getFileSystem();
        folder = files->getFullPath(com::tessarine::core::io::FileSystem::TEMPORARY_STORAGE, "URLResources");
        ASSERT_EQ(1u, filesIn(folder).size());
        // A position of 0 means that the name begins with this prefix.
        EXPECT_EQ(0u, filesIn(folder)[0].find("audio_file_"));

        // One download is refused outright, and the other breaks off after part of the data, when
        // a partial file could already exist.
        for (const char* path : {"/status/404?name=missing.wav", "/truncated?name=cut.wav"}) {
            const auto failed = std::make_shared<RecordingObserver>();
            SPAudio other = harness.audio->createAudio();
            ::testing::internal::CaptureStdout();
            harness.audio->loadAudioFromURL(other, server.url(path), failed);
            AudioEngineHarness::wait([&failed]() { return failed->finished(); });
            const std::string output = ::testing::internal::GetCapturedStdout();
            EXPECT_EQ(1, failed->errorCalls) << path;
            EXPECT_TRUE(output.find("Error while downloading audio file: ") != std::string::npos) << output;
            // The one file is the earlier successful download, so neither failure added another.
            EXPECT_EQ(1u, filesIn(folder).size()) << path;
        }
    }
    // The server is gone: the second load can only come from the downloaded file.
    const auto again = std::make_shared<RecordingObserver>();
    SPAudio audio = harness.audio->createAudio();
    harness.audio->loadAudioFromURL(audio, sound, again);
    AudioEngineHarness::wait([&again]() { return again->finished(); });
    EXPECT_EQ(1, again->loadedCalls) << again->errorMessage;

    const auto invalid = std::make_shared<RecordingObserver>();
    // An address that cannot be used is reported to the observer like any other failed load, with
    // the text given as the name.
    harness.audio->loadAudioFromURL(audio, "not a url", invalid);
    AudioEngineHarness::wait([&invalid]() { return invalid->finished(); });
    EXPECT_EQ("Audio system received an invalid URL: not a url", invalid->errorMessage);
    EXPECT_EQ("not a url", invalid->errorName);

    // A restart forgets the downloads.
    harness.audio->stopAudioSystem();
    harness.audio->startAudioSystem();
    // The list is also empty if the restart removed the folder itself.
    EXPECT_TRUE(filesIn(folder).empty());
}

// A run without sound never opens the output; the first sound after each start does.
TEST(AudioSystemOpenALTest, TheOutputOpensWithTheFirstSoundAfterEachStart) {
    // The harness is told not to start, since its own start opens the output at once and would
    // hide what is tested here.
    AudioEngineHarness harness(8000, 1, false);
    std::vector<float32> samples;
    harness.audio->startAudioSystem();
    // Starting alone opens nothing, so there is no output to render from.
    EXPECT_FALSE(harness.audio->renderLoopback(10, samples));
    const SPAudio first = harness.audio->createAudio();
    EXPECT_TRUE(harness.audio->renderLoopback(10, samples));
    harness.audio->stopAudioSystem();
    harness.audio->startAudioSystem();
    // Stopping closed the output, and a new start does not bring it back by itself, even though
    // the first sound still exists.
    EXPECT_FALSE(harness.audio->renderLoopback(10, samples));
    const SPAudio second = harness.audio->createAudio();
    EXPECT_TRUE(harness.audio->renderLoopback(10, samples));
}

TEST(AudioSystemOpenALTest, WithoutADeviceTheSystemWarnsAndStillStopsAndStarts) {
    AudioEngineHarness harness(44100, 1, false);
    // Set before the start, so that each attempt to open a device gets null.
    harness.audio->noDevice = true;
    ::testing::internal::CaptureStdout();
    harness.audio->startAudioSystem();
    const SPAudio first = harness.audio->createAudio();
    // The second sound needs an output as well, but must not repeat the warning that the first one
    // caused.
    const SPAudio second = harness.audio->createAudio();
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_WARNING", "SOUND: failed to create sound system."));
    const std::string::size_type once = output.find("SOUND: failed to create sound system.");
    // Searches on from one character past the first match, so only a second warning would be
    // found.
    EXPECT_EQ(std::string::npos, output.find("SOUND: failed to create sound system.", once + 1))
        << "one warning a start";
    harness.audio->stopAudioSystem();
    harness.audio->startAudioSystem();
    // Stops and starts again without a device ever having opened, so both must cope with there
    // being no context.
    harness.audio->stopAudioSystem();
    std::vector<float32> samples;
    EXPECT_FALSE(harness.audio->renderLoopback(10, samples));
    // A render that fails must leave no sound in the vector. An empty one passes too.
    EXPECT_TRUE(silent(samples));
}
