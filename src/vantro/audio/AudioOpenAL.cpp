/*
 * Plays one sound by making an OpenAL source at each play and deleting it at each pause, so
 * volume, pitch, looping and position are kept in fields between plays. The setters write the
 * field and, if there is one, the live source; play copies the fields onto its new source, and
 * pause reads the position back before that source goes. A fresh token for each new source lets
 * the audio system match an end notice to the play it belongs to.
 */
#include "vantro/audio/AudioOpenAL.h"

#include <AL/al.h>

#include "com/tessarine/core/Logger.h"
#include "vantro/audio/AudioSystemOpenAL.h"
#include "vantro/audio/OpenALErrors.h"

namespace vantro {
namespace audio {

AudioOpenAL::AudioOpenAL(AudioSystemOpenAL* system, const std::weak_ptr<AudioSystemOpenAL*>& lifeline)
    : source(-1), volume(1.0f), pitch(1.0f), currentTime(0.0f), looping(false), system(system), lifeline(lifeline) {
}

AudioOpenAL::~AudioOpenAL() {
    release();
}

// The raw pointer dangles once the system is destroyed; the lifeline, which the system drops at
// the end of its destructor, tells whether it can still be followed.
AudioSystemOpenAL* AudioOpenAL::liveSystem() const {
    return lifeline.expired() ? nullptr : system;
}

// A source number alone proves nothing after the system has stopped: the field keeps its value
// while the context token expires, so both are tested.
bool AudioOpenAL::hasLiveSource() const {
    return source != -1 && !sourceContext.expired();
}

float32 AudioOpenAL::readSourceValue(int32 parameter, float32& remembered) {
    if (hasLiveSource()) {
        alGetSourcef(static_cast<ALuint>(source), parameter, &remembered);
    }
    return remembered;
}

void AudioOpenAL::writeSourceValue(int32 parameter, float32 value, float32& remembered) {
    if (hasLiveSource()) {
        alSourcef(static_cast<ALuint>(source), parameter, value);
    }
    remembered = value;
}

void AudioOpenAL::setName(const std::string& name) {
    this->name = name;
}

std::string AudioOpenAL::getName() const {
    return name;
}

void AudioOpenAL::play() {
    AudioSystemOpenAL* const owner = liveSystem();
    // A stale buffer belongs to an ended context, so the sound stays silent until it is loaded
    // again; a stream needs no such test because it makes new buffers at each play.
    if (!owner || isPlaying() || (!buffer && !stream) || (buffer && buffer->isStale())) {
        return;
    }
    if (source != -1 && !hasLiveSource()) {
        // Left from a context that has ended: its name means nothing now.
        source = -1;
    }
    // Reached with a live source that is not playing, for instance one that has run out while its
    // end notice still waits for the main thread; the same source is started again.
    if (source != -1) {
        QPLX_LOG_ERROR("An audio received a call to 'play' while it had a valid audioSource");
        alSourcePlay(static_cast<ALuint>(source));
        return;
    }
    owner->openOutput();
    OpenALErrors::logPending("Error before creating audio source. OpenAL error code: %s");
    ALuint name = 0;
    alGenSources(1, &name);
    if (OpenALErrors::logPending("Error while creating audio source. OpenAL error code: %s")) {
        return;
    }
    if (name == 0 || !alIsSource(name)) {
        QPLX_LOG_ERROR("Error while creating audio source. OpenAL error code");
        return;
    }
    source = static_cast<int32>(name);
    sourceContext = owner->getContextToken();
    // OpenAL may hand out a deleted source's number again, so audioEnded compares this token too;
    // a late notice from an earlier play then cannot end this one.
    playback = std::make_shared<const int>(0);
    if (buffer) {
        alSourcei(name, AL_BUFFER, static_cast<ALint>(buffer->getBuffer()));
        // Resumes where pause left off: paused at 12.5 seconds, the field holds 12.5 and the new
        // source starts there. The offset counts within the buffer, which is therefore attached
        // first.
        setCurrentTime(currentTime);
    } else {
        // The seek comes before enqueueStream, which decodes the first chunks from wherever the
        // decoder stands.
        setCurrentTime(currentTime);
        // The stream loops, not the source: the flag must be set before the first chunks are decoded.
        stream->setLooping(looping);
        stream->enqueueStream(name);
    }
    if (OpenALErrors::logPending("Error while setting audio properties. OpenAL error code: %s")) {
        return;
    }
    // A new source starts with OpenAL's defaults, so the remembered values are put on it again.
    setVolume(volume);
    setPitch(pitch);
    setLooping(looping);
    alSource3f(name, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(name, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    if (OpenALErrors::logPending("Error while setting additional audio properties. OpenAL error code: %s")) {
        return;
    }
    if (buffer) {
        owner->addedAudioSource(source, playback);
    } else {
        owner->addedStreamingAudioSource(source, stream, playback);
    }
    if (!OpenALErrors::logPending("Error while playing audio. OpenAL error code: %s")) {
        alSourcePlay(name);
    }
}

void AudioOpenAL::pause() {
    if (source == -1) {
        return;
    }
    AudioSystemOpenAL* const owner = liveSystem();
    if (owner && hasLiveSource()) {
        currentTime = getCurrentTime();
        const ALuint name = static_cast<ALuint>(source);
        if (buffer) {
            owner->deletedAudioSource(source);
        } else if (stream) {
            stream->dequeueStream(name);
            owner->deletedStreamingAudioSource(source);
        }
        alDeleteSources(1, &name);
        OpenALErrors::logPending("Error while deleting audio source. OpenAL error code: %s");
    } else if (stream) {
        // The context, and the stream's buffers with it, are gone.
        stream->forgetBuffers();
    }
    source = -1;
    // With the token gone, an end notice that is already posted finds no sound to match.
    playback.reset();
}

void AudioOpenAL::stop() {
    // Rewinding comes second because pause writes the position it read into currentTime.
    pause();
    currentTime = 0.0f;
}

float32 AudioOpenAL::getVolume() {
    return readSourceValue(AL_GAIN, volume);
}

void AudioOpenAL::setVolume(float32 volume) {
    writeSourceValue(AL_GAIN, volume, this->volume);
}

float32 AudioOpenAL::getDuration() {
    if (buffer) {
        return buffer->getFileInfo().duration();
    }
    return stream ? stream->getFileInfo().duration() : 0.0f;
}

float32 AudioOpenAL::getCurrentTime() {
    if (hasLiveSource()) {
        if (buffer) {
            alGetSourcef(static_cast<ALuint>(source), AL_SEC_OFFSET, &currentTime);
        } else if (stream) {
            currentTime = stream->getCurrentTime();
        }
    }
    return currentTime;
}

void AudioOpenAL::setCurrentTime(float32 seconds) {
    if (hasLiveSource()) {
        if (buffer) {
            alSourcef(static_cast<ALuint>(source), AL_SEC_OFFSET, seconds);
        } else if (stream) {
            stream->seekTime(seconds);
        }
    }
    currentTime = seconds;
}

float32 AudioOpenAL::getPitch() {
    return readSourceValue(AL_PITCH, pitch);
}

void AudioOpenAL::setPitch(float32 pitch) {
    writeSourceValue(AL_PITCH, pitch, this->pitch);
}

bool AudioOpenAL::isLooping() {
    if (hasLiveSource()) {
        if (stream) {
            // A streamed source never loops itself: the stream does, by starting its decoder again.
            looping = stream->isLooping();
        } else {
            ALint value = AL_FALSE;
            alGetSourcei(static_cast<ALuint>(source), AL_LOOPING, &value);
            looping = value != AL_FALSE;
        }
    }
    return looping;
}

void AudioOpenAL::setLooping(bool looping) {
    if (hasLiveSource()) {
        if (buffer) {
            alSourcei(static_cast<ALuint>(source), AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        } else if (stream) {
            stream->setLooping(looping);
        }
    }
    this->looping = looping;
}

void AudioOpenAL::release() {
    // Stopping comes before the resets because pause looks at buffer and stream to choose how the
    // audio thread is told and whether queued chunks must be detached.
    if (source != -1) {
        stop();
    }
    buffer.reset();
    stream.reset();
}

void AudioOpenAL::setEndedCallback(const std::function<void()>& callback) {
    endedCallback = callback;
}

bool AudioOpenAL::isPlaying() {
    if (!hasLiveSource()) {
        return false;
    }
    ALint state = 0;
    alGetSourcei(static_cast<ALuint>(source), AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioOpenAL::setBuffer(const SPAudioBufferOpenAL& buffer) {
    // A sound loaded again while it plays stops first, while it still holds what its source plays.
    if (source != -1) {
        stop();
    }
    this->buffer = buffer;
    stream.reset();
}

void AudioOpenAL::setStream(const SPAudioStreamOpenAL& stream) {
    if (source != -1) {
        stop();
    }
    this->stream = stream;
    buffer.reset();
}

int32 AudioOpenAL::getSource() const {
    return source;
}

std::weak_ptr<const void> AudioOpenAL::getPlayback() const {
    return playback;
}

void AudioOpenAL::ended() {
    // The callback may drop the last other owner of this sound.
    const std::shared_ptr<AudioOpenAL> keep = shared_from_this();
    if (endedCallback) {
        endedCallback();
    }
    // The source is given up only after the callback has returned; stop then also rewinds.
    stop();
}

} // namespace audio
} // namespace vantro
