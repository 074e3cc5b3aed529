/*
 * Decodes an audio file to 16-bit samples through the platform's file decoder, whole or in chunks.
 * openFile comes first, then readFileInfo, which prepares the output and fills the info that sizes
 * every buffer; both decode methods refuse to run while its channel count is 0. They read from one
 * shared position in the file, which seekTime moves. An error while opening, reading properties or
 * decoding drops the file decoder, and later calls then fail or do nothing until a file is opened
 * again.
 */
#include "ios/vantro/audio/SystemAudioDecoder.h"

#include <algorithm>
#include <cmath>

#include "com/tessarine/core/Logger.h"
#include "platform/AudioFileDecoder.h"

namespace {

// The media library's own lines, in the system's log instead of on standard error; its errors about a file are
// followed by the decoder's own ERROR line, so they are only warnings here.
void logMediaLibraryLine(int32 level, const char* line) {
    if (level >= 3) {
        QPLX_LOG_WARNING("Media library: %s", line);
    } else {
        QPLX_LOG_DEBUG("Media library: %s", line);
    }
}

// Counted in frames, not bytes: in stereo a block takes 16384 * 2 * 2 = 65536 bytes.
const size_t WHOLE_FILE_BLOCK = 16384;

} // namespace

SystemAudioDecoder::SystemAudioDecoder() : totalFrames(0) {
    platform::AudioFileDecoder::setLogSink(logMediaLibraryLine);
}

SystemAudioDecoder::~SystemAudioDecoder() = default;

// Returns false so that a caller can log and leave in one statement; without the file, later calls
// take their early exits.
bool SystemAudioDecoder::fail() {
    file.reset();
    return false;
}

bool SystemAudioDecoder::openFile(const std::string& path) {
    this->path = path;
    std::string error;
    file = platform::AudioFileDecoder::make(error);
    if (!file) {
        QPLX_LOG_ERROR("The system's audio decoder is missing (%s), file: %s", error, path);
        return false;
    }
    const int32 status = file->open(path);
    if (status != 0) {
        QPLX_LOG_ERROR("Error found while trying to open file in SystemAudioDecoder, Error = %ld, file: %s",
                       static_cast<long>(status), path);
        return fail();
    }
    return true;
}

bool SystemAudioDecoder::readFileInfo(vantro::audio::FileInfo* out) {
    if (!file) {
        QPLX_LOG_ERROR("Could not read audio file properties, Error = %ld. File: %s", -1L, path);
        return false;
    }
    int32 status = file->readFormat();
    if (status != 0) {
        QPLX_LOG_ERROR("Could not read audio file properties, Error = %ld. File: %s", static_cast<long>(status), path);
        return fail();
    }
    if (file->getChannels() > 2) {
        QPLX_LOG_ERROR("Unsupported audio format, channel count is > 2. File: %s", path);
        return fail();
    }
    status = file->prepareOutput();
    if (status != 0) {
        QPLX_LOG_ERROR("ExtAudioFileSetProperty(kExtAudioFileProperty_ClientDataFormat) FAILED, Error = %ld",
                       static_cast<long>(status));
        return fail();
    }
    uint64 frames = 0;
    status = file->readFrameCount(frames);
    if (status != 0) {
        QPLX_LOG_ERROR("ExtAudioFileGetProperty(kExtAudioFileProperty_FileLengthFrames) FAILED, Error = %ld",
                       static_cast<long>(status));
        return fail();
    }
    totalFrames = static_cast<int64>(frames);
    // The caller's name is taken over first, because the whole of out is overwritten with info
    // below.
    info.name = out->name;
    info.channels = static_cast<uint8>(file->getChannels());
    info.bitsPerSample = 16;
    info.frameCount = static_cast<uint32>(frames & 0xFFFFFFFFu);
    info.sampleRate = file->getSampleRate();
    *out = info;
    return true;
}

bool SystemAudioDecoder::decodeFile(std::vector<uint8>* pcm) {
    pcm->clear();
    if (!file || info.channels == 0) {
        QPLX_LOG_ERROR("ExtAudioFileRead FAILED, Error = %ld", -1L);
        return false;
    }
    const size_t bytesPerFrame = 2u * info.channels;
    // Grown as the file yields frames: the stated length is only an estimate, and may be a lie.
    for (;;) {
        const size_t at = pcm->size();
        // Makes room for a full block, then trims to what was read: 1000 stereo frames leave 4000
        // of the 65536 bytes added. At the end of the file the trim removes the whole block.
        pcm->resize(at + WHOLE_FILE_BLOCK * bytesPerFrame);
        const int64 read = file->read(reinterpret_cast<int16*>(pcm->data() + at), WHOLE_FILE_BLOCK);
        if (read < 0) {
            pcm->clear();
            QPLX_LOG_ERROR("ExtAudioFileRead FAILED, Error = %ld", static_cast<long>(read));
            return fail();
        }
        pcm->resize(at + static_cast<size_t>(read) * bytesPerFrame);
        if (read == 0) {
            return true;
        }
    }
}

// Fills pcm with up to the frames asked for, fewer only at the end of the file. Without loop, a
// file whose last frame just fills a chunk reports its end on the next call, with pcm empty.
bool SystemAudioDecoder::decodeChunk(const int frames, bool loop, std::vector<uint8>* pcm, bool* endOfFile) {
    if (!file || info.channels == 0) {
        QPLX_LOG_ERROR("ExtAudioFileRead FAILED, Error = %ld", -1L);
        return false;
    }
    const size_t bytesPerFrame = info.bitsPerSample / 8u * info.channels;
    // A negative count becomes 0: the loop is skipped, and the call succeeds with pcm empty and no
    // end reported.
    const uint32 wanted = static_cast<uint32>(std::max(frames, 0));
    pcm->resize(wanted * bytesPerFrame);
    bool ended = false;
    bool rewound = false;
    uint32 done = 0;
    while (done < wanted) {
        const int64 read = file->read(reinterpret_cast<int16*>(pcm->data() + done * bytesPerFrame), wanted - done);
        if (read < 0) {
            QPLX_LOG_ERROR("ExtAudioFileRead FAILED, Error = %ld", static_cast<long>(read));
            return fail();
        }
        if (read == 0) {
            // A rewind that yields nothing means there is nothing to loop over.
            if (!loop || rewound) {
                ended = true;
                break;
            }
            // A failed seek is only logged; if the next read again yields nothing, rewound ends
            // the loop.
            seekTime(0);
            rewound = true;
            continue;
        }
        // Cleared on every read that yields frames, so a short file can repeat within a chunk: 300
        // frames looped into 1000 are read as 300, 300, 300 and 100.
        rewound = false;
        done += static_cast<uint32>(read);
    }
    pcm->resize(done * bytesPerFrame);
    *endOfFile = ended;
    return true;
}

float32 SystemAudioDecoder::getCurrentTime() {
    if (!file || info.sampleRate == 0) {
        return 0.0f;
    }
    return static_cast<float32>(file->tell()) / static_cast<float32>(info.sampleRate);
}

void SystemAudioDecoder::seekTime(float32 seconds) {
    if (!file) {
        return;
    }
    // NaN, infinities and negative times go to the start; a fraction of a frame is cut off. At
    // 44100 frames a second, 1.5 seconds is frame 66150. The product is a double because a float32
    // cannot hold every whole number above 16777216.
    const double frame = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds) * info.sampleRate) : 0.0;
    const int32 status = file->seek(static_cast<uint64>(static_cast<int64>(frame)));
    if (status != 0) {
        QPLX_LOG_ERROR("ExtAudioFileSeek FAILED, Error = %ld", static_cast<long>(status));
    }
}
