/*
 * Holds one OpenAL buffer from its creation to its deletion and fills it with 16-bit samples. A
 * name of 0 means that creation failed, and the destructor then has nothing to delete. The context
 * is watched through a weak pointer, so a buffer never keeps its context's token alive.
 */
#include "vantro/audio/AudioBufferOpenAL.h"

#include <AL/al.h>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "vantro/audio/OpenALErrors.h"

namespace vantro {
namespace audio {

AudioBufferOpenAL::AudioBufferOpenAL(const std::weak_ptr<const void>& context) : buffer(0), context(context) {
    ALuint name = 0;
    alGenBuffers(1, &name);
    // On an error the member stays 0.
    if (!OpenALErrors::logPending("Error while creating audio buffer. OpenAL error code: %s")) {
        buffer = name;
    }
}

AudioBufferOpenAL::~AudioBufferOpenAL() {
    if (buffer != 0 && !isStale()) {
        const ALuint name = buffer;
        alDeleteBuffers(1, &name);
        OpenALErrors::logPending("Error while deleting audio buffer. OpenAL error code: %s");
    }
}

std::string AudioBufferOpenAL::channelCountMessage(int channels) {
    return ::com::tessarine::core::util::StringUtils::format(
        "Audio file has %d channels, but only 1 or 2 channel files are supported", channels);
}

bool AudioBufferOpenAL::setBufferData(const FileInfo& fileInfo, const std::vector<uint8>& pcm) {
    // Tested before anything is stored, so a refused file leaves the earlier info in place.
    if (fileInfo.channels != 1 && fileInfo.channels != 2) {
        QPLX_LOG_ERROR("%s", channelCountMessage(fileInfo.channels));
        return false;
    }
    info = fileInfo;
    const ALenum format = fileInfo.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // The size is in bytes, not samples: one second of stereo at 44100 Hz is 44100 * 2 * 2 =
    // 176400.
    alBufferData(buffer, format, pcm.data(), static_cast<ALsizei>(pcm.size()), static_cast<ALsizei>(fileInfo.sampleRate));
    OpenALErrors::logPendingCode("Error while loading audio buffer data. OpenAL error code: %d");
    return true;
}

uint32 AudioBufferOpenAL::getBuffer() const {
    return buffer;
}

const FileInfo& AudioBufferOpenAL::getFileInfo() const {
    return info;
}

bool AudioBufferOpenAL::isStale() const {
    return context.expired();
}

} // namespace audio
} // namespace vantro
