#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "com/tessarine/core/Class.h"
#include "ios/vantro/audio/IOSAudioSystem.h"
#include "ios/vantro/audio/SystemAudioDecoder.h"

TEST(IOSAudioSystemTest, CanPlayTypeMatchesTheTableBothWays) {
    vantro::audio::IOSAudioSystem audioSystem;
    const struct {
        const char* type;
        bool playable;
    } cases[] = {
        {"audio/mpeg; codecs=\"mp3\"", true}, {"audio", true}, {"", true}, {"audio/ogg", true},
        {"video/mp4", false}, {"AUDIO/MPEG", false}, {"audio/flac", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.playable, audioSystem.canPlayType(c.type)) << c.type;
    }
}

// Made by name, the audio system opens nothing until it is started: stopping it, or rendering, does nothing.
TEST(IOSAudioSystemTest, IsCreatedByNameAndOpensNothingUntilStarted) {
    const auto object = com::tessarine::core::Class::forName("vantro::audio::IOSAudioSystem")->newInstance();
    ASSERT_TRUE(object);
    EXPECT_TRUE(com::tessarine::core::Class::forName("vantro::audio::AudioSystem")->instanceof (object));
    const auto audioSystem = std::dynamic_pointer_cast<vantro::audio::IOSAudioSystem>(object);
    ASSERT_TRUE(audioSystem);
    audioSystem->configureOutput(true, "");
    audioSystem->renderFrame();
    audioSystem->stopAudioSystem();
    EXPECT_TRUE(std::dynamic_pointer_cast<SystemAudioDecoder>(audioSystem->createSystemDecoder("mp3")));
    EXPECT_TRUE(std::dynamic_pointer_cast<SystemAudioDecoder>(audioSystem->createSystemDecoder("")));
    std::string fullPath = "unchanged";
    EXPECT_FALSE(audioSystem->resolveAudioPath("a.mp3", com::tessarine::core::io::FileSystem::APP_STORAGE, &fullPath));
    EXPECT_EQ("unchanged", fullPath);
}

namespace {

// A window's audio system on a machine without a sound device, which notes the threads that look for one.
class DevicelessWindowAudio : public vantro::audio::IOSAudioSystem {
public:
    ~DevicelessWindowAudio() override {
        endLoads();
        stopAudioSystem();
    }

    std::vector<std::thread::id> lookedOn;

protected:
    ALCdevice* openDefaultDevice() override {
        lookedOn.push_back(std::this_thread::get_id());
        return nullptr;
    }
};

} // namespace

// In a window the device is looked for from the start, off the main thread, once a start: the first sound (made on
// the main thread, inside a frame) only takes what was found, here the silent output, and warns once.
TEST(IOSAudioSystemTest, AWindowLooksForTheDeviceOffTheMainThreadOnceAStart) {
    DevicelessWindowAudio audioSystem;
    audioSystem.configureOutput(false, "");
    ::testing::internal::CaptureStdout();
    audioSystem.startAudioSystem();
    audioSystem.startAudioSystem();
    const auto first = audioSystem.createAudio();
    const auto second = audioSystem.createAudio();
    const std::string output = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(1u, audioSystem.lookedOn.size());
    EXPECT_NE(std::this_thread::get_id(), audioSystem.lookedOn[0]);
    const std::string warning = "SOUND: no sound device could be opened";
    const std::string::size_type once = output.find(warning);
    EXPECT_NE(std::string::npos, once) << output;
    EXPECT_EQ(std::string::npos, output.find(warning, once + 1)) << output;
    std::vector<float32> samples;
    EXPECT_TRUE(audioSystem.renderLoopback(10, samples)) << "the silent output plays";

    // Stopped before any sound, the start's look ends with the system.
    audioSystem.stopAudioSystem();
    DevicelessWindowAudio unheard;
    unheard.configureOutput(false, "");
    unheard.startAudioSystem();
    unheard.stopAudioSystem();
    EXPECT_EQ(1u, unheard.lookedOn.size());
}
