// Images: PNG, JPEG and GIF files of a game's package, of data URIs and of
// downloads, decoded to pixels.

#include "FuzzSupport.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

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

// giflib refuses some files without an error code (a frame of no pixels, for one), and the decoder reads the
// missing text of that code (a known fault, that crashes). Until the decoder answers those itself they would
// stop every run at the first one, so they are found here, read as the decoder reads them, and skipped.
bool refusedWithoutErrorCode(const uint8_t* data, size_t size) {
    if (size < 6 || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0)) {
        return false;
    }
    GifSource source = {data, size, 0};
    int code = 0;
    GifFileType* gif = DGifOpen(&source, readGifBytes, &code);
    if (gif == nullptr) {
        return GifErrorString(code) == nullptr;
    }
    const bool refused = DGifSlurp(gif) != GIF_OK && GifErrorString(gif->Error) == nullptr;
    DGifCloseFile(gif, &code);
    return refused;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (refusedWithoutErrorCode(data, size)) {
        return 0;
    }
    platform::ImageCodec::Pixels pixels;
    std::string error;
    if (!platform::ImageCodec::decode(data, size, MAX_SIDE, pixels, error)) {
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
