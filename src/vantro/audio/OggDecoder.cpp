#include "vantro/audio/OggDecoder.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cmath>

#include "com/tessarine/core/Logger.h"

namespace vantro {
namespace audio {

struct OggDecoder::Tremor {
    OggVorbis_File state;
    bool open = false;
};

namespace {

// ov_read's longest useful request; whole decodes grow their output by this much at most per read.
const int READ_BLOCK = 64 * 1024;

} // namespace

OggDecoder::OggDecoder() : file(nullptr), tremor(new Tremor()), channels(0), frameCount(0) {
}

OggDecoder::~OggDecoder() {
    clearTremor();
    if (file) {
        std::fclose(file);
    }
}

void OggDecoder::clearTremor() {
    if (tremor->open) {
        // Tremor was given the standard file callbacks: clearing its state closes the file.
        ov_clear(&tremor->state);
        tremor->open = false;
        file = nullptr;
    }
}

bool OggDecoder::openFile(const std::string& path) {
    file = std::fopen(path.c_str(), "rb");
    if (!file) {
        QPLX_LOG_ERROR("Cannot open Ogg file with path \"%s\"", path);
        return false;
    }
    this->path = path;
    return true;
}

bool OggDecoder::readFileInfo(FileInfo* info) {
    if (!file || tremor->open) {
        QPLX_LOG_ERROR("Ogg file does not appear to contain an Ogg bitstream. Vorbis error: %d", OV_EFAULT);
        return false;
    }
    const int result = ov_open(file, &tremor->state, nullptr, 0);
    if (result < 0) {
        // A failed ov_open leaves the file to its caller; the destructor closes it.
        QPLX_LOG_ERROR("Ogg file does not appear to contain an Ogg bitstream. Vorbis error: %d", result);
        return false;
    }
    tremor->open = true;
    const vorbis_info* const stream = ov_info(&tremor->state, -1);
    const ogg_int64_t total = ov_pcm_total(&tremor->state, -1);
    if (!stream || stream->channels < 1 || stream->channels > 255 || stream->rate < 1 || total < 0 ||
        total > 0xFFFFFFFFLL) {
        QPLX_LOG_ERROR("Ogg file does not appear to contain an Ogg bitstream. Vorbis error: %d", OV_EBADHEADER);
        clearTremor();
        return false;
    }
    channels = stream->channels;
    frameCount = static_cast<uint32>(total);
    info->sampleRate = static_cast<uint32>(stream->rate);
    info->channels = static_cast<uint8>(channels);
    info->bitsPerSample = 16;
    info->frameCount = frameCount;
    info->name = path;
    return true;
}

bool OggDecoder::decodeFile(std::vector<uint8>* pcm) {
    if (!tremor->open) {
        QPLX_LOG_ERROR("Error reading ogg buffer from file:\"%s\"", path);
        return false;
    }
    const uint64 expected = static_cast<uint64>(channels) * frameCount * 2;
    pcm->clear();
    uint64 filled = 0;
    int bitstream = 0;
    while (filled < expected) {
        const int request = static_cast<int>(std::min<uint64>(READ_BLOCK, expected - filled));
        pcm->resize(static_cast<size_t>(filled + request));
        const long read = ov_read(&tremor->state, reinterpret_cast<char*>(pcm->data() + filled), request, &bitstream);
        if (read < 0) {
            QPLX_LOG_ERROR("Error reading ogg buffer from file:\"%s\"", path);
            clearTremor();
            pcm->clear();
            return false;
        }
        if (read == 0) {
            break;
        }
        filled += static_cast<uint64>(read);
    }
    pcm->resize(static_cast<size_t>(filled));
    clearTremor();
    return true;
}

bool OggDecoder::decodeChunk(const int frames, bool loop, std::vector<uint8>* pcm, bool* endOfFile) {
    if (!tremor->open) {
        QPLX_LOG_ERROR("Error reading ogg buffer from file:\"%s\"", path);
        return false;
    }
    const size_t bytes = static_cast<size_t>(std::max(frames, 0)) * static_cast<size_t>(channels) * 2;
    pcm->resize(bytes);
    size_t filled = 0;
    bool ended = false;
    // Set by a rewind and cleared by any sample: a rewind that yields nothing means the data holds nothing,
    // and looping over it would never fill the chunk.
    bool rewound = false;
    int bitstream = 0;
    while (filled < bytes) {
        const int request = static_cast<int>(std::min<size_t>(READ_BLOCK, bytes - filled));
        const long read = ov_read(&tremor->state, reinterpret_cast<char*>(pcm->data() + filled), request, &bitstream);
        if (read > 0) {
            filled += static_cast<size_t>(read);
            rewound = false;
        } else if (read == 0 && loop && !rewound) {
            seekTime(0);
            rewound = true;
        } else if (read == 0) {
            ended = true;
            break;
        } else {
            QPLX_LOG_ERROR("Error reading ogg buffer from file:\"%s\"", path);
            clearTremor();
            return false;
        }
    }
    pcm->resize(filled);
    *endOfFile = ended;
    return true;
}

float32 OggDecoder::getCurrentTime() {
    // A seek that failed leaves Tremor no position (-1) until the next read, and ov_time_tell would then divide
    // by the rate of a stream before the first (nothing, or a division by zero that ended the program).
    if (!tremor->open || ov_pcm_tell(&tremor->state) < 0) {
        return 0.0f;
    }
    return static_cast<float32>(ov_time_tell(&tremor->state)) / 1000.0f;
}

void OggDecoder::seekTime(float32 seconds) {
    if (!tremor->open) {
        return;
    }
    const double milliseconds = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds) * 1000.0) : 0.0;
    ov_time_seek(&tremor->state, static_cast<ogg_int64_t>(milliseconds));
}

} // namespace audio
} // namespace vantro
