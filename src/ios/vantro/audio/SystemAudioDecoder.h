#ifndef IOS_VANTRO_AUDIO_SYSTEMAUDIODECODER_H
#define IOS_VANTRO_AUDIO_SYSTEMAUDIODECODER_H

#include <memory>
#include <string>
#include <vector>

#include "vantro/audio/AudioDecoder.h"

namespace platform {
class AudioFileDecoder;
} // namespace platform

/*!
 @class SystemAudioDecoder
 The decoder for sound files that are neither Ogg Vorbis nor WAV (MP3, AAC
 in MP4 ...), on the system's media libraries: 16-bit interleaved samples at
 the file's own rate and channel count. Failures log at ERROR with the media
 library's error code and answer false; a file that failed is closed and
 not used again. One thread at a time.
*/
class SystemAudioDecoder : public vantro::audio::AudioDecoder {
public:
    SystemAudioDecoder();
    ~SystemAudioDecoder() override;

    SystemAudioDecoder(const SystemAudioDecoder&) = delete;
    SystemAudioDecoder& operator=(const SystemAudioDecoder&) = delete;

    bool openFile(const std::string& path) override;
    /*! Finds the best audio stream and asks for 16-bit output; more than 2 channels are refused. */
    bool readFileInfo(vantro::audio::FileInfo* info) override;
    /*! Decodes every frame the file holds (however many its header states). */
    bool decodeFile(std::vector<uint8>* pcm) override;
    bool decodeChunk(const int frames, bool loop, std::vector<uint8>* pcm, bool* endOfFile) override;
    /*! The frame position / the sample rate. */
    float32 getCurrentTime() override;
    /*! To frame (int)(seconds × sample rate). */
    void seekTime(float32 seconds) override;

private:
    // Closes the file after a failure: it is not used again.
    bool fail();

    std::unique_ptr<platform::AudioFileDecoder> file;
    std::string path;
    int64 totalFrames;
    vantro::audio::FileInfo info;
};

#endif
