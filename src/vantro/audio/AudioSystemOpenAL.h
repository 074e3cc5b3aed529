#ifndef VANTRO_AUDIO_AUDIOSYSTEMOPENAL_H
#define VANTRO_AUDIO_AUDIOSYSTEMOPENAL_H

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <AL/alc.h>

#include "com/tessarine/core/Error.h"
#include "vantro/audio/AudioBufferOpenAL.h"
#include "vantro/audio/AudioEventsListener.h"
#include "vantro/audio/AudioLoadObserver.h"
#include "vantro/audio/AudioOpenAL.h"
#include "vantro/audio/AudioSystem.h"
#include "vantro/audio/AudioThreadHandler.h"

namespace vantro {
namespace audio {

/*!
 @class AudioSystemOpenAL
 The audio engine on OpenAL: loads sounds on the application's thread pool
 (short ones decoded whole into a buffer cached by path and shared, long ones
 streamed), plays them through OpenAL, and tells observers on the main
 thread. The platform subclass supplies format checks, the system decoder,
 path resolution and the pause hooks.

 Output goes to the default device, or, after useLoopbackOutput, to a
 loopback device that renders only when asked (renderLoopback): headless
 runs render one frame period per frame, and the audio thread then runs one
 pass per rendered block, so sound and its reports follow the frames.

 Threads: every operation on the main thread, except loading, which runs on
 the thread-pool workers. The sounds mutex guards the live sounds, the buffer
 cache and the context token.
*/
class AudioSystemOpenAL : public AudioSystem {
public:
    /*! Sounds this long or longer (in seconds) are streamed. */
    static constexpr float32 STREAMING_THRESHOLD = 10.0f;

    /*! Opens nothing: the first sound after startAudioSystem does. */
    AudioSystemOpenAL();
    /*! stopAudioSystem. */
    ~AudioSystemOpenAL() override;

    AudioSystemOpenAL(const AudioSystemOpenAL&) = delete;
    AudioSystemOpenAL& operator=(const AudioSystemOpenAL&) = delete;

    /*!
     Empties "URLResources" in temporary storage. The device, its context and
     the audio thread follow with the first sound made after the start
     (createAudio): a run without sound never pays for them. Without a device
     that logs the WARNING "SOUND: failed to create sound system." and the
     system runs silent until the next start.
    */
    void startAudioSystem() override;
    /*!
     Stops the audio thread, empties the buffer cache and closes the context
     and the device. Sounds keep what they hold, but a source or buffer of the
     closed context is never used again.
    */
    void stopAudioSystem() override;

    /*! A new sound; the first one after a start opens the output. */
    std::shared_ptr<Audio> createAudio() override;
    /*!
     Opens the device and its context and starts the audio thread, unless
     this start has tried already or the system is not started. A sound calls
     it before it plays: one kept from before a restart plays on the new
     output.
    */
    void openOutput();
    void loadAudioFromURL(std::shared_ptr<Audio>& audio, const std::string& url,
                          const std::shared_ptr<AudioLoadObserver>& observer) override;
    void loadAudio(std::shared_ptr<Audio>& audio, const std::string& path,
                   ::com::tessarine::core::io::FileSystem::StorageType storage,
                   const std::shared_ptr<AudioLoadObserver>& observer) override;

    /*! Erases every cached buffer that no sound holds and logs the WARNING "Deleted %d unused audio buffers". */
    void deleteUnusedBuffers();

    /*! The sound that plays source for the play playback has ended: its callback runs, then its stop. */
    void audioEnded(int32 source, const AudioThreadHandler::Playback& playback);
    /*! Hands audioEnded to the main thread (any thread; the audio thread's reports). */
    void postAudioEnded(int32 source, const AudioThreadHandler::Playback& playback);

    /*! Registration of playing sources with the audio thread. */
    void addedAudioSource(int32 source, const AudioThreadHandler::Playback& playback);
    void deletedAudioSource(int32 source);
    void addedStreamingAudioSource(int32 source, const SPAudioStreamOpenAL& stream,
                                   const AudioThreadHandler::Playback& playback);
    void deletedStreamingAudioSource(int32 source);

    /*! Stands for the current context while it lives: sources and buffers made in it keep it weakly. */
    std::weak_ptr<const void> getContextToken();

    /*! How often a playing stream ran dry and was started again since the system was made (any thread). */
    uint64 getStreamRestartCount() const;

    /*! The number of buffers in the cache (any thread). */
    size_t getCachedBufferCount();

