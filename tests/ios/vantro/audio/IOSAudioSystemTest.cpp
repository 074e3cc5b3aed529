#include <gtest/gtest.h>

#include <string>

#include "ios/vantro/audio/IOSAudioSystem.h"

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
