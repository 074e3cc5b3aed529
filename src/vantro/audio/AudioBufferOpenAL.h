#ifndef VANTRO_AUDIO_AUDIOBUFFEROPENAL_H
#define VANTRO_AUDIO_AUDIOBUFFEROPENAL_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Types.h"
#include "vantro/audio/FileInfo.h"

namespace vantro {
namespace audio {

/*!
 @class AudioBufferOpenAL
 One decoded sound file in an OpenAL buffer, shared by every sound of that
 file. The buffer belongs to the OpenAL context that was current when it was
 made (context tells which, by a token the audio system drops when it stops
 that context): once that context is gone the buffer is stale, and it is
 neither played nor deleted, since its name may belong to a newer context.
*/
class AudioBufferOpenAL {
public:
    /*! alGenBuffers, in the context that context stands for. */
    explicit AudioBufferOpenAL(const std::weak_ptr<const void>& context);
    /*! alDeleteBuffers, unless the buffer is stale. */
    ~AudioBufferOpenAL();

    AudioBufferOpenAL(const AudioBufferOpenAL&) = delete;
    AudioBufferOpenAL& operator=(const AudioBufferOpenAL&) = delete;

    /*!
     Hands pcm (interleaved 16-bit) to OpenAL as mono or stereo at the
     info's rate and keeps the info. Any other channel count logs "Audio file
     has %d channels, but only 1 or 2 channel files are supported", leaves
     the buffer empty and answers false.
    */
    bool setBufferData(const FileInfo& info, const std::vector<uint8>& pcm);

    uint32 getBuffer() const;
    const FileInfo& getFileInfo() const;
    /*! True once the context the buffer belongs to has ended. */
    bool isStale() const;

    /*! The text logged, and reported, for a channel count other than 1 or 2. */
    static std::string channelCountMessage(int channels);

private:
    uint32 buffer;
    FileInfo info;
    std::weak_ptr<const void> context;
};

typedef std::shared_ptr<AudioBufferOpenAL> SPAudioBufferOpenAL;

} // namespace audio
} // namespace vantro

#endif
