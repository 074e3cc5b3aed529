/*
 * Writes a float WAV file whose header is rewritten in place as the samples grow. After open has
 * put down a header for no data, each write appends its block, adds it to dataBytes and has
 * writeHeader go back to the start. The stream must stand at the end of the file between calls,
 * which writeHeader sees to.
 */
#include "platform/FloatWavWriter.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

const uint32 HEADER_BYTES = 44;
// Leaves room for the header in the 32-bit size fields, so the sum in writeHeader cannot wrap.
const uint64 LARGEST_DATA = 0xFFFFFFFFull - HEADER_BYTES;

// Low byte first on any machine: 0x1234 becomes 0x34, 0x12.
void putUInt16(uint8* at, uint32 value) {
    at[0] = static_cast<uint8>(value & 0xFF);
    at[1] = static_cast<uint8>((value >> 8) & 0xFF);
}

void putUInt32(uint8* at, uint32 value) {
    putUInt16(at, value & 0xFFFF);
    putUInt16(at + 2, value >> 16);
}

} // namespace

FloatWavWriter::FloatWavWriter() : file(nullptr), sampleRate(0), channels(0), dataBytes(0) {
}

FloatWavWriter::~FloatWavWriter() {
    close();
}

bool FloatWavWriter::open(const std::string& path, uint32 rate, uint32 channelCount, std::string& error) {
    close();
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    sampleRate = rate;
    channels = channelCount;
    dataBytes = 0;
    if (!writeHeader()) {
        error = std::strerror(errno);
        // The error text is taken first because close may change errno.
        close();
        return false;
    }
    return true;
}

bool FloatWavWriter::writeHeader() {
    uint8 header[HEADER_BYTES];
    const uint32 data = static_cast<uint32>(dataBytes > LARGEST_DATA ? LARGEST_DATA : dataBytes);
    std::memcpy(header, "RIFF", 4);
    // This size leaves out the first eight bytes: 800 bytes of samples give 836.
    putUInt32(header + 4, data + HEADER_BYTES - 8);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    putUInt32(header + 16, 16);
    putUInt16(header + 20, 3); // IEEE float
    putUInt16(header + 22, channels);
    putUInt32(header + 24, sampleRate);
    // Bytes per second, then bytes per frame: 48000 Hz with 2 channels gives 384000 and 8.
    putUInt32(header + 28, sampleRate * channels * 4);
    putUInt16(header + 32, channels * 4);
    putUInt16(header + 34, 32);
    std::memcpy(header + 36, "data", 4);
    putUInt32(header + 40, data);
    return std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(header, 1, HEADER_BYTES, file) == HEADER_BYTES &&
           std::fseek(file, 0, SEEK_END) == 0 && std::fflush(file) == 0;
}

bool FloatWavWriter::write(const float32* samples, uint32 frames, std::string& error) {
    if (!file) {
        error = "the file is not open";
        return false;
    }
    // Counts single samples, not frames: 480 stereo frames are 960 values, or 3840 bytes.
    const size_t count = static_cast<size_t>(frames) * channels;
    if (std::fwrite(samples, sizeof(float32), count, file) != count) {
        error = std::strerror(errno);
        return false;
    }
    // Counted only once the whole block was accepted, so the header does not announce a block that
    // failed.
    dataBytes += count * sizeof(float32);
    if (!writeHeader()) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool FloatWavWriter::isOpen() const {
    return file != nullptr;
}

void FloatWavWriter::close() {
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
}

} // namespace platform
