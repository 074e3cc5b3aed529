#define AL_ALEXT_PROTOTYPES
#include "vantro/audio/AudioSystemOpenAL.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/io/HostFiles.h"
#include "com/tessarine/core/io/StorageConfinement.h"
#include "com/tessarine/core/net/XMLHttpRequest.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/core/util/WebUtils.h"
#include "vantro/audio/OggDecoder.h"
#include "vantro/audio/OpenALErrors.h"
#include "vantro/audio/WavDecoder.h"
#include "vantro/threading/FunctionTask.h"
#include "vantro/threading/ThreadPool.h"

namespace vantro {
namespace audio {

using ::com::tessarine::core::Error;
using ::com::tessarine::core::SPError;
using ::com::tessarine::core::SPObject;
using ::com::tessarine::core::framework::Application;
using ::com::tessarine::core::io::FileSystem;
using ::com::tessarine::core::io::StorageConfinement;
using ::com::tessarine::core::util::StringUtils;

namespace {

const char* const URL_RESOURCES = com::tessarine::core::io::HostFiles::SOUND_DOWNLOADS;
// A download is written under this suffix and renamed once complete, so a cut transfer or an error page never
// takes the name later loads look for.
const char* const DOWNLOAD_SUFFIX = ".download";

uint64 hashOf(const std::string& text) {
    return ::com::tessarine::core::util::murmurHash64(text.data(), static_cast<uint32>(text.size()));
}

std::shared_ptr<FileSystem> fileSystemOf(const std::shared_ptr<Application>& application) {
    return application ? application->getFileSystem() : nullptr;
}

} // namespace

AudioSystemOpenAL::AudioSystemOpenAL()
    : device(nullptr), context(nullptr), eventsListener(this), started(false), outputTried(false),
      lifeline(std::make_shared<AudioSystemOpenAL*>(this)), loadGate(std::make_shared<LoadGate>()), loopbackRate(0),
      loopbackChannels(0) {
}

AudioSystemOpenAL::~AudioSystemOpenAL() {
    endLoads();
    stopAudioSystem();
    lifeline.reset();
}

void AudioSystemOpenAL::endLoads() {
    loadGate->stopping = true; // the loads still running give up at their next step
    loadGate->close();
}

bool AudioSystemOpenAL::LoadGate::enter() {
    std::lock_guard<std::mutex> lock(mutex);
    if (open) {
        ++running;
    }
    return open;
}

void AudioSystemOpenAL::LoadGate::leave() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        --running;
    }
    idle.notify_all();
}

void AudioSystemOpenAL::LoadGate::close() {
    std::unique_lock<std::mutex> lock(mutex);
    open = false;
    idle.wait(lock, [this] { return running == 0; });
}

void AudioSystemOpenAL::useLoopbackOutput(uint32 sampleRate, uint32 channels) {
    loopbackRate = sampleRate;
    loopbackChannels = channels == 1 ? 1 : 2;
    threadHandler.setPacedByRenderer(sampleRate != 0);
}

ALCdevice* AudioSystemOpenAL::openDevice() {
    return loopbackRate == 0 ? alcOpenDevice(nullptr) : openLoopbackDevice(loopbackRate, loopbackChannels);
}

ALCcontext* AudioSystemOpenAL::createContext(ALCdevice* opened) {
    return loopbackRate == 0 ? alcCreateContext(opened, nullptr)
                             : createLoopbackContext(opened, loopbackRate, loopbackChannels);
}

ALCdevice* AudioSystemOpenAL::openLoopbackDevice(uint32 sampleRate, uint32 channelCount) {
    ALCdevice* const loopback = alcLoopbackOpenDeviceSOFT(nullptr);
    const ALCenum channels = channelCount == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
    if (loopback &&
        !alcIsRenderFormatSupportedSOFT(loopback, static_cast<ALCsizei>(sampleRate), channels, ALC_FLOAT_SOFT)) {
        alcCloseDevice(loopback);
        return nullptr;
    }
    return loopback;
}

ALCcontext* AudioSystemOpenAL::createLoopbackContext(ALCdevice* opened, uint32 sampleRate, uint32 channelCount) {
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 channelCount == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 static_cast<ALCint>(sampleRate),
                                 0};
    return alcCreateContext(opened, attributes);
}

