/*
 * Runs an audio element from its src to the end of its sound. A new src starts a load, whose
 * JSAudioLoad observer carries a number that tells the current load from one overtaken by a newer
 * src; its results arrive in the audioLoaded group of methods. A play() that comes too early is
 * remembered in playPending and carried out by audioLoaded. A later load fills a separate sound,
 * which adoptSound puts in place of the former one, and a former sound still playing is held in
 * endingSounds until it finishes.
 */
#include "com/tessarine/service/js/core/JSAudioData.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/core/util/WebUtils.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/JSAudioLoad.h"
#include "vantro/audio/AudioSystem.h"

QPLX_REGISTER_CLASS(com::tessarine::service::js::core::JSAudioData)

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::framework::Application;
using com::tessarine::core::io::FileSystem;
using vantro::audio::SPAudio;

namespace {

const char* const audioEvents[] = {"loadedmetadata", "canplay", "canplaythrough", "ended", "error", "play", "pause"};

std::shared_ptr<vantro::audio::AudioSystem> audioSystem() {
    const auto application = Application::getInstance();
    return application ? application->getMusicAndSound() : nullptr;
}

// Asks the application's WebUtils and falls back to the static check when there is no application
// or it has none.
bool isURL(const std::string& text) {
    const auto application = Application::getInstance();
    const auto webUtils = application ? application->getWebUtils() : nullptr;
    return webUtils ? webUtils->isURL(text) : com::tessarine::core::util::WebUtils::isValidURL(text);
}

} // namespace

JSAudioData::JSAudioData()
    : WebKitNode("audio"), playPending(false), state(NOT_LOADED), playNotified(false), loadNumber(0),
      soundLoadStarted(false), loadFailed(false) {
    attributes["preload"] = "auto";
    attributes["src"] = "";
    // Without an audio system audio stays empty, which is why the other methods test it before
    // use.
    if (const auto system = audioSystem()) {
        audio = system->createAudio();
    }
}

JSAudioData::~JSAudioData() = default;

bool JSAudioData::isAttributeMappedToProperty(const std::string& name, std::string& property) const {
    if (name == "src") {
        property = "src";
        return true;
    }
    return WebKitNode::isAttributeMappedToProperty(name, property);
}

bool JSAudioData::isEventSupported(const std::string& type) {
    return std::find(std::begin(audioEvents), std::end(audioEvents), type) != std::end(audioEvents) ||
           WebKitNode::isEventSupported(type);
}

// Unlike dispose(), this leaves the state as it is and stops the node's sound without releasing
// it.
void JSAudioData::end() {
    if (audio) {
        audio->stop();
    }
    for (const SPAudio& sound : endingSounds) {
        sound->stop();
    }
    endingSounds.clear();
    WebKitNode::end();
}

const std::string& JSAudioData::getSrc() const {
    return src;
}

void JSAudioData::setSrc(const std::string& text) {
    if (text == src) {
        return;
    }
    src = text;
    attributes["src"] = text;
    // load() works only from NOT_LOADED, so the state has to be reset first. playPending is left
    // alone: a play() that waited for the former src now starts the new one.
    state = NOT_LOADED;
    load();
}

// Does nothing while a load runs, after one has finished, or without a src, so scripts may call it
// repeatedly.
void JSAudioData::load() {
    if (state != NOT_LOADED || src.empty()) {
        return;
    }
    state = LOADING;
    // The first load gets 1. If the src changes while it runs, the second gets 2, and
    // isCurrentLoad(1) is false from then on.
    const uint64 number = ++loadNumber;
    loadFailed = false;
    const auto system = audioSystem();
    if (!system || !audio) {
        QPLX_LOG_ERROR_MODULE("JS", "There is no audio system to load '%s' with.", src);
        return;
    }
    FileSystem::StorageType storage = FileSystem::APP_STORAGE;
    std::string path = src;
    // The first load fills the node's own sound; a later one fills a sound of its own, so that an earlier load that
    // finishes late cannot put its file into the sound the node plays.
    SPAudio target = audio;
    if (soundLoadStarted) {
        target = system->createAudio();
    }
    soundLoadStarted = true;
    const auto observer = std::make_shared<JSAudioLoad>(getSPThis<JSAudioData>(), number);
    try {
        getBaseStorageAndRelativePath(&storage, &path);
        // Tests the located path, not src: for a network resource getBaseStorageAndRelativePath
        // has put the whole URL there.
        if (isURL(path)) {
            system->loadAudioFromURL(target, path, observer);
        } else {
            system->loadAudio(target, path, storage, observer);
        }
    } catch (const std::exception& failure) {
        // Refused before it began (a src leading out of the storage roots): reported as every failed load is, on a
        // later pass, so that the listeners the script adds right after setting the src hear it.
        postLoadError(observer, path,
                      std::make_shared<com::tessarine::core::Error>(0, failure.what(), com::tessarine::core::SPObject()));
    }
    // Watches the sound the node has now. The separate sound of a later load gets its watch in
    // adoptSound, once it becomes the node's.
    watchEnd(audio);
}

