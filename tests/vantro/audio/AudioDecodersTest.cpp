/*
 * Runs the OGG, WAV and system decoders over small sound files and compares what they report and
 * decode with known numbers. A file's extension picks its decoder, and one helper opens and
 * describes the file before a test reads from it, because decoding, seeking and the current time
 * all build on those two steps. Decoded bytes are read as 16-bit samples, and WAV data is compared
 * with a computed ramp so that a shift of one sample shows. Files that cannot play go through a
 * second helper, which captures the log for the test to search.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ios/vantro/audio/SystemAudioDecoder.h"
#include "support/LogAssertions.h"
#include "vantro/audio/AudioFixtures.h"
#include "vantro/audio/OggDecoder.h"
#include "vantro/audio/WavDecoder.h"

using testsupport::audioFixture;
using testsupport::rampSamples;
using testsupport::samplesOf;
using vantro::audio::AudioDecoder;
using vantro::audio::FileInfo;
using vantro::audio::OggDecoder;
using vantro::audio::SPAudioDecoder;
using vantro::audio::WavDecoder;

namespace {

// The extension is what follows the last dot, compared with case. A name without a dot is taken
// whole, since npos + 1 is 0, and so gets the system decoder.
SPAudioDecoder decoderFor(const std::string& name) {
    const std::string extension = name.substr(name.rfind('.') + 1);
    if (extension == "ogg") {
        return std::make_shared<OggDecoder>();
    }
    if (extension == "wav") {
        return std::make_shared<WavDecoder>();
    }
    return std::make_shared<SystemAudioDecoder>();
}

// A decoder of the fixture, opened and described; info receives the facts.
SPAudioDecoder opened(const std::string& name, FileInfo& info) {
    const SPAudioDecoder decoder = decoderFor(name);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void. A
    // caller therefore gets the decoder even when a step failed.
    EXPECT_TRUE(decoder->openFile(audioFixture(name))) << name;
    EXPECT_TRUE(decoder->readFileInfo(&info)) << name;
    return decoder;
}

// What a failing readFileInfo logged.
std::string failedDescription(const std::string& name) {
    const SPAudioDecoder decoder = decoderFor(name);
    ::testing::internal::CaptureStdout();
    FileInfo info;
    const bool opened = decoder->openFile(audioFixture(name));
    // The short circuit keeps readFileInfo from running on a file that did not open, so a refusal
    // at either step counts as a failed description.
    const bool described = opened && decoder->readFileInfo(&info);
    const std::string output = ::testing::internal::GetCapturedStdout();
    // Checked after the capture has ended, so that a failure message reaches the test's own output
    // instead of the captured text.
    EXPECT_FALSE(described) << name;
    return output;
}

} // namespace

TEST(AudioDecodersTest, WholeFilesHoldEveryFrameOfTheirHeader) {
    const struct {
        const char* name;
        uint8 channels;
        uint32 rate;
        uint32 frames;
    } cases[] = {
        {"sine-0.5s-44100.ogg", 1, 44100, 22050},
        {"ramp-mono-44100.wav", 1, 44100, 11025},
        {"ramp-stereo-22050.wav", 2, 22050, 2205},
        {"list-junk.wav", 1, 8000, 100},
        {"extensible.wav", 1, 8000, 100},
        {"huge-data-size.wav", 1, 8000, 100},
    };
    for (const auto& c : cases) {
        FileInfo info;
        const SPAudioDecoder decoder = opened(c.name, info);
        EXPECT_EQ(c.channels, info.channels) << c.name;
        EXPECT_EQ(16, info.bitsPerSample) << c.name;
        EXPECT_EQ(c.rate, info.sampleRate) << c.name;
        EXPECT_EQ(c.frames, info.frameCount) << c.name;
        std::vector<uint8> pcm;
        ASSERT_TRUE(decoder->decodeFile(&pcm)) << c.name;
        // Two bytes a sample: the stereo ramp has 2 * 2205 * 2 = 8820 bytes.
        EXPECT_EQ(c.channels * c.frames * 2u, pcm.size()) << c.name;
    }
}

TEST(AudioDecodersTest, WavDataIsTheDataChunkExactly) {
    for (const char* name : {"list-junk.wav", "extensible.wav", "huge-data-size.wav", "trailing-chunk.wav"}) {
        FileInfo info;
        const SPAudioDecoder decoder = opened(name, info);
        std::vector<uint8> pcm;
        bool ended = false;
        // Asks for 300 frames where the file has 100, so bytes of a neighbouring chunk taken for
        // sound would make the result longer than the ramp.
        ASSERT_TRUE(decoder->decodeChunk(300, false, &pcm, &ended)) << name;
        EXPECT_EQ(rampSamples(100), samplesOf(pcm)) << name;
        EXPECT_TRUE(ended) << name;
    }
}

TEST(AudioDecodersTest, EightBitSamplesBecomeSixteenBit) {
    FileInfo info;
    const SPAudioDecoder decoder = opened("8bit.wav", info);
    EXPECT_EQ(6u, info.frameCount);
    std::vector<uint8> pcm;
    ASSERT_TRUE(decoder->decodeFile(&pcm));
    // WAV keeps 8-bit samples unsigned around 128, so a byte b becomes (b - 128) * 256: 0 gives
    // -32768, 64 gives -16384 and 255 gives 32512, which is why the top value is not 32767.
    EXPECT_EQ((std::vector<int16>{-32768, -16384, 0, 16384, 32512, 0}), samplesOf(pcm));
}

TEST(AudioDecodersTest, ALoopingChunkAcrossTheEndIsFullAndStartsAgain) {
    for (const char* name : {"ramp-mono-44100.wav", "sine-0.5s-44100.ogg"}) {
        FileInfo info;
        const SPAudioDecoder decoder = opened(name, info);
        std::vector<uint8> first;
        // Starts as true so that a decoder which leaves the flag alone fails the check for false
        // below.
        bool ended = true;
        ASSERT_TRUE(decoder->decodeChunk(100, false, &first, &ended)) << name;
        std::vector<uint8> all;
        // For the WAV file this reads 11025 - 150 = 10875 frames, which with the first 100 puts
        // the position at 10975.
        ASSERT_TRUE(decoder->decodeChunk(static_cast<int>(info.frameCount) - 150, false, &all, &ended)) << name;
        // 50 frames are left: a looping read of 150 takes them, then the first 100 again.
        std::vector<uint8> across;
        ASSERT_TRUE(decoder->decodeChunk(150, true, &across, &ended)) << name;
        EXPECT_FALSE(ended) << name;
        ASSERT_EQ(300u, across.size()) << name;
        const std::vector<int16> samples = samplesOf(across);
        // Skips the 50 samples from the file's end. The other 100 must equal the first read, which
        // shows that the loop restarts at frame 0 and loses nothing at the seam.
        EXPECT_EQ(samplesOf(first), std::vector<int16>(samples.begin() + 50, samples.end())) << name;
    }
}

TEST(AudioDecodersTest, AReadThatReachesTheEndIsShortAndTheNextIsEmpty) {
    for (const char* name : {"ramp-mono-44100.wav", "sine-0.5s-44100.ogg", "sine-mono-22050.mp3"}) {
        FileInfo info;
        const SPAudioDecoder decoder = opened(name, info);
        std::vector<uint8> pcm;
        bool ended = false;
        size_t frames = 0;
        // Chunks as a stream reads them, until one comes back short.
        do {
            ASSERT_TRUE(decoder->decodeChunk(4096, false, &pcm, &ended)) << name;
            // All three files are mono, so two bytes are one frame. The sum is right only if each
            // call replaces the contents of pcm. The WAV file's 11025 frames come as 4096, 4096
            // and 2833.
            frames += pcm.size() / 2;
        } while (pcm.size() == 4096 * 2 && !ended);
        EXPECT_TRUE(ended) << name;
        EXPECT_LT(pcm.size(), 4096u * 2) << name;
        // The MP3 count is left out, as encoding pads the sound and the decoded length need not
        // match the description exactly.
        if (std::string(name).find(".mp3") == std::string::npos) {
            EXPECT_EQ(info.frameCount, frames) << name;
        }
        ASSERT_TRUE(decoder->decodeChunk(4096, false, &pcm, &ended)) << name;
        // The buffer still held the last short chunk before this call, so a read at the end has to
        // clear it.
        EXPECT_TRUE(pcm.empty()) << name;
        EXPECT_TRUE(ended) << name;
    }
}

TEST(AudioDecodersTest, ALoopingReadOfEmptyDataEndsInsteadOfSpinning) {
    for (const char* name : {"empty-data.wav", "empty.ogg"}) {
        FileInfo info;
        const SPAudioDecoder decoder = opened(name, info);
        EXPECT_EQ(0u, info.frameCount) << name;
        std::vector<uint8> pcm;
        bool ended = false;
        // Going back to the start yields no frames here, so a loop that reads until the chunk is
        // full would not finish. The expected answer is success with no data and the end flag set.
        ASSERT_TRUE(decoder->decodeChunk(4096, true, &pcm, &ended)) << name;
        EXPECT_TRUE(pcm.empty()) << name;
        EXPECT_TRUE(ended) << name;
    }
    FileInfo info;
    const SPAudioDecoder decoder = opened("empty-data.wav", info);
    std::vector<uint8> pcm;
    ::testing::internal::CaptureStdout();
    // Decoding the whole file treats empty data as an error and logs it, unlike the chunk read
    // above, which succeeds.
    EXPECT_FALSE(decoder->decodeFile(&pcm));
    EXPECT_TRUE(testsupport::Logged(::testing::internal::GetCapturedStdout(), "QPLX_LOG_ERROR",
                                    "Error while reading WAV file audio data. File: \"" +
                                        audioFixture("empty-data.wav") + "\""));
}

TEST(AudioDecodersTest, SeeksLandInTheData) {
    FileInfo info;
    const SPAudioDecoder wav = opened("ramp-mono-44100.wav", info);
    std::vector<uint8> pcm;
    bool ended = false;
    // A time before the start is clamped to 0, and one past the end to the duration, here 11025 /
    // 44100 = 0.25 seconds.
    wav->seekTime(-1.0f);
    EXPECT_EQ(0.0f, wav->getCurrentTime());
    ASSERT_TRUE(wav->decodeChunk(3, false, &pcm, &ended));
    EXPECT_EQ(rampSamples(3), samplesOf(pcm));
    wav->seekTime(99.0f);
    EXPECT_FLOAT_EQ(info.duration(), wav->getCurrentTime());
    // After the clamp to the end a read still succeeds, but brings nothing and reports the end.
    ASSERT_TRUE(wav->decodeChunk(3, false, &pcm, &ended));
    EXPECT_TRUE(pcm.empty());
    EXPECT_TRUE(ended);

    const SPAudioDecoder ogg = opened("sine-3s-44100.ogg", info);
    ogg->seekTime(2.5f);
    EXPECT_NEAR(2.5f, ogg->getCurrentTime(), 0.001f);

    const SPAudioDecoder mp3 = opened("sine-mono-22050.mp3", info);
    mp3->seekTime(0.5f);
    EXPECT_NEAR(0.5f, mp3->getCurrentTime(), 0.001f);
    ASSERT_TRUE(mp3->decodeChunk(1000, false, &pcm, &ended));
    EXPECT_EQ(2000u, pcm.size());
    // The position moves on with the frames handed out: 1000 frames at 22050 Hz are about 0.045
    // seconds, so the time is near 0.545.
    EXPECT_NEAR(0.5f + 1000.0f / 22050, mp3->getCurrentTime(), 0.001f);
}

// Tremor has no position after a seek that failed, and asking its time then divided by the rate of a stream
// before the first: a game reading a damaged sound's current time ended the program.
TEST(AudioDecodersTest, AfterASeekThatFailedTheOggPositionIsTheStart) {
    FileInfo info;
    const SPAudioDecoder ogg = opened("stray-bytes.ogg", info);
    ogg->seekTime(info.duration() / 2);
    EXPECT_EQ(0.0f, ogg->getCurrentTime());
    std::vector<uint8> pcm;
    bool ended = false;
    // The result is ignored, because damaged data may or may not decode from here. What matters is
    // that the time asked for next stays within the file.
    ogg->decodeChunk(1000, true, &pcm, &ended);
    const float32 time = ogg->getCurrentTime();
    // Written as two comparisons so that a NaN fails too, since every ordered comparison with NaN
    // is false.
    EXPECT_TRUE(time >= 0.0f && time <= info.duration()) << time;
}

TEST(AudioDecodersTest, TheSystemDecoderGivesSixteenBitsAtTheFilesRate) {
    const struct {
        const char* name;
        uint8 channels;
        uint32 rate;
    } cases[] = {{"sine-mono-22050.mp3", 1, 22050}, {"sine-stereo-44100.m4a", 2, 44100}};
    for (const auto& c : cases) {
        FileInfo info;
        const SPAudioDecoder decoder = opened(c.name, info);
        EXPECT_EQ(c.channels, info.channels) << c.name;
        EXPECT_EQ(16, info.bitsPerSample) << c.name;
        EXPECT_EQ(c.rate, info.sampleRate) << c.name;
        std::vector<uint8> pcm;
        ASSERT_TRUE(decoder->decodeFile(&pcm)) << c.name;
        // One second of sound, give or take the encoder's padding.
        EXPECT_NEAR(static_cast<double>(c.rate), static_cast<double>(pcm.size() / (2u * c.channels)), c.rate * 0.1)
            << c.name;
        // The output must end on a whole frame: 2 bytes for the mono file, 4 for the stereo one.
        EXPECT_EQ(0u, pcm.size() % (2u * c.channels)) << c.name;
    }
}

TEST(AudioDecodersTest, FilesThatCannotPlayAreRefusedWithTheirMessage) {
    const struct {
        const char* name;
        const char* message; // %s stands for the path
    } cases[] = {
        {"zero-channels.wav", "Invalid fmt data in WAV file \"%s\""},
        {"24bit.wav", "Invalid fmt data in WAV file \"%s\""},
        {"float.wav", "Invalid fmt data in WAV file \"%s\""},
        {"fmt12.wav", "Invalid fmt data in WAV file \"%s\""},
        {"no-riff.wav", "Invalid data in WAV file \"%s\""},
        {"empty.wav", "Invalid data in WAV file \"%s\""},
        {"no-data.wav", "Invalid chunk data in WAV file \"%s\""},
        {"random.ogg", "Ogg file does not appear to contain an Ogg bitstream. Vorbis error: -132"},
        {"sine-six-channels.m4a", "Unsupported audio format, channel count is > 2. File: %s"},
    };
    for (const auto& c : cases) {
        std::string message = c.message;
        // A message without the placeholder, like the Ogg one, is compared as it stands.
        const std::string::size_type at = message.find("%s");
        if (at != std::string::npos) {
            message.replace(at, 2, audioFixture(c.name));
        }
        EXPECT_TRUE(testsupport::Logged(failedDescription(c.name), "QPLX_LOG_ERROR", message)) << c.name;
    }
    // Bytes that are no sound at all: refused when opened or when described, with the media library's code.
    const std::string output = failedDescription("random.mp3");
    // The pattern ends at the minus sign, so any negative code passes and the exact number is left
    // to the media library.
    EXPECT_TRUE(output.find("Error found while trying to open file in SystemAudioDecoder, Error = -") !=
                    std::string::npos ||
                output.find("Could not read audio file properties, Error = -") != std::string::npos)
        << output;
}