void AudioSystemOpenAL::startAudioSystem() {
    if (started) {
        return;
    }
    started = true;
    loadGate->stopping = false;
    const std::shared_ptr<Application> application = Application::getInstance();
    if (const std::shared_ptr<FileSystem> files = fileSystemOf(application)) {
        try {
            // Sounds downloaded by an earlier run, or before a restart, are fetched again.
            if (files->exists(FileSystem::TEMPORARY_STORAGE, URL_RESOURCES)) {
                files->deleteFile(FileSystem::TEMPORARY_STORAGE, URL_RESOURCES);
            }
            files->createDirectory(FileSystem::TEMPORARY_STORAGE, URL_RESOURCES);
        } catch (const std::exception& e) {
            QPLX_LOG_ERROR("%s", e.what());
        }
    }
}

void AudioSystemOpenAL::openOutput() {
    // Once a start: without a device, the next sound does not try (and warn) again.
    if (!started || outputTried) {
        return;
    }
    outputTried = true;
    device = openDevice();
    if (!device) {
        QPLX_LOG_WARNING("SOUND: failed to create sound system.");
        return;
    }
    context = createContext(device);
    if (!context) {
        QPLX_LOG_DEBUG("SOUND: failed and set context.");
        alcCloseDevice(device);
        device = nullptr;
        return;
    }
    alcMakeContextCurrent(context);
    const ALfloat orientation[] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alListenerfv(AL_ORIENTATION, orientation);
    {
        std::lock_guard<std::mutex> lock(soundsMutex);
        contextToken = std::make_shared<const int>(0);
    }
    const std::shared_ptr<Application> application = Application::getInstance();
    const auto scheduler = application ? application->getScheduler() : nullptr;
    if (scheduler) {
        threadHandler.start(*scheduler, this, context);
    } else {
        QPLX_LOG_ERROR("There is no scheduler to start the audio thread with: sounds will not report their end.");
    }
}

void AudioSystemOpenAL::stopAudioSystem() {
    loadGate->stopping = true;
    started = false;
    outputTried = false;
    threadHandler.stop();
    std::map<uint64, SPAudioBufferOpenAL> cached;
    {
        std::lock_guard<std::mutex> lock(soundsMutex);
        cached.swap(bufferCache);
    }
    // The buffers go while their context is still current; the token after them, so they are not stale yet.
    cached.clear();
    {
        std::lock_guard<std::mutex> lock(soundsMutex);
        contextToken.reset();
    }
    if (context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        context = nullptr;
    }
    if (device) {
        alcCloseDevice(device);
        device = nullptr;
    }
}

std::weak_ptr<const void> AudioSystemOpenAL::getContextToken() {
    std::lock_guard<std::mutex> lock(soundsMutex);
    return contextToken;
}

size_t AudioSystemOpenAL::getCachedBufferCount() {
    std::lock_guard<std::mutex> lock(soundsMutex);
    return bufferCache.size();
}

std::shared_ptr<Audio> AudioSystemOpenAL::createAudio() {
    openOutput();
    return std::make_shared<AudioOpenAL>(this, lifeline);
}

void AudioSystemOpenAL::post(std::function<void()> call) {
    post(lifeline, std::move(call));
}

void AudioSystemOpenAL::post(const std::weak_ptr<AudioSystemOpenAL*>& alive, std::function<void()> call) {
    const std::shared_ptr<Application> application = Application::getInstance();
    const auto scheduler = application ? application->getScheduler() : nullptr;
    if (!scheduler) {
        QPLX_LOG_ERROR("There is no scheduler to reach the main thread with: an audio notification is lost.");
        return;
    }
    // The call, and what it holds, lives in one place that the main thread empties when it runs it: copies of the
    // posted function that the posting thread is still letting go of hold nothing of it then.
    const auto payload = std::make_shared<std::function<void()>>(std::move(call));
    scheduler->callFunctionAfterDelay(
        [alive, payload]() {
            std::function<void()> run;
            run.swap(*payload);
            if (!alive.expired() && run) {
                run();
            }
        },
        0);
}

void AudioSystemOpenAL::postError(const std::weak_ptr<AudioSystemOpenAL*>& alive, const std::string& name,
                                  const std::string& message, const std::shared_ptr<AudioLoadObserver>& observer) {
    const SPError error = std::make_shared<Error>(0, message, SPObject());
    post(alive, [observer, name, error]() {
        if (observer) {
            observer->audioLoadError(name, error);
        }
    });
}

void AudioSystemOpenAL::postError(const std::string& name, const std::string& message,
                                  const std::shared_ptr<AudioLoadObserver>& observer) {
    postError(lifeline, name, message, observer);
}

