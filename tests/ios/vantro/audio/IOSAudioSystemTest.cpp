#include <gtest/gtest.h>

#include <string>

#include "ios/vantro/audio/IOSAudioSystem.h"
#include "support/LogAssertions.h"

TEST(IOSAudioSystemTest, StartingSaysThatThereIsNoSound) {
    vantro::audio::IOSAudioSystem audioSystem;
    vantro::audio::AudioSystem& asInterface = audioSystem;
    ::testing::internal::CaptureStdout();
    asInterface.stopAudioSystem(); // inert: says nothing
    asInterface.startAudioSystem();
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_INFO",
                                    "Audio is not available in this build; the application runs without sound."));
}