void JSAudioData::play() {
    // A node that has ended, or whose load failed, has nothing coming that would release its wrapper.
    if (!isEnded() && !loadFailed) {
        // Keeps the script wrapper from being garbage collected, so that new Audio(src).play() is
        // heard and reports its events even if the script holds no reference.
        protectJSObject();
    }
    // Only pause() clears the flag, so repeated calls send one "play" event. The listeners run
    // before the switch below, which therefore acts on any state they have changed.
    if (!playNotified) {
        dispatchEvent("play");
        playNotified = true;
    }
    switch (state) {
    case LOADING:
        playPending = true;
        break;
    case NOT_LOADED:
        // Set before load(), so that the wish to play is in place however soon the load answers.
        playPending = true;
        load();
        break;
    case PLAYING:
        break;
    default:
        // A disposed node plays nothing, even when a load it no longer hears has filled its sound.
        const bool audible = state != DISPOSED && !isEnded();
        // audible has to be worked out before this line, which overwrites the DISPOSED state it
        // tests.
        state = PLAYING;
        if (audible && audio) {
            audio->play();
        }
        break;
    }
}

// The counterpart of play() through playNotified: a "pause" event is sent only after a "play"
// event. Its listeners run before the state changes, so a playing node still reads as not paused
// to them.
void JSAudioData::pause() {
    releasePlayProtection();
    if (playNotified) {
        dispatchEvent("pause");
        playNotified = false;
    }
    if (state == PLAYING) {
        state = PAUSED;
        if (audio) {
            audio->pause();
        }
    }
}

void JSAudioData::dispose() {
    state = DISPOSED;
    // Keeps a load result that arrives later from starting playback.
    playPending = false;
    if (audio) {
        audio->stop();
        audio->release();
    }
    WebKitNode::end();
    for (const SPAudio& sound : endingSounds) {
        sound->stop();
    }
    endingSounds.clear();
}

// preload lives only in the attribute map. load() does not look at it, so loading starts with the
// src whatever its value.
std::string JSAudioData::getPreload() {
    return getAttribute("preload", nullptr);
}

void JSAudioData::setPreload(const std::string& preload) {
    setAttribute("preload", preload);
}

// Refers to the member itself, which adoptSound may replace; copy the pointer to hold on to one
// sound.
const SPAudio& JSAudioData::getAudio() const {
    return audio;
}

JSAudioData::State JSAudioData::getState() const {
    return state;
}

bool JSAudioData::isCurrentLoad(uint64 number) const {
    return number == loadNumber;
}

void JSAudioData::audioLoadedMetadata(const vantro::audio::FileInfo& info) {
    if (isEnded()) {
        return;
    }
    fileInfo = info;
    dispatchEvent("loadedmetadata");
}

// For the first load loaded is the node's own sound and nothing is swapped. A later load brings a
// different one, adopted before the events so that listeners already act on the new sound.
void JSAudioData::audioLoaded(const std::shared_ptr<vantro::audio::Audio>& loaded) {
    if (isEnded()) {
        return;
    }
    if (loaded && loaded != audio) {
        adoptSound(loaded);
    }
    const uint64 number = loadNumber;
    dispatchEvent("canplay");
    dispatchEvent("canplaythrough");
    // A listener may have given a new src or ended the node: this load is then no longer the node's.
    if (isEnded() || number != loadNumber) {
        return;
    }
    // Set only after the events, so the state is still LOADING while "canplay" listeners run. A
    // play() from such a listener therefore just sets playPending, and the check below then starts
    // the sound once.
    state = LOADED;
    if (playPending) {
        playPending = false;
        play();
    }
}

// No end of playback will follow a failed load, so the wrapper's protection is given up here.
// loadFailed is set before the event because an "error" listener may give a new src, whose load()
// resets the flag.
void JSAudioData::audioLoadError(const std::string&, const std::shared_ptr<com::tessarine::core::Error>& error) {
    if (isEnded()) {
        return;
    }
    QPLX_LOG_ERROR_MODULE("JS", "%s", error ? error->getMessage() : std::string("The audio could not be loaded."));
    loadFailed = true;
    releasePlayProtection();
    dispatchEvent("error");
}

