#include <gtest/gtest.h>

#include <string>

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
