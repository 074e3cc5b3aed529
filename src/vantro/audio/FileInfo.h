#ifndef VANTRO_AUDIO_FILEINFO_H
#define VANTRO_AUDIO_FILEINFO_H

#include <string>

#include "com/tessarine/core/Types.h"

namespace vantro {
namespace audio {

/*!
 @class FileInfo
 What a decoder found out about a sound file. The duration in seconds is
 frameCount / sampleRate.
*/
struct FileInfo {
    /*! The path the decoder opened (the WAV decoder leaves what the caller passed). */
    std::string name;
    uint8 channels = 0;
    /*! Bits of one sample of one channel. */
    uint8 bitsPerSample = 0;
    /*! Sample frames (samples per channel). */
    uint32 frameCount = 0;
    /*! Frames per second. */
    uint32 sampleRate = 0;

    /*! frameCount / sampleRate in seconds; 0 without a rate. */
    float32 duration() const { return sampleRate == 0 ? 0.0f : static_cast<float32>(frameCount) / sampleRate; }
};

} // namespace audio
} // namespace vantro

#endif