void AudioSystemOpenAL::loadAudio(std::shared_ptr<Audio>& audio, const std::string& path,
                                  FileSystem::StorageType storage, const std::shared_ptr<AudioLoadObserver>& observer) {
    submitLoad(audio, path, storage, observer);
}

void AudioSystemOpenAL::submitLoad(const std::shared_ptr<Audio>& audio, const std::string& path,
                                   FileSystem::StorageType storage,
                                   const std::shared_ptr<AudioLoadObserver>& observer) {
    const std::shared_ptr<Application> application = Application::getInstance();
    const auto pool = application ? application->getThreadPool() : nullptr;
    if (!pool) {
        postError(path, "Could not load audio file, there is no thread pool to load it on: \"" + path + "\"",
                  observer);
        return;
    }
    // The task hands its sound and observer over to the load, which gives them back to the main thread: the task
    // itself keeps nothing that the worker would let go when the task is done. (Copied into captures of their own:
    // a plain capture of these const references would be const, and would only be copied again.)
    pool->addTask(threading::createFunctionTask(
        "AudioLoadTask", [this, gate = loadGate, sound = audio, path, storage, watcher = observer]() mutable {
            if (!gate->enter()) {
                // The system is gone: what the load was given still goes back to the main thread.
                post(std::weak_ptr<AudioSystemOpenAL*>(), [held = std::move(sound), heard = std::move(watcher)]() {});
                return;
            }
            loadAudioFile(gate, std::move(sound), path, storage, std::move(watcher));
        }));
}

void AudioSystemOpenAL::loadAudioFile(const SPLoadGate& gate, std::shared_ptr<Audio> audio, const std::string& path,
                                      FileSystem::StorageType storage, std::shared_ptr<AudioLoadObserver> observer) {
    // Counted in now; counted out while the decoder works, and for good once the load is done. Only what this
    // function owns (the gate, alive, the decoder, the samples, the sound and observer) is used while out.
    struct Counted {
        LoadGate& gate;
        bool in;
        ~Counted() {
            if (in) {
                gate.leave();
            }
        }
        void out() {
            gate.leave();
            in = false;
        }
        bool back() {
            in = gate.enter();
            return in;
        }
    } counted{*gate, true};
    const std::weak_ptr<AudioSystemOpenAL*> alive = lifeline;
    // The last owner of the sound, or of its observer (a script's audio element), may be this load once the main
    // thread has heard its reports and a script has dropped them: they are let go there, after those reports,
    // never on this worker, whichever way the load ends.
    struct HandBack {
        const std::weak_ptr<AudioSystemOpenAL*>& alive;
        std::shared_ptr<Audio>& audio;
        std::shared_ptr<AudioLoadObserver>& observer;
        ~HandBack() {
            if (audio || observer) {
                post(alive, [held = std::move(audio), heard = std::move(observer)]() {});
            }
        }
    } handBack{alive, audio, observer};
    const std::shared_ptr<Application> application = Application::getInstance();
    const std::shared_ptr<FileSystem> files = fileSystemOf(application);
    if (!files || !files->exists(storage, path)) {
        postError(path, "Could not find audio file named: \"" + path + "\"", observer);
        return;
    }
    const uint64 key = hashOf(path);
    SPAudioBufferOpenAL buffer;
    SPAudioStreamOpenAL stream;
    {
        std::lock_guard<std::mutex> lock(soundsMutex);
        const auto cached = bufferCache.find(key);
        if (cached != bufferCache.end()) {
            buffer = cached->second;
        }
    }
    if (!buffer) {
        const auto strings = application->getStringUtils();
        const std::string extension = FileSystem::getFileExtension(path);
        const std::string lowered = strings ? strings->toLowerCase(extension) : extension;
        SPAudioDecoder decoder;
        if (lowered == "ogg") {
            decoder = std::make_shared<OggDecoder>();
        } else if (lowered == "wav") {
            decoder = std::make_shared<WavDecoder>();
        } else {
            decoder = createSystemDecoder(lowered);
        }
        if (!decoder) {
            postError(path, "Could not find a suitable audio decoder for file \"" + path + "\"", observer);
            return;
        }
        std::string fullPath;
        // The game's file, opened where its place is decided; the decoder opens that very file again by the
        // descriptor's name, whatever becomes of the links on its path meanwhile.
        platform::OpenedFile opened;
        try {
            if (!resolveAudioPath(path, storage, &fullPath)) {
                opened = StorageConfinement(*files).open(storage, path);
                fullPath = opened.getReopeningPath();
            }
        } catch (const std::exception& e) {
            QPLX_LOG_ERROR("%s", e.what());
            fullPath.clear();
        }
        // The decoder's work, which a hostile or huge file can make long, runs with the system free to go.
        counted.out();
        if (fullPath.empty() || !decoder->openFile(fullPath)) {
            postError(alive, path, "Could not open audio file: \"" + path + "\"", observer);
            return;
        }
        FileInfo info;
        if (!decoder->readFileInfo(&info)) {
            postError(alive, path, "Could not read audio file metadata: \"" + path + "\"", observer);
            return;
        }
        if (info.channels != 1 && info.channels != 2) {
            // Neither a buffer nor a stream can play it: a buffer would stay silent, a stream would play noise.
            const std::string message = AudioBufferOpenAL::channelCountMessage(info.channels);
            QPLX_LOG_ERROR("%s", message);
            postError(alive, path, message, observer);
            return;
        }
        post(alive, [observer, info]() {
            if (observer) {
                observer->audioLoadedMetadata(info);
            }
        });
        std::vector<uint8> pcm;
        if (info.duration() >= STREAMING_THRESHOLD) {
            stream = std::make_shared<AudioStreamOpenAL>(info, decoder);
        } else {
            if (gate->stopping) {
                return;
            }
            if (!decoder->decodeFile(&pcm)) {
                postError(alive, path, "Could not decode audio data in file: \"" + path + "\"", observer);
                return;
            }
        }
        if (!counted.back() || gate->stopping) {
            return; // the system has gone, or stopped, while the file was decoded
        }
        if (!stream) {
            auto made = std::make_shared<AudioBufferOpenAL>(getContextToken());
            made->setBufferData(info, pcm);
            std::lock_guard<std::mutex> lock(soundsMutex);
            // Two loads of one path at once keep the buffer the first of them cached.
            buffer = bufferCache.insert(std::make_pair(key, made)).first->second;
        }
    }
    // The sound is handed what it plays on the main thread, which may be using it meanwhile.
    const std::shared_ptr<AudioOpenAL> sound = std::dynamic_pointer_cast<AudioOpenAL>(audio);
    if (!sound) {
        postError(path, "Could not load audio file into a sound of another audio system: \"" + path + "\"", observer);
        return;
    }
    // Moved into the call, so that once it has run on the main thread only the sound and the cache hold them.
    post([this, sound, buffer = std::move(buffer), stream = std::move(stream), observer]() {
        if (loadGate->stopping) {
            return;
        }
        if (buffer) {
            sound->setBuffer(buffer);
        } else {
            sound->setStream(stream);
        }
        {
            std::lock_guard<std::mutex> lock(soundsMutex);
            sounds.push_back(sound);
        }
        if (observer) {
            observer->audioLoaded(sound);
        }
    });
}

