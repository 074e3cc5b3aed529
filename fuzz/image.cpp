// Images: PNG, JPEG and GIF files of a game's package, of data URIs and of
// downloads, decoded to pixels.

#include "FuzzSupport.h"

#include <gif_lib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/ImageCodec.h"

namespace {

// The program allows 32767 pixels a side. A picture that declares large sides but holds little data still
// gets its whole pixel buffer first (a known fault, refused before the allocation once a pixel budget is in);
// until then a smaller side keeps such inputs from filling the fuzzer's memory and hiding other faults.
const uint32 MAX_SIDE = 2048;

struct GifSource {
    const uint8_t* bytes;
    size_t length;
    size_t offset;
};

int readGifBytes(GifFileType* gif, GifByteType* buffer, int wanted) {
    GifSource* source = static_cast<GifSource*>(gif->UserData);
    const size_t count = std::min(source->length - source->offset, static_cast<size_t>(std::max(wanted, 0)));
    std::memcpy(buffer, source->bytes + source->offset, count);
    source->offset += count;
    return static_cast<int>(count);
}

// What the GIF decoder cannot take yet (known faults): giflib's whole-file reader, which it calls, allocates
// every frame whole before reading its data (a frame may declare 13058 x 63746 pixels on a screen of 4 x 6),
// and refuses some files without an error code (a frame of no pixels, a frame cut short before its data),
// whose missing text the decoder then reads. Such files would stop every run at the first one: their frames
// are read with giflib's record reader, and they are skipped.
bool hasFrameTheDecoderCannotTake(const uint8_t* data, size_t size) {
    if (size < 6 || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0)) {
        return false;
    }
    GifSource source = {data, size, 0};
    int code = 0;
    GifFileType* gif = DGifOpen(&source, readGifBytes, &code);
    if (gif == nullptr) {
        return false;
    }
    bool found = false;
    bool readable = true;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    while (!found && readable && DGifGetRecordType(gif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
        GifByteType* block = nullptr;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            readable = DGifGetImageDesc(gif) == GIF_OK;
            const GifImageDesc& frame = gif->Image;
            found = readable && (frame.Width <= 0 || frame.Height <= 0 || frame.Width > static_cast<int>(MAX_SIDE) ||
                                 frame.Height > static_cast<int>(MAX_SIDE));
            int codeSize = 0;
            readable = readable && DGifGetCode(gif, &codeSize, &block) == GIF_OK;
            while (readable && block != nullptr) {
                readable = DGifGetCodeNext(gif, &block) == GIF_OK;
            }
        } else if (type == EXTENSION_RECORD_TYPE) {
            // As the whole-file reader does, a block is read after the first even when that was the end.
            int function = 0;
            readable = DGifGetExtension(gif, &function, &block) == GIF_OK;
            do {
                readable = readable && DGifGetExtensionNext(gif, &block) == GIF_OK;
            } while (readable && block != nullptr);
        }
    }
    const bool refusedWithoutCode = !readable && gif->Error == 0;
    DGifCloseFile(gif, &code);
    return found || refusedWithoutCode;
}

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
    if (hasFrameTheDecoderCannotTake(data, size)) {
        return 0;
    }
    platform::ImageCodec::Pixels pixels;
    std::string error;
    const bool decoded = platform::ImageCodec::decode(data, size, MAX_SIDE, pixels, error);
    markAnswer(data, size, pixels, error);
    if (!decoded) {
        fuzz::require(!error.empty(), "a picture that does not decode has a reason");
        fuzz::require(!pixels.rgba, "a picture that does not decode leaves the pixels alone");
        return 0;
    }
    fuzz::require(pixels.width > 0 && pixels.width <= MAX_SIDE && pixels.height > 0 && pixels.height <= MAX_SIDE,
                  "a decoded picture has sides of 1 to the largest side");
    fuzz::require(pixels.rgba != nullptr, "a decoded picture has its pixels");
    // Reads every pixel: a buffer shorter than its sides say is a fault the address sanitizer reports here.
    const size_t bytes = static_cast<size_t>(pixels.width) * pixels.height * 4;
    uint32 sum = 0;
    for (size_t i = 0; i < bytes; i += 4) {
        sum += pixels.rgba[i + 3];
    }
    fuzz::require(pixels.hasAlpha || sum == bytes / 4 * 255, "a picture without alpha is opaque");
    return 0;
}
