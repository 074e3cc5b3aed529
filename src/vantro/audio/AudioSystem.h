#ifndef VANTRO_AUDIO_AUDIOSYSTEM_H
#define VANTRO_AUDIO_AUDIOSYSTEM_H

#include "com/tessarine/core/Object.h"

namespace vantro {
namespace audio {

/*!
 @class AudioSystem
 The audio system: loads sounds by name or URL into playable sounds and plays them.
 Only its start and stop are needed so far; its other operations come with the audio engine.
*/
class AudioSystem {
public:
    virtual ~AudioSystem();

    /*!
     Starts the engine. The platform application calls it on the main thread
     right after creating the audio system.
    */
    virtual void startAudioSystem() = 0;

    /*!
     Stops the engine: its cached buffers and its output go; sounds still
     held elsewhere stay. startAudioSystem makes it play again. The script
     context stops and restarts it each time it ends. Main thread only.
    */
    virtual void stopAudioSystem() = 0;

    virtual ::com::tessarine::core::SPClass getClass() const = 0;

    static ::com::tessarine::core::SPClass classObject;
};

typedef std::shared_ptr<AudioSystem> SPAudioSystem;

} // namespace audio
} // namespace vantro

#endif
