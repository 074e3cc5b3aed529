/*
 * Runs the background loop that notices when OpenAL sources finish and keeps streams filled. After
 * start, run repeats pass over the registered sources, either every 10 ms or once per rendered
 * block, and ended sounds go out through the system's postAudioEnded. The phase, the stop request
 * and the block counters sit under the shared state's mutex, while the source lists have a mutex
 * of their own. The loop never holds both at once, so a slow pass does not block
 * setPacedByRenderer.
 */
#include "vantro/audio/AudioThreadHandler.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "vantro/audio/AudioSystemOpenAL.h"

namespace vantro {
namespace audio {

namespace {

const std::chrono::milliseconds POLL_INTERVAL(10);
// A renderer never waits longer than this for a pass: the background call that starts the thread may have been
// refused, and a missing pass only costs the exactness of a report's timing.
const std::chrono::seconds LONGEST_PASS_WAIT(5);

} // namespace

AudioThreadHandler::AudioThreadHandler() : state(std::make_shared<ThreadState>()), streamRestarts(0) {
}

AudioThreadHandler::~AudioThreadHandler() {
    stop();
}

void AudioThreadHandler::start(com::tessarine::core::util::Scheduler& scheduler, AudioSystemOpenAL* system,
                               ALCcontext* context) {
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        // Both counters restart together: with blockPassed left at 7 and blocksRendered back at 0,
        // the next seven blockRendered calls would return without waiting for their pass.
        state->phase = LAUNCHED;
        state->stopRequest = false;
        state->blocksRendered = 0;
        state->blockPassed = 0;
    }
    const std::shared_ptr<ThreadState> shared = state;
    scheduler.callFunctionInBackground(
        [this, shared, system, context]() {
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                // A stop that came before this call ran has set CANCELLED. The call then returns
                // without touching this handler, which may be gone; the captured shared state
                // keeps the mutex and phase valid for the check.
                if (shared->phase != LAUNCHED) {
                    return;
                }
                shared->phase = RUNNING;
            }
            run(system, context);
        },
        false, "audioThread");
}

void AudioThreadHandler::stop() {
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        state->stopRequest = true;
        state->changed.notify_all();
        if (state->phase == LAUNCHED) {
            state->phase = CANCELLED;
        } else if (state->phase == RUNNING) {
            // run uses this handler's members, so stop may not return before DONE. Called on the
            // audio thread itself, it would wait forever.
            state->changed.wait(lock, [this]() { return state->phase == DONE; });
        }
    }
    std::lock_guard<std::mutex> lock(mutex);
    bufferedSources.clear();
    streams.clear();
}

void AudioThreadHandler::setPacedByRenderer(bool paced) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->paced = paced;
}

void AudioThreadHandler::blockRendered() {
    std::unique_lock<std::mutex> lock(state->mutex);
    const uint64 block = ++state->blocksRendered;
    state->changed.notify_all();
    // Waits for a pass that began after this block was counted. A stop or an ended thread also
    // satisfies the condition, so only a real timeout logs the warning.
    const bool passed = state->changed.wait_for(lock, LONGEST_PASS_WAIT, [this, block]() {
        return state->blockPassed >= block || state->stopRequest ||
               (state->phase != LAUNCHED && state->phase != RUNNING);
    });
    if (!passed) {
        QPLX_LOG_WARNING("The audio thread did not answer the rendered block %llu.", block);
    }
}

void AudioThreadHandler::run(AudioSystemOpenAL* system, ALCcontext* context) {
    // The al calls in pass take no context argument and act on the current one.
    alcMakeContextCurrent(context);
    std::unique_lock<std::mutex> lock(state->mutex);
    while (!state->stopRequest) {
        // Read before the pass, so a block rendered meanwhile is not taken as covered. If 4 is
        // read and the renderer reaches 5 during the pass, blockPassed becomes 4, the renderer
        // keeps waiting, and the paced wait below falls through to another pass at once.
        const uint64 block = state->blocksRendered;
        lock.unlock();
        pass(system);
        lock.lock();
        state->blockPassed = block;
        state->changed.notify_all();
        if (state->paced) {
            state->changed.wait(lock, [this, block]() { return state->stopRequest || state->blocksRendered > block; });
        } else {
            state->changed.wait_for(lock, POLL_INTERVAL, [this]() { return state->stopRequest; });
        }
    }
    state->phase = DONE;
    state->changed.notify_all();
}

// Holds the list mutex throughout, so postAudioEnded must not call the add or delete methods
// directly: that would lock the mutex twice. Entries stay listed until those methods remove them.
void AudioThreadHandler::pass(AudioSystemOpenAL* system) {
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& entry : bufferedSources) {
        const ALuint source = static_cast<ALuint>(entry.first);
        ALint sourceState = 0;
        ALint buffer = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &sourceState);
        alGetSourcei(source, AL_BUFFER, &buffer);
        if (buffer != 0 && sourceState == AL_STOPPED) {
            // Detached, so that the stopped source is reported once.
            alSourcei(source, AL_BUFFER, 0);
            system->postAudioEnded(entry.first, entry.second);
        }
    }
    for (const auto& entry : streams) {
        // The stream keeps a running count, so only the growth is added: 2 before and 3 after adds
        // 1.
        const uint32 restartsBefore = entry.second.stream->getRestartCount();
        const bool goesOn = entry.second.stream->fillStreamingBuffers(static_cast<uint32>(entry.first));
        streamRestarts.fetch_add(entry.second.stream->getRestartCount() - restartsBefore);
        if (!goesOn) {
            system->postAudioEnded(entry.first, entry.second.playback);
        }
    }
}

uint64 AudioThreadHandler::getStreamRestartCount() const {
    return streamRestarts.load();
}

void AudioThreadHandler::addedAudioSource(int32 source, const Playback& playback) {
    std::lock_guard<std::mutex> lock(mutex);
    bufferedSources.emplace_back(source, playback);
}

// Waits for a pass under way, so once this returns the thread no longer touches the source through
// this entry. An unknown source is ignored without a log.
void AudioThreadHandler::deletedAudioSource(int32 source) {
    std::lock_guard<std::mutex> lock(mutex);
    for (auto entry = bufferedSources.begin(); entry != bufferedSources.end(); ++entry) {
        if (entry->first == source) {
            bufferedSources.erase(entry);
            return;
        }
    }
}

void AudioThreadHandler::addedStreamingAudioSource(int32 source, const SPAudioStreamOpenAL& stream,
                                                   const Playback& playback) {
    std::lock_guard<std::mutex> lock(mutex);
    streams.insert(std::make_pair(source, StreamEntry{stream, playback}));
}

void AudioThreadHandler::deletedStreamingAudioSource(int32 source) {
    std::lock_guard<std::mutex> lock(mutex);
    if (streams.erase(source) == 0) {
        QPLX_LOG_ERROR("Could not remove streaming audioSourceID %d, as it doesn't exist", source);
    }
}

bool AudioThreadHandler::hasStreamingAudioSource(int32 source) {
    std::lock_guard<std::mutex> lock(mutex);
    return streams.count(source) != 0;
}

} // namespace audio
} // namespace vantro
