/*
 * Turns a RIFF WAVE file into 16-bit PCM, whole or chunk by chunk. A successful openFile and then
 * readFileInfo must come first: the latter walks the chunks, fixes the byte range of the samples
 * and leaves the file at the first of them. Decoding, seeking and the current time all work from
 * that range and from the file's own position, which serves as the play position. Samples of 8
 * bits are read at their size in the file and widened afterwards, so offsets and byte counts stay
 * in file bytes until the last step.
 */
#include "vantro/audio/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "com/tessarine/core/Logger.h"

namespace vantro {
namespace audio {

namespace {

const uint16 FORMAT_PCM = 1;
const uint16 FORMAT_EXTENSIBLE = 0xFFFE;
const uint32 FMT_SIZE = 16;
const uint32 EXTENSIBLE_FMT_SIZE = 40;
// The sub-format is a GUID whose first two bytes hold the plain format code, so reading two bytes
// here is enough.
const uint32 SUBFORMAT_OFFSET = 24;

// Puts the little-endian bytes together by hand, so neither the host's byte order nor alignment
// matters: 0x44 0xAC gives 0xAC44, which is 44100.
uint16 readUInt16(const uint8* bytes) {
    return static_cast<uint16>(bytes[0] | (bytes[1] << 8));
}

uint32 readUInt32(const uint8* bytes) {
    // Each byte is made unsigned 32-bit before its shift; a top byte of 0x80 or more, promoted to
    // int, would be shifted into the sign bit.
    return static_cast<uint32>(bytes[0]) | (static_cast<uint32>(bytes[1]) << 8) |
           (static_cast<uint32>(bytes[2]) << 16) | (static_cast<uint32>(bytes[3]) << 24);
}

struct Format {
    uint16 channels = 0;
    uint32 sampleRate = 0;
    uint16 bitsPerSample = 0;
};

// Reads a "fmt " chunk of size bytes (the position at its body) and answers whether it describes samples this
// decoder plays; the position is then after the chunk.
bool readFormat(FILE* file, uint32 size, Format& format) {
    if (size < FMT_SIZE) {
        return false;
    }
    uint8 body[EXTENSIBLE_FMT_SIZE];
    const uint32 wanted = std::min(size, EXTENSIBLE_FMT_SIZE);
    if (std::fread(body, 1, wanted, file) != wanted) {
        return false;
    }
    if (size > wanted && std::fseek(file, static_cast<long>(size - wanted), SEEK_CUR) != 0) {
        return false;
    }
    const uint16 code = readUInt16(body);
    // The size is tested before the sub-format is read, because a body shorter than 40 bytes
    // leaves that part of the buffer unset.
    const bool pcm = code == FORMAT_PCM ||
                     (code == FORMAT_EXTENSIBLE && wanted >= EXTENSIBLE_FMT_SIZE &&
                      readUInt16(body + SUBFORMAT_OFFSET) == FORMAT_PCM);
    format.channels = readUInt16(body + 2);
    format.sampleRate = readUInt32(body + 4);
    format.bitsPerSample = readUInt16(body + 14);
    // 255 is the most that FileInfo's 8-bit channel count holds. The lower bounds keep the frame
    // size and the byte rate, both used as divisors later, from being zero.
    return pcm && format.channels >= 1 && format.channels <= 255 && format.sampleRate >= 1 &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16);
}

} // namespace

WavDecoder::WavDecoder() : file(nullptr), dataSize(0), dataOffset(0), bytesPerSample(2) {
}

WavDecoder::~WavDecoder() {
    close();
}

void WavDecoder::close() {
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
}

// Closes the file as well as logging, so that later chunk reads, seeks and time queries find no
// file. It answers false so that callers can return its result directly.
bool WavDecoder::fail(const char* message) {
    QPLX_LOG_ERROR(message, path);
    close();
    return false;
}

bool WavDecoder::openFile(const std::string& path) {
    file = std::fopen(path.c_str(), "rb");
    if (!file) {
        QPLX_LOG_ERROR("Cannot open WAV file with path \"%s\"", path);
        return false;
    }
    this->path = path;
    return true;
}

bool WavDecoder::readFileInfo(FileInfo* out) {
    if (!file) {
        QPLX_LOG_ERROR("Invalid data in WAV file \"%s\"", path);
        return false;
    }
    uint8 header[12];
    if (std::fread(header, 1, sizeof header, file) != sizeof header || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        return fail("Invalid data in WAV file \"%s\"");
    }
    Format format;
    bool haveFormat = false;
    bool haveData = false;
    // The data chunk ends the walk, so the fmt chunk has to come before it, and whatever follows
    // the samples is not looked at. The breaks inside lead to the shared failure after the loop.
    while (!haveData && !std::ferror(file)) {
        uint8 chunk[8];
        if (std::fread(chunk, 1, sizeof chunk, file) != sizeof chunk) {
            if (std::ferror(file)) {
                break;
            }
            return fail("Invalid chunk data in WAV file \"%s\"");
        }
        const uint32 size = readUInt32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!readFormat(file, size, format)) {
                return fail("Invalid fmt data in WAV file \"%s\"");
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "JUNK", 4) == 0) {
            std::fseek(file, static_cast<long>(size + (size & 1)), SEEK_CUR);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                return fail("Invalid fmt data in WAV file \"%s\"");
            }
            // Measures what the file holds by seeking to its end, then comes back to the first
            // sample, where the first decodeChunk starts reading.
            const long offset = std::ftell(file);
            if (offset < 0 || std::fseek(file, 0, SEEK_END) != 0) {
                break;
            }
            const long end = std::ftell(file);
            if (end < offset || std::fseek(file, offset, SEEK_SET) != 0) {
                break;
            }
            // A size larger than the file (a stream's placeholder, or a damaged header) ends with the file.
            dataOffset = static_cast<uint32>(offset);
            // With samples starting at byte 44 of a file of 1044 bytes, a declared size of 5000
            // becomes 1000.
            dataSize = static_cast<uint32>(std::min<uint64>(size, static_cast<uint64>(end - offset)));
            haveData = true;
        } else {
            std::fseek(file, static_cast<long>(size), SEEK_CUR);
        }
    }
    if (std::ferror(file) || !haveData) {
        return fail("Unknown error while reading WAV file: \"%s\"");
    }
    bytesPerSample = format.bitsPerSample / 8;
    const uint32 frameBytes = bytesPerSample * format.channels;
    // Drops an incomplete last frame: 1003 bytes of 16-bit stereo, at 4 bytes a frame, become
    // 1000, which makes 250 frames.
    dataSize -= dataSize % frameBytes;
    info.name = out->name;
    info.channels = static_cast<uint8>(format.channels);
    info.bitsPerSample = 16;
    info.sampleRate = format.sampleRate;
    info.frameCount = dataSize / frameBytes;
    *out = info;
    return true;
}

