#ifndef PLATFORM_FLOATWAVWRITER_H
#define PLATFORM_FLOATWAVWRITER_H

#include <cstdio>
#include <string>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class FloatWavWriter
 Writes 32-bit float samples to a WAV file (format 3). The header is brought
 up to date after every write, so the file is complete whenever the program
 stops. One thread.
*/
class FloatWavWriter {
public:
    FloatWavWriter();
    /*! close. */
    ~FloatWavWriter();

    FloatWavWriter(const FloatWavWriter&) = delete;
    FloatWavWriter& operator=(const FloatWavWriter&) = delete;

    /*! Creates (or empties) the file at path; false with error set when it cannot. */
    bool open(const std::string& path, uint32 sampleRate, uint32 channels, std::string& error);
    /*! Appends frames frames of interleaved samples; false with error set on a failed write. */
    bool write(const float32* samples, uint32 frames, std::string& error);
    bool isOpen() const;
    void close();

private:
    bool writeHeader();

    FILE* file;
    uint32 sampleRate;
    uint32 channels;
    uint64 dataBytes;
};

} // namespace platform

#endif
