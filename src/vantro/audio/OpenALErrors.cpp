/*
 * Takes OpenAL's pending error and logs it through the caller's format, which receives one
 * argument: the error's text in one method, its numeric code in the other.
 */
#include "vantro/audio/OpenALErrors.h"

#include <AL/al.h>

#include "com/tessarine/core/Logger.h"

namespace vantro {
namespace audio {

bool OpenALErrors::logPending(const char* format) {
    // Reading the error also clears it.
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) {
        return false;
    }
    const ALchar* text = alGetString(error);
    QPLX_LOG_ERROR(format, text ? text : "unknown error");
    return true;
}

bool OpenALErrors::logPendingCode(const char* format) {
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) {
        return false;
    }
    QPLX_LOG_ERROR(format, static_cast<int>(error));
    return true;
}

} // namespace audio
} // namespace vantro
