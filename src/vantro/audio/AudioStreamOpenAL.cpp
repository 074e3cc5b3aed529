#include "vantro/audio/AudioStreamOpenAL.h"

#include <AL/al.h>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/util/TraceLog.h"
#include "vantro/audio/OpenALErrors.h"

namespace vantro {
namespace audio {

using ::com::tessarine::core::util::TraceLog;

AudioStreamOpenAL::AudioStreamOpenAL(const FileInfo& info, const SPAudioDecoder& decoder)
    : buffers{0, 0}, haveBuffers(false), info(info), decoder(decoder), endOfFile(false), loop(false),
      dequeued(false), restarts(0) {
}

AudioStreamOpenAL::~AudioStreamOpenAL() = default;

bool AudioStreamOpenAL::queueNextChunk(uint32 source, uint32 buffer, bool& failed, const char* dataError,
                                       const char* queueError) {
    if (!decoder->decodeChunk(CHUNK_FRAMES, loop, &chunk, &endOfFile)) {
        failed = true;
        return false;
    }
    if (chunk.empty()) {
        return false;
    }
    const ALenum format = info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(buffer, format, chunk.data(), static_cast<ALsizei>(chunk.size()), static_cast<ALsizei>(info.sampleRate));
    OpenALErrors::logPending(dataError);
    const ALuint name = buffer;
    alSourceQueueBuffers(source, 1, &name);
    OpenALErrors::logPending(queueError);
    return true;
}

void AudioStreamOpenAL::enqueueStream(uint32 source) {
    std::lock_guard<std::mutex> lock(mutex);
    ALuint names[2] = {0, 0};
    alGenBuffers(2, names);
    haveBuffers = !OpenALErrors::logPending("Error creating streaming buffers. OpenAL error code: %s");
    buffers[0] = names[0];
    buffers[1] = names[1];
    for (int i = 0; haveBuffers && i < 2; ++i) {
        bool failed = false;
        // The chunk that reaches the end is queued too: the sound's last samples are in it.
        if (!queueNextChunk(source, buffers[i], failed, "Error assigning bufferData. OpenAL error code: %s",
                            "Error enqueuing streaming buffer. OpenAL error code: %s") ||
            endOfFile) {
            break;
        }
    }
    dequeued = false;
}

void AudioStreamOpenAL::dequeueStream(uint32 source) {
    // The audio thread checks the flag under the stream mutex before it touches the buffers, so once the mutex
    // is ours it refills nothing more.
    dequeued = true;
    std::lock_guard<std::mutex> lock(mutex);
    OpenALErrors::logPending("Error before dequeueing stream. OpenAL error code: %s");
    // Stopping at once, rather than waiting for the queued audio to play out: a source that never started would
    // never play it, and headless the main thread is what renders it.
    OpenALErrors::logPending("Error before stopping stream. OpenAL error code: %s");
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    OpenALErrors::logPending("Error before deleting buffers stream. OpenAL error code: %s");
    if (haveBuffers) {
        const ALuint names[2] = {buffers[0], buffers[1]};
        alDeleteBuffers(2, names);
        OpenALErrors::logPending("Error after deleting buffers stream. OpenAL error code: %s");
    }
    haveBuffers = false;
}

void AudioStreamOpenAL::forgetBuffers() {
    dequeued = true;
    std::lock_guard<std::mutex> lock(mutex);
    haveBuffers = false;
}

bool AudioStreamOpenAL::fillStreamingBuffers(uint32 source) {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    std::lock_guard<std::mutex> lock(mutex);
    if (dequeued || !haveBuffers) {
        return false;
    }
    ALint state = AL_STOPPED;
    if (endOfFile) {
        // Nothing is left to queue: the sound has ended once the source has played what it holds.
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state != AL_STOPPED;
    }
    if (processed <= 0) {
        return true;
    }
    OpenALErrors::logPending("Error before unqueueing streaming buffers. OpenAL error code: %s");
    ALuint played[2] = {0, 0};
    const ALsizei count = processed > 2 ? 2 : processed;
    alSourceUnqueueBuffers(source, count, played);
    if (OpenALErrors::logPending("Error while unqueueing streaming buffers. OpenAL error code: %s")) {
        return false;
    }
    bool queued = false;
    for (ALsizei i = 0; i < count; ++i) {
        const bool tracing = TraceLog::enabled;
        if (tracing) {
            TraceLog::addEvent('B', "load audio buffer");
        }
        bool failed = false;
        const bool filled = queueNextChunk(source, played[i], failed,
                                           "Error while setting streaming buffer data. OpenAL error code: %s",
                                           "Error while enqueuing streaming audio buffer. OpenAL error code: %s");
        if (tracing) {
            TraceLog::addEvent('E', "load audio buffer");
        }
        if (failed) {
            QPLX_LOG_ERROR("Error while reading audio buffer data");
            return false;
        }
        queued = queued || filled;
        if (!filled || endOfFile) {
            break;
        }
    }
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) {
        if (!queued) {
            return false;
        }
        // The source ran dry before this refill.
        restarts.fetch_add(1);
        alSourcePlay(source);
    }
    return true;
}

void AudioStreamOpenAL::seekTime(float32 seconds) {
    std::lock_guard<std::mutex> lock(mutex);
    decoder->seekTime(seconds);
    endOfFile = false;
}

uint32 AudioStreamOpenAL::getRestartCount() const {
    return restarts.load();
}

float32 AudioStreamOpenAL::getCurrentTime() {
    std::lock_guard<std::mutex> lock(mutex);
    return decoder->getCurrentTime();
}

void AudioStreamOpenAL::setLooping(bool looping) {
    if (looping && !loop) {
        // A stream that had reached its end goes on: the next chunk starts the decoder again.
        std::lock_guard<std::mutex> lock(mutex);
        loop = true;
        endOfFile = false;
        return;
    }
    loop = looping;
}

bool AudioStreamOpenAL::isLooping() const {
    return loop;
}

const FileInfo& AudioStreamOpenAL::getFileInfo() const {
    return info;
}

} // namespace audio
} // namespace vantro
