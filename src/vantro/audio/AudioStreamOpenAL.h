#ifndef VANTRO_AUDIO_AUDIOSTREAMOPENAL_H
#define VANTRO_AUDIO_AUDIOSTREAMOPENAL_H

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "com/tessarine/core/Types.h"
#include "vantro/audio/AudioDecoder.h"
#include "vantro/audio/FileInfo.h"

namespace vantro {
namespace audio {

/*!
 @class AudioStreamOpenAL
 A long sound played from its open decoder through two OpenAL buffers of
 4096 frames, queued on the sound's source and refilled by the audio thread
 as they are played. The stream mutex guards the decoder, the chunk, the end
 flag and the buffers; the audio thread takes it inside the handler's mutex,
 the main thread takes it alone.
*/
class AudioStreamOpenAL {
public:
    /*! Frames of one queued buffer. */
    static const int CHUNK_FRAMES = 4096;

    /*! decoder is open and positioned at its first sample. */
    AudioStreamOpenAL(const FileInfo& info, const SPAudioDecoder& decoder);
    ~AudioStreamOpenAL();

    AudioStreamOpenAL(const AudioStreamOpenAL&) = delete;
    AudioStreamOpenAL& operator=(const AudioStreamOpenAL&) = delete;

    /*! Makes the two buffers, fills and queues them on source (main thread, from play). */
    void enqueueStream(uint32 source);
    /*!
     Stops source at once, detaches and deletes the buffers; the audio thread
     refills nothing from then on (main thread, from pause).
    */
    void dequeueStream(uint32 source);
    /*!
     Forgets the buffers without OpenAL calls: for a stream whose context has
     ended, where their names may belong to a newer one.
    */
    void forgetBuffers();
    /*!
     Refills and requeues the buffers source has played (audio thread).
     Answers false when the stream has played to its end, has failed or was
     stopped; the end is reported once the last queued buffer has played.
    */
    bool fillStreamingBuffers(uint32 source);
    /*! The decoder's seek; the end flag is cleared. */
    void seekTime(float32 seconds);
    /*! The decoder's time. */
    float32 getCurrentTime();
    void setLooping(bool looping);
    bool isLooping() const;
    const FileInfo& getFileInfo() const;
    /*! How often the source ran dry before a refill and was started again (any thread). */
    uint32 getRestartCount() const;

private:
    // Decodes the next chunk into buffer and queues it on source; answers whether anything was queued. Stream
    // mutex held.
    bool queueNextChunk(uint32 source, uint32 buffer, bool& failed, const char* dataError, const char* queueError);

    std::mutex mutex;
    uint32 buffers[2];
    bool haveBuffers;
    const FileInfo info;
    const SPAudioDecoder decoder;
    std::vector<uint8> chunk;
    bool endOfFile;
    std::atomic<bool> loop;
    std::atomic<bool> dequeued;
    std::atomic<uint32> restarts;
};

typedef std::shared_ptr<AudioStreamOpenAL> SPAudioStreamOpenAL;

} // namespace audio
} // namespace vantro

#endif
