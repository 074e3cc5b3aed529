#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSAUDIODATA_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSAUDIODATA_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/service/js/WebKitNode.h"
#include "vantro/audio/Audio.h"
#include "vantro/audio/AudioLoadObserver.h"
#include "vantro/audio/FileInfo.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

class JSAudioData;
class JSAudioLoad;
typedef std::shared_ptr<JSAudioData> SPJSAudioData;

/*!
 @class JSAudioData
 The node of an audio element ("audio"): one sound of the application's
 audio system, loaded from src (a local file or a URL) and played, paused
 and ended on the scripts' behalf, with its progress fired as the events
 "play", "pause", "loadedmetadata", "canplay", "canplaythrough", "ended"
 and "error".

 Loads: each load has a number; only the reports of the newest load reach
 the node (through a JSAudioLoad that holds the node while the load is in
 flight), so a src changed during a load takes nothing of the old one. A
 node's first load fills its own sound; a later one fills a new sound that
 takes the node's volume, rate and looping when it has loaded, while the
 old sound, when it plays, plays on to its end.

 A play asked for before the sound has loaded waits for the load and is
 carried out once; a pause meanwhile does not cancel it.

 The wrapper: play protects it from garbage collection until pause, the
 end of a sound that does not loop, a failed load or the node's end; a node
 in the tree keeps the protection its parent gives it.

 After the node has ended (dispose, or the end of the script context),
 load reports and sound ends are ignored.

 Main thread only.
*/
class JSAudioData : public WebKitNode, public vantro::audio::AudioLoadObserver {
    QPLX_CLASS_OBJECT
public:
    /*! The node's states. */
    enum State { LOADING = 0, NOT_LOADED = 1, LOADED = 2, PLAYING = 3, ENDED = 4, PAUSED = 5, DISPOSED = 6 };

    /*!
     A node with an empty src, in NOT_LOADED, with the attributes "preload"
     "auto" and "src" "", and a new sound of the application's audio system
     (none when the application has none: the node then plays nothing).
    */
    JSAudioData();
    ~JSAudioData() override;

    /*! "src" lives as the script property "src". */
    bool isAttributeMappedToProperty(const std::string& name, std::string& property) const override;
    /*! True for the audio events, else as any node. */
    bool isEventSupported(const std::string& type) override;
    /*! Stops the sound (and any sound of an earlier src still playing), then ends the node. */
    void end() override;

    /*! A load's file facts: kept, then "loadedmetadata". */
    void audioLoadedMetadata(const vantro::audio::FileInfo& info) override;
    /*! A load has finished into audio: "canplay", "canplaythrough", then the pending play, if any. */
    void audioLoaded(const std::shared_ptr<vantro::audio::Audio>& audio) override;
    /*! A load has failed: the error's message is logged, "error" fires; the node stays LOADING. */
    void audioLoadError(const std::string& name, const std::shared_ptr<com::tessarine::core::Error>& error) override;

    /*! src, unchanged. */
    virtual std::string getShortURL() const;
    /*! src resolved into a URL or a full local path (the script context's resolveResourcePath). */
    virtual std::string getFullPathForResource();
    /*!
     The storage kind and the path inside it of src, confined to the game's
     storage (the script context's locateResource): a network URL comes as
     itself in EXTERNAL_STORAGE. Throws the refusal of a file outside.
    */
    virtual void getBaseStorageAndRelativePath(com::tessarine::core::io::FileSystem::StorageType* storage,
                                               std::string* path);

    const std::string& getSrc() const;
    /*! A new text becomes src and the node loads it; the same text does nothing. A sound playing is not stopped. */
    void setSrc(const std::string& text);
    /*! Starts loading src when the node is NOT_LOADED and src is not empty. */
    void load();
    /*! Fires "play" unless one is outstanding, then starts the sound, or asks for it once the load is done. */
    void play();
    /*! Fires "pause" when a "play" is outstanding; a playing sound pauses. */
    void pause();
    /*! DISPOSED: the sound stops and lets its data go, and the node ends. */
    void dispose();

    /*! The attribute "preload" (it changes nothing about loading). */
    std::string getPreload();
    void setPreload(const std::string& preload);

    /*! The sound played now; empty when the application has no audio system. */
    const vantro::audio::SPAudio& getAudio() const;
    State getState() const;

    /*! True when number is the newest load of this node. */
    bool isCurrentLoad(uint64 number) const;

    /*! The sound's end: ENDED, the protection goes, then "ended". */
    void audioPlayEnded();

private:
    // Releases the play protection of the wrapper, unless the tree holds the node.
    void releasePlayProtection();
    // Makes sound the node's own when a later src has loaded into it.
    void adoptSound(const vantro::audio::SPAudio& sound);
    // Reports a load's failure to load on the main loop's next pass, as the audio system reports its own.
    static void postLoadError(const std::shared_ptr<JSAudioLoad>& load, const std::string& path,
                              const std::shared_ptr<com::tessarine::core::Error>& error);
    // Installs the node's end callback on sound.
    void watchEnd(const vantro::audio::SPAudio& sound);
    // Keeps an earlier sound playing on to its end.
    void keepPlayingToEnd(const vantro::audio::SPAudio& sound);

    std::string src;
    bool playPending;
    vantro::audio::SPAudio audio;
    vantro::audio::FileInfo fileInfo;
    State state;
    bool playNotified;
    // The number of the newest load; 0 before the first.
    uint64 loadNumber;
    // True once a load has been given the node's sound.
    bool soundLoadStarted;
    // True after the newest load failed: a play then waits without holding the wrapper.
    bool loadFailed;
    // Sounds of earlier sources playing on to their end.
    std::vector<vantro::audio::SPAudio> endingSounds;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
