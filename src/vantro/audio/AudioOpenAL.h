#ifndef VANTRO_AUDIO_AUDIOOPENAL_H
#define VANTRO_AUDIO_AUDIOOPENAL_H

#include <functional>
#include <memory>
#include <string>

#include "vantro/audio/Audio.h"
#include "vantro/audio/AudioBufferOpenAL.h"
#include "vantro/audio/AudioStreamOpenAL.h"

namespace vantro {
namespace audio {

class AudioSystemOpenAL;

/*!
 @class AudioOpenAL
 A sound of the OpenAL engine: a shared buffer (short sounds) or a stream
 of its own (long ones), played through a source that exists only while it
 plays. Main thread only. The sound may outlive its audio system; it then
 only forgets what it holds. A source or buffer of a context the system has
 since stopped is never used again: its name may belong to the new context.
*/
class AudioOpenAL : public Audio, public std::enable_shared_from_this<AudioOpenAL> {
public:
    /*! system: the owning audio system, reached only while it exists (lifeline tells). */
    AudioOpenAL(AudioSystemOpenAL* system, const std::weak_ptr<AudioSystemOpenAL*>& lifeline);
    /*! release. */
    ~AudioOpenAL() override;

    AudioOpenAL(const AudioOpenAL&) = delete;
    AudioOpenAL& operator=(const AudioOpenAL&) = delete;

    void setName(const std::string& name) override;
    std::string getName() const override;
    void play() override;
    void pause() override;
    void stop() override;
    float32 getVolume() override;
    void setVolume(float32 volume) override;
    float32 getDuration() override;
    float32 getCurrentTime() override;
    void setCurrentTime(float32 seconds) override;
    float32 getPitch() override;
    void setPitch(float32 pitch) override;
    /*! The source's looping for a buffer, the stream's flag for a stream, else the remembered one. */
    bool isLooping() override;
    void setLooping(bool looping) override;
    void release() override;
    void setEndedCallback(const std::function<void()>& callback) override;
    bool isPlaying() override;

    /*! Gives the sound what it plays: a buffer or a stream (the other is dropped). */
    void setBuffer(const SPAudioBufferOpenAL& buffer);
    void setStream(const SPAudioStreamOpenAL& stream);

    /*! The source while playing, else -1. */
    int32 getSource() const;
    /*! The identity of the current play; expired when not playing. */
    std::weak_ptr<const void> getPlayback() const;

    /*! Called by the audio system when the sound has played to its end: the ended callback, then stop. */
    void ended();

private:
    // True when there is a source and it belongs to the system's current context.
    bool hasLiveSource() const;
    AudioSystemOpenAL* liveSystem() const;
    // A float property of the source (AL_GAIN, AL_PITCH): read into, or written and kept in, remembered.
    float32 readSourceValue(int32 parameter, float32& remembered);
    void writeSourceValue(int32 parameter, float32 value, float32& remembered);

    int32 source;
    SPAudioBufferOpenAL buffer;
    SPAudioStreamOpenAL stream;
    float32 volume;
    float32 pitch;
    float32 currentTime;
    bool looping;
    std::string name;
    AudioSystemOpenAL* const system;
    const std::weak_ptr<AudioSystemOpenAL*> lifeline;
    std::function<void()> endedCallback;
    std::weak_ptr<const void> sourceContext;
    std::shared_ptr<const int> playback;
};

typedef std::shared_ptr<AudioOpenAL> SPAudioOpenAL;

} // namespace audio
} // namespace vantro

#endif