void JSAudioData::audioPlayEnded() {
    if (isEnded()) {
        return;
    }
    // State and protection are settled before the event, so an "ended" listener can call play():
    // it finds ENDED, starts the sound again, and the protection it takes is not undone
    // afterwards.
    state = ENDED;
    releasePlayProtection();
    dispatchEvent("ended");
}

std::string JSAudioData::getShortURL() const {
    return src;
}

std::string JSAudioData::getFullPathForResource() {
    return WebKitContext::getInstance()->resolveResourcePath(src);
}

// Either pointer may be null when the caller does not need that part.
void JSAudioData::getBaseStorageAndRelativePath(FileSystem::StorageType* storage, std::string* path) {
    const WebKitContext::ResourceTarget target = WebKitContext::getInstance()->locateResource(src);
    if (storage != nullptr) {
        *storage = target.isNetwork ? FileSystem::EXTERNAL_STORAGE : target.storage;
    }
    if (path != nullptr) {
        *path = target.isNetwork ? target.url : target.path;
    }
}

void JSAudioData::releasePlayProtection() {
    // The tree's protection of a child is not play's to release.
    if (getParent() == nullptr) {
        unprotectJSObject();
    }
}

// Needs a former sound, which load() ensures by not starting without one. Volume, pitch and
// looping move to the new sound, so values a script set before the load finished still hold.
void JSAudioData::adoptSound(const SPAudio& sound) {
    const SPAudio former = audio;
    sound->setVolume(former->getVolume());
    sound->setPitch(former->getPitch());
    sound->setLooping(former->isLooping());
    const bool formerPlays = former->isPlaying();
    if (!formerPlays) {
        // The position is carried over only from a silent sound, where it may be one the script
        // chose in advance. A sound that is playing has its position in the former file.
        sound->setCurrentTime(former->getCurrentTime());
    }
    audio = sound;
    watchEnd(audio);
    if (formerPlays) {
        keepPlayingToEnd(former);
    } else {
        former->setEndedCallback(nullptr);
        former->release();
    }
}

// Goes through the load's own observer, so a refused src takes the same way as other failures. The
// lambda's copies keep the load and the error alive until it runs; without a scheduler the report
// is made at once.
void JSAudioData::postLoadError(const std::shared_ptr<JSAudioLoad>& load, const std::string& path,
                                const std::shared_ptr<com::tessarine::core::Error>& error) {
    const auto application = Application::getInstance();
    const auto scheduler = application ? application->getScheduler() : nullptr;
    if (!scheduler) {
        load->audioLoadError(path, error);
        return;
    }
    scheduler->callFunctionAfterDelay([load, path, error]() { load->audioLoadError(path, error); }, 0);
}

// The sound stores this callback, so a strong pointer to the sound or to the node, which owns the
// sound, would form a cycle and neither would be freed.
void JSAudioData::watchEnd(const SPAudio& sound) {
    if (!sound) {
        return;
    }
    const std::weak_ptr<JSAudioData> node = getSPThis<JSAudioData>();
    const std::weak_ptr<vantro::audio::Audio> watched = sound;
    sound->setEndedCallback([node, watched]() {
        // The engine stops the sound right after this callback: the node hears of the end on the next pass, so
        // that an "ended" listener that plays the sound again is not cut off by that stop.
        const auto application = Application::getInstance();
        const auto scheduler = application ? application->getScheduler() : nullptr;
        if (!scheduler) {
            return;
        }
        scheduler->callFunctionAfterDelay(
            [node, watched]() {
                const SPJSAudioData alive = node.lock();
                const SPAudio sound = watched.lock();
                // Between the end and this pass a new src may have given the node another sound;
                // the end of the former one is then not reported as the node's.
                if (alive && sound && alive->getAudio() == sound) {
                    alive->audioPlayEnded();
                }
            },
            0);
    });
}

// Once audio points to the new sound, endingSounds is what keeps the former one alive for the
// node. The new callback replaces the one from watchEnd, so its finish drops it from the list
// without an "ended" event. ending is only compared, never dereferenced.
void JSAudioData::keepPlayingToEnd(const SPAudio& sound) {
    endingSounds.push_back(sound);
    const std::weak_ptr<JSAudioData> node = getSPThis<JSAudioData>();
    const vantro::audio::Audio* const ending = sound.get();
    sound->setEndedCallback([node, ending]() {
        if (const SPJSAudioData alive = node.lock()) {
            std::vector<SPAudio>& sounds = alive->endingSounds;
            sounds.erase(std::remove_if(sounds.begin(), sounds.end(),
                                        [ending](const SPAudio& held) { return held.get() == ending; }),
                         sounds.end());
        }
    });
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