void WavDecoder::widen(std::vector<uint8>& pcm, size_t samples) {
    pcm.resize(samples * 2);
    // Back to front, so that no byte is overwritten before it is read.
    for (size_t i = samples; i-- > 0;) {
        // Unsigned 8-bit silence is 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        // The two bytes are stored low byte first.
        const int16 sample = static_cast<int16>((static_cast<int>(pcm[i]) - 128) * 256);
        pcm[2 * i] = static_cast<uint8>(static_cast<uint16>(sample) & 0xFF);
        pcm[2 * i + 1] = static_cast<uint8>(static_cast<uint16>(sample) >> 8);
    }
}

long WavDecoder::readData(uint8* out, size_t count) {
    const long position = std::ftell(file);
    if (position < 0) {
        return -1;
    }
    // Reads stop at the end of the samples, so that chunks behind them are not played as sound. At
    // or past that end the answer is 0 and the file is not read.
    const uint64 end = static_cast<uint64>(dataOffset) + dataSize;
    const uint64 at = std::max<uint64>(static_cast<uint64>(position), dataOffset);
    const size_t left = at >= end ? 0 : static_cast<size_t>(end - at);
    const size_t wanted = std::min(count, left);
    const size_t read = wanted == 0 ? 0 : std::fread(out, 1, wanted, file);
    if (std::ferror(file)) {
        return -1;
    }
    return static_cast<long>(read);
}

