// WAV files: the sounds of a game's package and of downloads.

#include "SoundFile.h"

#include "vantro/audio/WavDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::MemoryFile file;
    fuzz::answering([&] { fuzz::decodeAsTheLoaderDoes<vantro::audio::WavDecoder>(file.hold(data, size)); });
    return 0;
}
