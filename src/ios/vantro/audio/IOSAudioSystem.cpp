#include "ios/vantro/audio/IOSAudioSystem.h"

#include <AL/alc.h>

#include <algorithm>
#include <vector>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "ios/vantro/audio/SystemAudioDecoder.h"
#include "platform/AlsaErrors.h"
#include "platform/Clock.h"
#include "platform/FloatWavWriter.h"

QPLX_REGISTER_CLASS(vantro::audio::IOSAudioSystem)

namespace vantro {
namespace audio {

namespace {

const char* const PLAYABLE_TYPES[] = {"audio/mpeg", "audio/mp4", "audio/mp3", "audio/x-wav", "audio/ogg", "audio/wav"};

const int64 NANOSECONDS_PER_SECOND = 1000000000;
// Frames of the longest render between two passes of the audio thread: well inside a stream's two queued chunks.
const uint64 LONGEST_BLOCK = 2048;

// What the sound card library says while the sound library looks for an output: on a machine without a sound
// card, a dozen lines the WARNING of the silent output sums up.
void logAlsaLine(const char* line) {
    QPLX_LOG_DEBUG("SOUND: ALSA: %s", line);
}

} // namespace

IOSAudioSystem::IOSAudioSystem()
    : earlyDevice(nullptr), earlyContext(nullptr), earlyOnLoopback(false), headless(false), rendersOutput(false),
      clockStarted(false), clockStart(0), framesRendered(0) {
}

IOSAudioSystem::~IOSAudioSystem() {
    // Loads in flight call this class's overrides: they end while those still stand.
    endLoads();
    // The engine stops before the output it renders into goes.
    stopAudioSystem();
}

void IOSAudioSystem::configureOutput(bool headless, const std::string& outputFile) {
    this->headless = headless;
    this->outputFile = headless ? outputFile : std::string();
    rendersOutput = headless;
    useLoopbackOutput(headless ? HEADLESS_SAMPLE_RATE : 0, HEADLESS_CHANNELS);
    if (!headless) {
        platform::AlsaErrors::sendTo(logAlsaLine);
    }
}

ALCdevice* IOSAudioSystem::openDevice() {
    if (joinEarlyOpening()) {
        ALCdevice* const opened = earlyDevice;
        earlyDevice = nullptr;
        if (earlyOnLoopback) {
            warnOfTheSilentOutput();
        }
        return opened;
    }
    ALCdevice* const opened = AudioSystemOpenAL::openDevice();
    if (opened || rendersOutput) {
        return opened;
    }
    warnOfTheSilentOutput();
    return AudioSystemOpenAL::openDevice();
}

void IOSAudioSystem::warnOfTheSilentOutput() {
    // Servers, containers and virtual displays often have no sound card: the game runs silent on the headless
    // output rather than without sound altogether, so that its sounds load, play and end as they would.
    QPLX_LOG_WARNING("SOUND: no sound device could be opened; the sound plays on a silent output.");
    rendersOutput = true;
    useLoopbackOutput(HEADLESS_SAMPLE_RATE, HEADLESS_CHANNELS);
    startRendering();
}

ALCcontext* IOSAudioSystem::createContext(ALCdevice* device) {
    ALCcontext* const opened = earlyContext;
    earlyContext = nullptr;
    return opened != nullptr ? opened : AudioSystemOpenAL::createContext(device);
}

void IOSAudioSystem::startAudioSystem() {
    const bool starting = !isStarted();
    AudioSystemOpenAL::startAudioSystem();
    if (rendersOutput) {
        startRendering();
    } else if (starting) {
        openDefaultOutputEarly();
    }
}

void IOSAudioSystem::stopAudioSystem() {
    AudioSystemOpenAL::stopAudioSystem();
    closeEarlyOutput();
}

void IOSAudioSystem::openDefaultOutputEarly() {
    if (earlyOpener.joinable()) {
        return;
    }
    // Only the thread writes these until it is joined. Without a default device it opens the silent output.
    earlyOnLoopback = false;
    earlyOpener = std::thread([this]() {
        ALCdevice* device = openDefaultDevice();
        if (device != nullptr) {
            earlyContext = alcCreateContext(device, nullptr);
        } else {
            earlyOnLoopback = true;
            device = openLoopbackDevice(HEADLESS_SAMPLE_RATE, HEADLESS_CHANNELS);
            earlyContext =
                device != nullptr ? createLoopbackContext(device, HEADLESS_SAMPLE_RATE, HEADLESS_CHANNELS) : nullptr;
        }
        earlyDevice = device;
    });
}

ALCdevice* IOSAudioSystem::openDefaultDevice() {
    ALCdevice* const device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        // In the place of the sound library's own lines, which it is asked to keep to itself.
        QPLX_LOG_DEBUG("SOUND: OpenAL: the default output cannot be opened (error %d).",
                       static_cast<int>(alcGetError(nullptr)));
    }
    return device;
}

bool IOSAudioSystem::joinEarlyOpening() {
    if (!earlyOpener.joinable()) {
        return false;
    }
    earlyOpener.join();
    return true;
}

void IOSAudioSystem::closeEarlyOutput() {
    joinEarlyOpening();
    if (earlyContext != nullptr) {
        alcDestroyContext(earlyContext);
        earlyContext = nullptr;
    }
    if (earlyDevice != nullptr) {
        alcCloseDevice(earlyDevice);
        earlyDevice = nullptr;
    }
}

void IOSAudioSystem::startRendering() {
    // The render follows the clock from the first start on; a restart goes on where the render stands.
    if (!clockStarted) {
        clockStarted = true;
        clockStart = platform::Clock::monotonicNanoseconds();
        framesRendered = 0;
    }
    if (!outputFile.empty() && !writer) {
        writer.reset(new platform::FloatWavWriter());
        std::string error;
        if (!writer->open(outputFile, HEADLESS_SAMPLE_RATE, HEADLESS_CHANNELS, error)) {
            QPLX_LOG_ERROR("The sound cannot be written to '%s': %s", outputFile, error);
        } else {
            QPLX_LOG_INFO("The sound is written to '%s'.", outputFile);
        }
    }
}

void IOSAudioSystem::renderFrame() {
    if (!rendersOutput || !clockStarted) {
        return;
    }
    const int64 elapsed = platform::Clock::monotonicNanoseconds() - clockStart;
    if (elapsed <= 0) {
        return;
    }
    const uint64 due = static_cast<uint64>(elapsed / NANOSECONDS_PER_SECOND) * HEADLESS_SAMPLE_RATE +
                       static_cast<uint64>(elapsed % NANOSECONDS_PER_SECOND) * HEADLESS_SAMPLE_RATE /
                           static_cast<uint64>(NANOSECONDS_PER_SECOND);
    if (due <= framesRendered) {
        return;
    }
    // Long gaps (frames stopped while the clock went on) render in blocks, each followed by a pass of the
    // audio thread, so that streams are refilled as often as they would be frame by frame.
    std::vector<float32>& samples = renderedSamples;
    while (framesRendered < due) {
        const uint32 frames = static_cast<uint32>(std::min<uint64>(due - framesRendered, LONGEST_BLOCK));
        // Between a stop and the next start there is no device: the time passes in silence.
        renderLoopback(frames, samples);
        framesRendered += frames;
        if (writer && writer->isOpen()) {
            std::string error;
            if (!writer->write(samples.data(), frames, error)) {
                QPLX_LOG_ERROR("The sound cannot be written to '%s': %s", outputFile, error);
                writer->close();
            }
        }
    }
}

bool IOSAudioSystem::canPlayType(const std::string& mimeType) {
    for (const char* type : PLAYABLE_TYPES) {
        const std::string entry = type;
        if (entry.find(mimeType) != std::string::npos || mimeType.find(entry) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void IOSAudioSystem::systemPausing() {
}

void IOSAudioSystem::systemResuming() {
}

SPAudioDecoder IOSAudioSystem::createSystemDecoder(const std::string&) {
    return std::make_shared<SystemAudioDecoder>();
}

bool IOSAudioSystem::resolveAudioPath(const std::string&, ::com::tessarine::core::io::FileSystem::StorageType,
                                      std::string*) {
    return false;
}

} // namespace audio
} // namespace vantro
