#ifndef VANTRO_AUDIO_WAVDECODER_H
#define VANTRO_AUDIO_WAVDECODER_H

#include <cstdio>
#include <string>

#include "vantro/audio/AudioDecoder.h"

namespace vantro {
namespace audio {

/*!
 @class WavDecoder
 RIFF WAVE files of integer PCM (format 1, or 0xFFFE whose sub-format is
 PCM) with one or more channels of 8 or 16 bits; 8-bit samples (unsigned)
 come out as 16-bit. Anything else is refused in readFileInfo with "Invalid
 fmt data in WAV file". Only the data chunk is played: its size is cut to
 what the file holds, and chunked reads end, and loop, at its end.
*/
class WavDecoder : public AudioDecoder {
public:
    WavDecoder();
    ~WavDecoder() override;

    WavDecoder(const WavDecoder&) = delete;
    WavDecoder& operator=(const WavDecoder&) = delete;

    bool openFile(const std::string& path) override;
    /*! Walks the chunks up to "data"; info's bitsPerSample is 16, what the decoder hands out. */
    bool readFileInfo(FileInfo* info) override;
    /*! Reads the whole data chunk; fails for an empty one. The file stays open on success. */
    bool decodeFile(std::vector<uint8>* pcm) override;
    bool decodeChunk(const int frames, bool loop, std::vector<uint8>* pcm, bool* endOfFile) override;
    /*! The position in the data chunk, in seconds. */
    float32 getCurrentTime() override;
    /*! Moves to the frame at seconds, clamped to the data chunk. */
    void seekTime(float32 seconds) override;

private:
    void close();
    bool fail(const char* message);
    // Reads up to count bytes of the data chunk from the current position into out; answers the count read,
    // or -1 on a file error.
    long readData(uint8* out, size_t count);
    // Widens 8-bit unsigned samples, read into the front of pcm, to 16-bit signed in place.
    static void widen(std::vector<uint8>& pcm, size_t samples);

    FILE* file;
    std::string path;
    FileInfo info;
    uint32 dataSize;
    uint32 dataOffset;
    uint32 bytesPerSample; // in the file: 1 or 2
};

} // namespace audio
} // namespace vantro

#endif
