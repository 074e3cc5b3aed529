#ifndef VANTRO_AUDIO_AUDIOTHREADHANDLER_H
#define VANTRO_AUDIO_AUDIOTHREADHANDLER_H

#include <AL/alc.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "com/tessarine/core/Types.h"
#include "vantro/audio/AudioStreamOpenAL.h"


namespace com {
namespace tessarine {
namespace core {
namespace util {
class Scheduler;
} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

namespace vantro {
namespace audio {

class AudioSystemOpenAL;

/*!
 @class AudioThreadHandler
 The audio thread ("audioThread"): every pass it reports buffered sources
 that have stopped and refills the streams, then waits, 10 milliseconds, or,
 when paced by a renderer (a loopback output), until the next block has been
 rendered. Each registered source carries the identity of the play that
 registered it (a token of the sound); ended reports name both, so a source
 name that OpenAL has since handed to another sound is never taken for it.
 The handler mutex guards the two collections; the thread holds it for a
 whole pass and takes a stream's mutex inside it, never the other way round.
 Main thread unless noted.
*/
class AudioThreadHandler {
public:
    /*! Identifies one play of one sound. */
    typedef std::weak_ptr<const void> Playback;

    AudioThreadHandler();
    /*! Stops the thread. */
    ~AudioThreadHandler();

    AudioThreadHandler(const AudioThreadHandler&) = delete;
    AudioThreadHandler& operator=(const AudioThreadHandler&) = delete;

    /*!
     Starts the thread through scheduler's background call, with context
     current on it; its reports go to system's audioEnded on the main thread.
     The stop request is cleared here, before the thread exists.
    */
    void start(com::tessarine::core::util::Scheduler& scheduler, AudioSystemOpenAL* system, ALCcontext* context);
    /*!
     Ends the thread: waits for a thread that has started; one that has not
     will never run a pass. Then forgets every registered source and stream,
     whose sources belong to a context about to end.
    */
    void stop();

    /*! From now on passes wait for rendered blocks instead of sleeping. Before start. */
    void setPacedByRenderer(bool paced);
    /*!
     A block has been rendered: lets the paced thread run its next pass and
     waits until it has (not for a thread that has stopped, or never came).
    */
    void blockRendered();

    void addedAudioSource(int32 source, const Playback& playback);
    void deletedAudioSource(int32 source);
    void addedStreamingAudioSource(int32 source, const SPAudioStreamOpenAL& stream, const Playback& playback);
    void deletedStreamingAudioSource(int32 source);

    /*! The restarts (AudioStreamOpenAL::getRestartCount) of every stream refilled since the handler was made (any thread). */
    uint64 getStreamRestartCount() const;

    /*! True while a stream is registered under source (any thread). */
    bool hasStreamingAudioSource(int32 source);

private:
    enum Phase { IDLE, LAUNCHED, RUNNING, CANCELLED, DONE };

    // What the thread shares with the main thread. The thread holds it by shared pointer, so that a thread that
    // is cancelled before it runs never touches a handler that is gone.
    struct ThreadState {
        std::mutex mutex;
        std::condition_variable changed;
        Phase phase = IDLE;
        bool stopRequest = false;
        bool paced = false;
        uint64 blocksRendered = 0;
        uint64 blockPassed = 0;
    };

    struct StreamEntry {
        SPAudioStreamOpenAL stream;
        Playback playback;
    };

    void run(AudioSystemOpenAL* system, ALCcontext* context);
    void pass(AudioSystemOpenAL* system);

    const std::shared_ptr<ThreadState> state;
    std::mutex mutex; // the handler mutex
    std::vector<std::pair<int32, Playback>> bufferedSources;
    std::map<int32, StreamEntry> streams;
    std::atomic<uint64> streamRestarts;
};

} // namespace audio
} // namespace vantro

#endif
