#ifndef VANTRO_AUDIO_AUDIODECODER_H
#define VANTRO_AUDIO_AUDIODECODER_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Types.h"
#include "vantro/audio/FileInfo.h"

namespace vantro {
namespace audio {

/*!
 @class AudioDecoder
 Turns one sound file into interleaved signed 16-bit PCM. The loader opens
 the file, reads its facts, then either decodes it whole or hands the open
 decoder to a stream, which pulls chunks from it. One thread at a time uses a
 decoder. Every false answer comes with an ERROR log line.
*/
class AudioDecoder {
public:
    virtual ~AudioDecoder();

    /*! Opens the file at path for reading. */
    virtual bool openFile(const std::string& path) = 0;
    /*! Reads the header into info; the decoder is then at the first sample. */
    virtual bool readFileInfo(FileInfo* info) = 0;
    /*! Replaces pcm with every sample of the file. */
    virtual bool decodeFile(std::vector<uint8>* pcm) = 0;
    /*!
     Fills pcm with up to frames frames from the current position and shrinks
     it to what was read; endOfFile tells whether the end of the data was
     reached. With loop set the decoder starts again at the first sample when
     it reaches the end, so the chunk is full and the end is not reported,
     unless the data yields nothing even right after starting again: then
     the chunk holds what was read and the end is reported.
    */
    virtual bool decodeChunk(const int frames, bool loop, std::vector<uint8>* pcm, bool* endOfFile) = 0;
    /*! The decoding position in seconds. */
    virtual float32 getCurrentTime() = 0;
    /*! Moves the decoding position to seconds. */
    virtual void seekTime(float32 seconds) = 0;
};

typedef std::shared_ptr<AudioDecoder> SPAudioDecoder;

} // namespace audio
} // namespace vantro

#endif