void AudioSystemOpenAL::loadAudioFromURL(std::shared_ptr<Audio>& audio, const std::string& url,
                                         const std::shared_ptr<AudioLoadObserver>& observer) {
    const std::shared_ptr<Application> application = Application::getInstance();
    const auto webUtils = application ? application->getWebUtils() : nullptr;
    if (!webUtils || !webUtils->isURL(url)) {
        postError(url, "Audio system received an invalid URL: " + url, observer);
        return;
    }
    std::string fileName = StringUtils::format("%s/audio_file_%llu.%s", URL_RESOURCES,
                                               static_cast<unsigned long long>(hashOf(url)),
                                               FileSystem::getFileExtension(url).c_str());
    if (fileName.size() > 255) {
        fileName.resize(255);
    }
    const std::shared_ptr<FileSystem> files = fileSystemOf(application);
    if (files->exists(FileSystem::TEMPORARY_STORAGE, fileName)) {
        submitLoad(audio, fileName, FileSystem::TEMPORARY_STORAGE, observer);
        return;
    }
    audio->setName(url);
    const std::string partFileName = fileName + DOWNLOAD_SUFFIX;
    const std::shared_ptr<Audio> sound = audio;
    const std::weak_ptr<AudioSystemOpenAL*> alive = lifeline;
    try {
        const auto request = ::com::tessarine::core::net::XMLHttpRequest::create();
        request->open("GET", url, true, "", "");
        request->setResponseFilePath(files->getFullPath(FileSystem::TEMPORARY_STORAGE, partFileName), false);
        webUtils->readContentsOfURLAsync(
            request,
            [this, alive, sound, fileName, partFileName,
             observer](const ::com::tessarine::core::net::SPXMLHttpRequest& finished) {
                if (!alive.expired()) {
                    handleDownload(sound, fileName, partFileName, observer, finished->getResponseError());
                }
            },
            ::com::tessarine::core::util::WebUtils::RequestCallback());
    } catch (const std::exception& e) {
        handleDownload(sound, fileName, partFileName, observer, std::make_shared<Error>(0, e.what(), SPObject()));
    }
}

