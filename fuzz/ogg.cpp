// Ogg Vorbis files: the sounds of a game's package and of downloads.

#include "SoundFile.h"

#include <cstring>
#include <vector>

#include "vantro/audio/OggDecoder.h"

namespace {

// The checksum of an Ogg page: CRC-32 of polynomial 0x04C11DB7, most significant bit first, from 0.
uint32_t pageChecksum(const uint8_t* bytes, size_t length) {
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint32_t>(bytes[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

// Every page carries a checksum that almost any change breaks, and Tremor drops such a page unread: the
// checksums of the whole pages are set right first, so that what the fuzzer changed reaches the decoder.
void setPageChecksums(std::vector<uint8_t>& bytes) {
    const size_t HEADER = 27;
    size_t at = 0;
    while (at + HEADER <= bytes.size()) {
        if (std::memcmp(&bytes[at], "OggS", 4) != 0) {
            ++at;
            continue;
        }
        const size_t segments = bytes[at + 26];
        size_t length = HEADER + segments;
        for (size_t i = 0; i < segments && at + HEADER + i < bytes.size(); ++i) {
            length += bytes[at + HEADER + i];
        }
        if (at + length > bytes.size()) {
            return;
        }
        std::memset(&bytes[at + 22], 0, 4);
        const uint32_t crc = pageChecksum(&bytes[at], length);
        for (int i = 0; i < 4; ++i) {
            bytes[at + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
        }
        at += length;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::MemoryFile file;
    std::vector<uint8_t> bytes(data, data + size);
    setPageChecksums(bytes);
    fuzz::answering(
        [&] { fuzz::decodeAsTheLoaderDoes<vantro::audio::OggDecoder>(file.hold(bytes.data(), bytes.size())); });
    return 0;
}
