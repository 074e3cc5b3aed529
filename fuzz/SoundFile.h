#ifndef FUZZ_SOUNDFILE_H
#define FUZZ_SOUNDFILE_H

#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "vantro/audio/AudioDecoder.h"

namespace fuzz {

/*!
 The input as a file that the decoders open by path: a file in memory,
 rewritten for each input, so that millions of inputs touch no disk.
*/
class MemoryFile {
public:
    MemoryFile() : descriptor(memfd_create("fuzz-input", 0)) {
        require(descriptor >= 0, "a file in memory can be made");
        path = "/proc/self/fd/" + std::to_string(descriptor);
    }
    ~MemoryFile() { close(descriptor); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    /*! Replaces the file's bytes; answers its path. */
    const std::string& hold(const uint8_t* data, size_t size) {
        require(ftruncate(descriptor, 0) == 0 && pwrite(descriptor, data, size, 0) == static_cast<ssize_t>(size),
                "the input can be written to the file in memory");
        return path;
    }

private:
    int descriptor;
    std::string path;
};

/*!
 Decodes the sound file at path as the sound loader does, both ways: whole
 (a short sound), and chunk by chunk as a stream plays it, looping, after a
 seek. Decoder is the decoder's class; each way has a new one. What the
 decoder reads is marked (fuzz::mark): Tremor has no coverage of its own.
*/
template <typename Decoder> void decodeAsTheLoaderDoes(const std::string& path) {
    const int CHUNK_FRAMES = 4096;
    {
        Decoder decoder;
        vantro::audio::FileInfo info;
        if (!decoder.openFile(path) || !decoder.readFileInfo(&info)) {
            return;
        }
        mark(info.channels);
        mark(magnitude(info.sampleRate) * 8 + magnitude(info.frameCount));
        std::vector<uint8> pcm;
        mark(decoder.decodeFile(&pcm) ? magnitude(pcm.size()) : 0);
    }
    Decoder decoder;
    vantro::audio::FileInfo info;
    if (!decoder.openFile(path) || !decoder.readFileInfo(&info)) {
        return;
    }
    const size_t chunkBytes = static_cast<size_t>(CHUNK_FRAMES) * info.channels * 2;
    std::vector<uint8> chunk;
    bool endOfFile = false;
    for (int i = 0; i < 8 && !endOfFile; ++i) {
        if (!decoder.decodeChunk(CHUNK_FRAMES, false, &chunk, &endOfFile)) {
            return;
        }
        require(chunk.size() <= chunkBytes, "a chunk holds at most the frames asked for");
        mark(magnitude(chunk.size()) * 2 + (endOfFile ? 1 : 0));
    }
    decoder.seekTime(info.duration() / 2);
    decoder.getCurrentTime();
    for (int i = 0; i < 4; ++i) {
        if (!decoder.decodeChunk(CHUNK_FRAMES, true, &chunk, &endOfFile)) {
            return;
        }
        require(chunk.size() <= chunkBytes, "a looping chunk holds at most the frames asked for");
    }
}

} // namespace fuzz

#endif
