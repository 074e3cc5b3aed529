#ifndef VANTRO_AUDIO_AUDIOSYSTEM_H
#define VANTRO_AUDIO_AUDIOSYSTEM_H

#include <memory>
#include <string>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "vantro/audio/AudioDecoder.h"

namespace vantro {
namespace audio {

class Audio;
class AudioLoadObserver;

/*!
 @class AudioSystem
 The audio system: loads sounds by name or URL into playable sounds and plays them.
 Every operation is called on the main thread.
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

    /*! Whether a sound of the MIME type can be played (the platform's answer). */
    virtual bool canPlayType(const std::string& mimeType) = 0;

    /*! A new, empty sound of this system. */
    virtual std::shared_ptr<Audio> createAudio() = 0;

    /*!
     Downloads the sound at url (once per start of the system) and loads it
     into audio; observer hears the outcome on the main thread.
    */
    virtual void loadAudioFromURL(std::shared_ptr<Audio>& audio, const std::string& url,
                                  const std::shared_ptr<AudioLoadObserver>& observer) = 0;

    /*!
     Loads the file at path in storage into audio on the application's thread
     pool and returns at once; observer hears the outcome on the main thread.
    */
    virtual void loadAudio(std::shared_ptr<Audio>& audio, const std::string& path,
                           ::com::tessarine::core::io::FileSystem::StorageType storage,
                           const std::shared_ptr<AudioLoadObserver>& observer) = 0;

    /*! The application is about to leave the active state (the platform's hook). */
    virtual void systemPausing() = 0;
    /*! The application is coming back (the platform's hook). */
    virtual void systemResuming() = 0;

    /*! A decoder for files that are neither Ogg Vorbis nor WAV, by extension; empty when there is none. */
    virtual SPAudioDecoder createSystemDecoder(const std::string& extension) = 0;

    /*!
     The platform's full path of path in storage, through fullPath, when it
     answers true; on false the file system's full path is used.
    */
    virtual bool resolveAudioPath(const std::string& path, ::com::tessarine::core::io::FileSystem::StorageType storage,
                                  std::string* fullPath) = 0;

    virtual ::com::tessarine::core::SPClass getClass() const = 0;

    static ::com::tessarine::core::SPClass classObject;
};

typedef std::shared_ptr<AudioSystem> SPAudioSystem;

} // namespace audio
} // namespace vantro

#endif
