#ifndef IOS_VANTRO_AUDIO_IOSAUDIOSYSTEM_H
#define IOS_VANTRO_AUDIO_IOSAUDIOSYSTEM_H

#include "com/tessarine/core/Object.h"
#include "vantro/audio/AudioSystem.h"

namespace vantro {
namespace audio {

/*!
 @class IOSAudioSystem
 The platform's audio system. This build has no audio engine yet, so it is
 inert: starting it only says, once per start, that the game runs without
 sound. It exists so that the application has its full set of platform
 objects; the sound itself comes with the audio engine.
*/
class IOSAudioSystem : public ::com::tessarine::core::Object, public AudioSystem {
    QPLX_CLASS_OBJECT
public:
    IOSAudioSystem();
    ~IOSAudioSystem() override;

    /*! Logs at INFO that audio is not available in this build; nothing else. */
    void startAudioSystem() override;

    /*! Nothing: there is no engine to stop. */
    void stopAudioSystem() override;
};

} // namespace audio
} // namespace vantro

#endif