void AudioSystemOpenAL::handleDownload(const std::shared_ptr<Audio>& audio, const std::string& fileName,
                                       const std::string& partFileName,
                                       const std::shared_ptr<AudioLoadObserver>& observer, const SPError& error) {
    const std::shared_ptr<FileSystem> files = fileSystemOf(Application::getInstance());
    SPError failure = error;
    if (!failure && files) {
        const std::string part = files->getFullPath(FileSystem::TEMPORARY_STORAGE, partFileName);
        const std::string whole = files->getFullPath(FileSystem::TEMPORARY_STORAGE, fileName);
        if (std::rename(part.c_str(), whole.c_str()) != 0) {
            failure =
                std::make_shared<Error>(0, "The downloaded audio file could not be kept: " + fileName, SPObject());
        }
    }
    if (failure) {
        if (files) {
            files->deleteFile(FileSystem::TEMPORARY_STORAGE, partFileName);
        }
        QPLX_LOG_ERROR("Error while downloading audio file: %s", failure->getMessage());
        if (observer) {
            observer->audioLoadError(fileName, failure);
        }
        return;
    }
    submitLoad(audio, fileName, FileSystem::TEMPORARY_STORAGE, observer);
}

void AudioSystemOpenAL::deleteUnusedBuffers() {
    std::vector<SPAudioBufferOpenAL> unused;
    {
        std::lock_guard<std::mutex> lock(soundsMutex);
        for (auto entry = bufferCache.begin(); entry != bufferCache.end();) {
            if (entry->second.use_count() == 1) {
                unused.push_back(entry->second);
                entry = bufferCache.erase(entry);
            } else {
                ++entry;
            }
        }
    }
    const int count = static_cast<int>(unused.size());
    unused.clear();
    QPLX_LOG_WARNING("Deleted %d unused audio buffers", count);
}

void AudioSystemOpenAL::audioEnded(int32 source, const AudioThreadHandler::Playback& playback) {
    std::shared_ptr<AudioOpenAL> found;
    const std::shared_ptr<const void> identity = playback.lock();
    {
        std::lock_guard<std::mutex> lock(soundsMutex);
        for (auto entry = sounds.begin(); entry != sounds.end();) {
            const std::shared_ptr<AudioOpenAL> sound = entry->lock();
            if (!sound) {
                entry = sounds.erase(entry);
                continue;
            }
            if (identity && sound->getSource() == source && sound->getPlayback().lock() == identity) {
                found = sound;
            }
            ++entry;
        }
    }
    if (found) {
        found->ended();
    }
}

uint64 AudioSystemOpenAL::getStreamRestartCount() const {
    return threadHandler.getStreamRestartCount();
}

void AudioSystemOpenAL::postAudioEnded(int32 source, const AudioThreadHandler::Playback& playback) {
    post([this, source, playback]() { audioEnded(source, playback); });
}

void AudioSystemOpenAL::addedAudioSource(int32 source, const AudioThreadHandler::Playback& playback) {
    threadHandler.addedAudioSource(source, playback);
}

void AudioSystemOpenAL::deletedAudioSource(int32 source) {
    threadHandler.deletedAudioSource(source);
}

void AudioSystemOpenAL::addedStreamingAudioSource(int32 source, const SPAudioStreamOpenAL& stream,
                                                  const AudioThreadHandler::Playback& playback) {
    threadHandler.addedStreamingAudioSource(source, stream, playback);
}

void AudioSystemOpenAL::deletedStreamingAudioSource(int32 source) {
    threadHandler.deletedStreamingAudioSource(source);
}

bool AudioSystemOpenAL::renderLoopback(uint32 frames, std::vector<float32>& samples) {
    const uint32 channels = loopbackChannels == 0 ? 2 : loopbackChannels;
    samples.assign(static_cast<size_t>(frames) * channels, 0.0f);
    if (loopbackRate == 0 || !device || !context) {
        return false;
    }
    alcRenderSamplesSOFT(device, samples.data(), static_cast<ALCsizei>(frames));
    threadHandler.blockRendered();
    return true;
}

} // namespace audio
} // namespace vantro
