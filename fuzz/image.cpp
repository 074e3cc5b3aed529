// Images: PNG, JPEG and GIF files of a game's package, of data URIs and of
// downloads, decoded to pixels.

#include "FuzzSupport.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "com/tessarine/core/Image.h"
#include "platform/ImageCodec.h"

namespace {

// The program's limits: a side of 32767 pixels, and 8192 x 8192 pixels in all. Pictures that declare more get
// nothing allocated for them.
const uint32 MAX_SIDE = com::tessarine::core::Image::MAX_SIDE;
const uint64 MAX_PIXELS = com::tessarine::core::Image::MAX_PIXELS;

// The checksum of a PNG chunk: CRC-32 as zlib computes it.
uint32_t chunkChecksum(const uint8_t* bytes, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

// A PNG chunk carries a checksum that almost any change breaks, and libpng refuses a picture whose chunks
// do not match theirs: the checksums of the whole chunks are set right first, so that what the fuzzer changed
// reaches the decoder.
void setChunkChecksums(std::vector<uint8_t>& bytes) {
    const uint8_t SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof SIGNATURE || std::memcmp(bytes.data(), SIGNATURE, sizeof SIGNATURE) != 0) {
        return;
    }
    size_t at = sizeof SIGNATURE;
    while (at + 12 <= bytes.size()) {
        const uint32_t length = static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
                                static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length > bytes.size() - at - 12) {
            return;
        }
        const uint32_t crc = chunkChecksum(&bytes[at + 4], 4 + static_cast<size_t>(length));
        for (int i = 0; i < 4; ++i) {
            bytes[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        }
        at += 12 + static_cast<size_t>(length);
    }
}

// The codecs have no coverage of their own: what they answer is marked (the kind of file, the reason without
// its numbers, the sizes' orders of magnitude), so that the fuzzer keeps the inputs that answer something new.
void markAnswer(const uint8_t* data, size_t size, const platform::ImageCodec::Pixels& pixels,
                const std::string& error) {
    std::string reason;
    std::remove_copy_if(error.begin(), error.end(), std::back_inserter(reason),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    fuzz::mark(size > 0 ? data[0] : 0);
    fuzz::mark(std::hash<std::string>()(reason));
    fuzz::mark(fuzz::magnitude(pixels.width) * 32 + fuzz::magnitude(pixels.height) * 2 + (pixels.hasAlpha ? 1 : 0));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    std::vector<uint8_t> picture(input, input + size);
    setChunkChecksums(picture);
    const uint8_t* const data = picture.data();
    platform::ImageCodec::Pixels pixels;
    std::string error;
    const bool decoded = platform::ImageCodec::decode(data, size, MAX_SIDE, MAX_PIXELS, pixels, error);
    markAnswer(data, size, pixels, error);
    if (!decoded) {
        fuzz::require(!error.empty(), "a picture that does not decode has a reason");
        fuzz::require(!pixels.rgba, "a picture that does not decode leaves the pixels alone");
        return 0;
    }
    fuzz::require(pixels.width > 0 && pixels.width <= MAX_SIDE && pixels.height > 0 && pixels.height <= MAX_SIDE,
                  "a decoded picture has sides of 1 to the largest side");
    fuzz::require(static_cast<uint64>(pixels.width) * pixels.height <= MAX_PIXELS,
                  "a decoded picture has no more pixels than the limit");
    fuzz::require(pixels.rgba != nullptr, "a decoded picture has its pixels");
    // Reads every pixel: a buffer shorter than its sides say is a fault the address sanitizer reports here.
    const size_t bytes = static_cast<size_t>(pixels.width) * pixels.height * 4;
    size_t translucent = 0;
    for (size_t i = 0; i < bytes; i += 4) {
        translucent += pixels.rgba[i + 3] != 255 ? 1 : 0;
    }
    fuzz::require(pixels.hasAlpha || translucent == 0, "a picture without alpha is opaque");
    return 0;
}