    /*!
     From the next start, output goes to a loopback device of sampleRate
     frames a second and channels (1 or 2) float samples per frame, which
     renders only through renderLoopback. Before startAudioSystem.
    */
    void useLoopbackOutput(uint32 sampleRate, uint32 channels);
    /*!
     Renders frames frames of the mix into samples (interleaved floats), then
     lets the audio thread run one pass and waits for it. Without a loopback
     device (not started, no sound made yet, or no device) the samples are
     silence and false is answered.
    */
    bool renderLoopback(uint32 frames, std::vector<float32>& samples);

protected:
    /*
     Everything a load uses that may outlive this system: the loads a worker
     runs are shared owners. A load uses this system itself only while it is
     counted in (enter, leave): to look in the cache, to pick the decoder and
     the file, and to cache and hand over what it decoded. The decoder's own
     work (opening, reading, decoding the file) runs outside, on what the load
     owns, so that however long a file takes to decode the system never waits
     for it as it goes: a load whose system has gone meanwhile drops what it
     decoded and hands its sound and observer back to the main thread.
    */
    struct LoadGate {
        std::mutex mutex;
        std::condition_variable idle;
        bool open = true;
        int running = 0;
        // Set by stopAudioSystem and as the system goes, cleared by startAudioSystem: the loads give up at their
        // next step.
        std::atomic<bool> stopping{false};

        /*! Counts a load in, unless the gate is closed. */
        bool enter();
        void leave();
        /*! Closes the gate and waits until no load is counted in. */
        void close();
    };
    typedef std::shared_ptr<LoadGate> SPLoadGate;

    /*!
     The thread-pool body of loadAudio, counted in through gate, which it
     holds. It owns the sound and the observer it is given, and hands them back
     to the main thread, behind the load's last report, when it is done:
     neither is let go on the worker.
    */
    void loadAudioFile(const SPLoadGate& gate, std::shared_ptr<Audio> audio, const std::string& path,
                       ::com::tessarine::core::io::FileSystem::StorageType storage,
                       std::shared_ptr<AudioLoadObserver> observer);

    /*! The device the system plays on: alcOpenDevice(NULL), or the loopback device; null when there is none. */
    virtual ALCdevice* openDevice();
    /*! The context of the device openDevice answered; null when it cannot be made. */
    virtual ALCcontext* createContext(ALCdevice* device);

    /*! A loopback device rendering floats at sampleRate in channelCount channels (1, else 2); null without one. */
    static ALCdevice* openLoopbackDevice(uint32 sampleRate, uint32 channelCount);
    /*! The context of such a device. Any thread. */
    static ALCcontext* createLoopbackContext(ALCdevice* device, uint32 sampleRate, uint32 channelCount);

    /*! Whether the system is started (and not stopped since). */
    bool isStarted() const { return started; }

    /*!
     Tells the loads to give up at their next step, waits for those using
     this system now (never for a file being decoded: see LoadGate), and keeps
     every load from using it from then on. Loads call the system's
     overridable functions, so a subclass calls this first in its destructor,
     while its overrides still stand; the destructor here calls it too. Once
     called, nothing loads any more.
    */
    void endLoads();

private:
    // Runs call on the main thread's next loop pass, unless this system is gone by then.
    void post(std::function<void()> call);
    // Runs call on the main thread's next loop pass while alive lasts; the call is let go there either way.
    static void post(const std::weak_ptr<AudioSystemOpenAL*>& alive, std::function<void()> call);
    static void postError(const std::weak_ptr<AudioSystemOpenAL*>& alive, const std::string& name,
                          const std::string& message, const std::shared_ptr<AudioLoadObserver>& observer);
    void postError(const std::string& name, const std::string& message,
                   const std::shared_ptr<AudioLoadObserver>& observer);
    void handleDownload(const std::shared_ptr<Audio>& audio, const std::string& fileName,
                        const std::string& partFileName, const std::shared_ptr<AudioLoadObserver>& observer,
                        const std::shared_ptr<::com::tessarine::core::Error>& error);
    void submitLoad(const std::shared_ptr<Audio>& audio, const std::string& path,
                    ::com::tessarine::core::io::FileSystem::StorageType storage,
                    const std::shared_ptr<AudioLoadObserver>& observer);

    std::vector<std::weak_ptr<AudioOpenAL>> sounds;
    std::map<uint64, SPAudioBufferOpenAL> bufferCache;
    ALCdevice* device;
    ALCcontext* context;
    std::mutex soundsMutex;
    AudioThreadHandler threadHandler;
    AudioEventsListener eventsListener;
    bool started;
    bool outputTried;
    std::shared_ptr<const int> contextToken;
    // Held weakly by everything that reaches this system later (posts, sounds): gone with the system.
    std::shared_ptr<AudioSystemOpenAL*> lifeline;
    std::shared_ptr<LoadGate> loadGate;
    uint32 loopbackRate;
    uint32 loopbackChannels;
};

} // namespace audio
} // namespace vantro

#endif
