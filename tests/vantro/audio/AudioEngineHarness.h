#ifndef TESTS_VANTRO_AUDIO_AUDIOENGINEHARNESS_H
#define TESTS_VANTRO_AUDIO_AUDIOENGINEHARNESS_H

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Error.h"
#include "ios/com/tessarine/core/net/IOSXMLHttpRequest.h"
#include "ios/com/tessarine/core/util/IOSWebUtils.h"
#include "ios/vantro/audio/SystemAudioDecoder.h"
#include "platform/MainLoop.h"
#include "support/StorageRoots.h"
#include "support/TestApplication.h"
#include "vantro/audio/Audio.h"
#include "vantro/audio/AudioLoadObserver.h"
#include "vantro/audio/AudioSystemOpenAL.h"
#include "vantro/audio/AudioFixtures.h"
#include "vantro/threading/ThreadPool.h"

namespace testsupport {

/*!
 The OpenAL engine with the platform's answers a test needs: the system
 decoder for other formats, nothing else. Output goes to a loopback device
 of the test's choice, rendered by render.
*/
class TestAudioSystem : public vantro::audio::AudioSystemOpenAL {
public:
    ~TestAudioSystem() override { endLoads(); }

    bool canPlayType(const std::string&) override { return false; }
    void systemPausing() override {}
    void systemResuming() override {}
    vantro::audio::SPAudioDecoder createSystemDecoder(const std::string& extension) override {
        return otherFormats ? otherFormats(extension) : std::make_shared<SystemAudioDecoder>();
    }
    bool resolveAudioPath(const std::string&, com::tessarine::core::io::FileSystem::StorageType,
                          std::string*) override {
        return false;
    }
    com::tessarine::core::SPClass getClass() const override { return AudioSystem::classObject; }

    /*! frames frames of the mix, one render and one pass of the audio thread. */
    std::vector<float32> render(uint32 frames) {
        std::vector<float32> samples;
        EXPECT_TRUE(renderLoopback(frames, samples));
        return samples;
    }

    /*! A device that cannot be opened, when set. */
    bool noDevice = false;
    /*! The decoder for formats other than Ogg and WAV when set (read by the loading workers). */
    std::function<vantro::audio::SPAudioDecoder(const std::string& extension)> otherFormats;

protected:
    ALCdevice* openDevice() override { return noDevice ? nullptr : AudioSystemOpenAL::openDevice(); }
};

/*! Writes down what a load reported. */
class RecordingObserver : public vantro::audio::AudioLoadObserver {
public:
    void audioLoadedMetadata(const vantro::audio::FileInfo& info) override {
        ++metadataCalls;
        this->info = info;
    }
    void audioLoaded(const std::shared_ptr<vantro::audio::Audio>&) override { ++loadedCalls; }
    void audioLoadError(const std::string& name, const std::shared_ptr<com::tessarine::core::Error>& error) override {
        errorName = name;
        errorMessage = error ? error->getMessage() : "(no error)";
        ++errorCalls;
    }

    bool finished() const { return loadedCalls + errorCalls > 0; }

    int metadataCalls = 0;
    int loadedCalls = 0;
    int errorCalls = 0;
    vantro::audio::FileInfo info;
    std::string errorName;
    std::string errorMessage;
};

/*!
 A published application with the real file system, scheduler, web
 utilities, HTTP requests and a thread pool, storage folders of its own, and
 an audio system on a loopback device (mono float at rate unless asked
 otherwise). Sound files are copied into the package folder by name.
*/
class AudioEngineHarness {
public:
    explicit AudioEngineHarness(uint32 rate = 44100, uint32 channels = 1, bool start = true) {
        application->webUtils = std::make_shared<ios::com::tessarine::core::util::IOSWebUtils>();
        application->xmlHttpRequest = std::make_shared<ios::com::tessarine::core::net::IOSXMLHttpRequest>();
        application->threadPool = std::make_shared<vantro::threading::ThreadPool>(3);
        audio = std::make_shared<TestAudioSystem>();
        audio->useLoopbackOutput(rate, channels);
        if (start) {
            audio->startAudioSystem();
            audio->openOutput(); // the tests that drive OpenAL themselves need its context before any sound
        }
    }

    ~AudioEngineHarness() {
        audio.reset();
        application->threadPool.reset();
    }

    /*! Copies the fixture into the package folder and answers its name there. */
    std::string install(const std::string& fixture) {
        boost::filesystem::copy_file(audioFixture(fixture), storage.packageFolder + "/" + fixture,
                                     boost::filesystem::copy_options::overwrite_existing);
        return fixture;
    }

    /*! Loads the package file into a new sound (or sound) and runs the main loop until the observer heard back. */
    std::shared_ptr<vantro::audio::Audio> load(const std::string& name, const std::shared_ptr<RecordingObserver>& observer,
                                               std::shared_ptr<vantro::audio::Audio> sound = nullptr) {
        if (!sound) {
            sound = audio->createAudio();
        }
        audio->loadAudio(sound, name, com::tessarine::core::io::FileSystem::APP_STORAGE, observer);
        wait([&observer]() { return observer->finished(); });
        return sound;
    }

    /*! Runs the main loop until done answers true (at most 20 seconds). */
    static void wait(const std::function<bool()>& done) {
        EXPECT_TRUE(platform::MainLoop::getMain().runUntil(done, 20000000000LL));
    }

    /*! Runs what the main loop has due now. */
    static void runMainLoop() { platform::MainLoop::getMain().runUntilIdle(); }

    StorageRoots storage;
    PublishedApplication application;
    std::shared_ptr<TestAudioSystem> audio;
};

} // namespace testsupport

#endif
