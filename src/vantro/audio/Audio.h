#ifndef VANTRO_AUDIO_AUDIO_H
#define VANTRO_AUDIO_AUDIO_H

#include <functional>
#include <memory>
#include <string>

#include "com/tessarine/core/Types.h"

namespace vantro {
namespace audio {

/*!
 @class Audio
 One playable sound. Main thread only. A sound has no OpenAL source until
 it plays; pausing frees the source and remembers the time, volume, pitch and
 looping for the next play.
*/
class Audio {
public:
    virtual ~Audio();

    virtual void setName(const std::string& name) = 0;
    virtual std::string getName() const = 0;
    /*! Plays from the remembered time; nothing when playing already or not loaded. */
    virtual void play() = 0;
    /*! Remembers the time and frees the source. */
    virtual void pause() = 0;
    /*! pause, then the time goes back to 0. */
    virtual void stop() = 0;
    virtual float32 getVolume() = 0;
    virtual void setVolume(float32 volume) = 0;
    /*! frames / sample rate of the loaded file; 0 before it is loaded. */
    virtual float32 getDuration() = 0;
    virtual float32 getCurrentTime() = 0;
    virtual void setCurrentTime(float32 seconds) = 0;
    virtual float32 getPitch() = 0;
    virtual void setPitch(float32 pitch) = 0;
    virtual bool isLooping() = 0;
    virtual void setLooping(bool looping) = 0;
    /*! Stops the sound and lets its buffer or stream go. */
    virtual void release() = 0;
    /*! Called on the main thread when the sound has played to its end (not when looping). */
    virtual void setEndedCallback(const std::function<void()>& callback) = 0;
    virtual bool isPlaying() = 0;
};

typedef std::shared_ptr<Audio> SPAudio;

} // namespace audio
} // namespace vantro

#endif