bool WavDecoder::decodeFile(std::vector<uint8>* pcm) {
    // dataSize is 0 until readFileInfo has found samples, so a call made too early fails here too.
    // The seek makes the result independent of earlier chunk reads and seeks.
    if (!file || dataSize == 0 || std::fseek(file, static_cast<long>(dataOffset), SEEK_SET) != 0) {
        return fail("Error while reading WAV file audio data. File: \"%s\"");
    }
    pcm->resize(dataSize);
    if (std::fread(pcm->data(), 1, dataSize, file) != dataSize) {
        pcm->clear();
        return fail("Error while reading WAV file audio data. File: \"%s\"");
    }
    if (bytesPerSample == 1) {
        widen(*pcm, dataSize);
    }
    return true;
}

bool WavDecoder::decodeChunk(const int frames, bool loop, std::vector<uint8>* pcm, bool* endOfFile) {
    if (!file) {
        QPLX_LOG_ERROR("Error while reading WAV file audio data. File: \"%s\"", path);
        return false;
    }
    // Counted at the sample width of the file: 100 frames of 8-bit stereo are 200 bytes here and
    // 400 after widening. A negative frame count asks for nothing.
    const size_t bytes = static_cast<size_t>(std::max(frames, 0)) * info.channels * bytesPerSample;
    pcm->resize(bytes);
    size_t filled = 0;
    bool ended = false;
    bool rewound = false;
    while (filled < bytes) {
        const long read = readData(pcm->data() + filled, bytes - filled);
        if (read < 0) {
            QPLX_LOG_ERROR("Error while reading WAV file audio data. File: \"%s\"", path);
            return false;
        }
        filled += static_cast<size_t>(read);
        if (read > 0) {
            // Data shorter than the chunk can thus be repeated as often as needed to fill it.
            rewound = false;
            continue;
        }
        // At the end of the data: start again when looping, unless the data just gave nothing after a rewind.
        if (!loop || rewound) {
            ended = true;
            break;
        }
        std::fseek(file, static_cast<long>(dataOffset), SEEK_SET);
        rewound = true;
    }
    // When a chunk stops exactly at the end of the data, the end is reported along with those last
    // samples and not with an empty chunk on the next call. A looping read skips this, since it
    // goes on from the start.
    if (!ended && !loop) {
        const long position = std::ftell(file);
        ended = position >= 0 && static_cast<uint64>(position) >= static_cast<uint64>(dataOffset) + dataSize;
    }
    pcm->resize(filled);
    if (bytesPerSample == 1) {
        widen(*pcm, filled);
    }
    *endOfFile = ended;
    return true;
}

float32 WavDecoder::getCurrentTime() {
    const long position = file ? std::ftell(file) : -1;
    // At 44100 Hz in 16-bit stereo a second takes 176400 bytes, so a position 88200 bytes into the
    // data is 0.5 seconds. Before readFileInfo succeeds the rate is 0, and so is the answer.
    const uint32 bytesPerSecond = info.sampleRate * info.channels * bytesPerSample;
    if (position < 0 || bytesPerSecond == 0) {
        return 0.0f;
    }
    const uint64 into = static_cast<uint64>(std::max<long>(position, dataOffset)) - dataOffset;
    return static_cast<float32>(std::min<uint64>(into, dataSize)) / static_cast<float32>(bytesPerSecond);
}

void WavDecoder::seekTime(float32 seconds) {
    if (!file || info.sampleRate == 0) {
        return;
    }
    const float32 duration = info.duration();
    // NaN and the infinities go to the start.
    const float32 t = std::isfinite(seconds) ? std::min(std::max(seconds, 0.0f), duration) : 0.0f;
    // Rounded to the nearest frame: a time given in float seconds (9.9) is rarely the frame's exact time.
    const uint32 frame =
        std::min(static_cast<uint32>(std::llround(static_cast<double>(info.sampleRate) * t)), info.frameCount);
    // The frame is at most frameCount, so the furthest target is the end of the data. In 16-bit
    // mono at 22050 Hz, 0.5 seconds is frame 11025, 22050 bytes after dataOffset.
    std::fseek(file, static_cast<long>(dataOffset + frame * info.channels * bytesPerSample), SEEK_SET);
}

} // namespace audio
} // namespace vantro
