#ifndef VANTRO_AUDIO_AUDIOLOADOBSERVER_H
#define VANTRO_AUDIO_AUDIOLOADOBSERVER_H

#include <memory>
#include <string>

#include "com/tessarine/core/Error.h"
#include "vantro/audio/FileInfo.h"

namespace vantro {
namespace audio {

class Audio;

/*!
 @class AudioLoadObserver
 Hears how a load went. Every call comes on the main thread.
*/
class AudioLoadObserver {
public:
    virtual ~AudioLoadObserver();

    /*! The file's facts are known; not called when the sound came from the buffer cache. */
    virtual void audioLoadedMetadata(const FileInfo& info) = 0;
    /*! The sound can play. */
    virtual void audioLoaded(const std::shared_ptr<Audio>& audio) = 0;
    /*! The load failed; name is the path or URL, error tells why. */
    virtual void audioLoadError(const std::string& name, const std::shared_ptr<::com::tessarine::core::Error>& error) = 0;
};

typedef std::shared_ptr<AudioLoadObserver> SPAudioLoadObserver;

} // namespace audio
} // namespace vantro

#endif
