#include "platform/ImageCodec.h"

#include <gif_lib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <jerror.h>

#include "platform/FileReplacement.h"

namespace platform {

namespace {

const uint8 PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool startsWith(const uint8* bytes, std::size_t length, const void* prefix, std::size_t prefixLength) {
    return length >= prefixLength && std::memcmp(bytes, prefix, prefixLength) == 0;
}

const char* const NOT_AN_IMAGE = "The data is not a PNG, JPEG or GIF image";

enum class FileKind { PNG, JPEG, GIF, OTHER };

// Told apart by their leading bytes.
FileKind kindOf(const uint8* bytes, std::size_t length) {
    if (startsWith(bytes, length, PNG_SIGNATURE, sizeof PNG_SIGNATURE)) {
        return FileKind::PNG;
    }
    if (startsWith(bytes, length, "\xff\xd8\xff", 3)) {
        return FileKind::JPEG;
    }
    if (startsWith(bytes, length, "GIF87a", 6) || startsWith(bytes, length, "GIF89a", 6)) {
        return FileKind::GIF;
    }
    return FileKind::OTHER;
}

std::string sizeText(uint32 width, uint32 height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// Sides of 0 have nothing to show, and sides beyond maxSide cannot be held by the images made from the pixels.
bool checkSides(const char* kind, uint32 width, uint32 height, uint32 maxSide, std::string& error) {
    if (width == 0 || height == 0 || width > maxSide || height > maxSide) {
        error = std::string("The ") + kind + " image's size " + sizeText(width, height) +
                " is empty or larger than " + std::to_string(maxSide) + " pixels a side";
        return false;
    }
    return true;
}

// A file of a few bytes can declare a picture of a billion pixels: no more than maxPixels are ever allocated.
bool checkPixels(const std::string& what, uint32 width, uint32 height, uint64 maxPixels, std::string& error) {
    if (static_cast<uint64>(width) * height > maxPixels) {
        error = "The " + what + " of " + sizeText(width, height) + " pixels is larger than the " +
                std::to_string(maxPixels) + " pixels an image may have";
        return false;
    }
    return true;
}

bool checkSize(const char* kind, uint32 width, uint32 height, uint32 maxSide, uint64 maxPixels, std::string& error) {
    return checkSides(kind, width, height, maxSide, error) &&
           checkPixels(std::string(kind) + " image", width, height, maxPixels, error);
}

// The decoders write every pixel of a picture they decode whole, so only a GIF's screen, which its first frame need
// not cover, starts cleared; pages never written are then never given memory.
bool allocate(std::unique_ptr<uint8[]>& buffer, uint32 width, uint32 height, bool cleared, std::string& error) {
    const std::size_t size = static_cast<std::size_t>(width) * height * 4;
    buffer.reset(cleared ? new (std::nothrow) uint8[size]() : new (std::nothrow) uint8[size]);
    if (!buffer) {
        error = "There is not enough memory for an image of " + sizeText(width, height) + " pixels";
        return false;
    }
    return true;
}

// Colours carried with their coverage, as the drawing code blends them; rounded to the nearest value.
void premultiply(ImageCodec::Pixels& pixels) {
    uint8* rgba = pixels.rgba.get();
    const std::size_t size = static_cast<std::size_t>(pixels.width) * pixels.height * 4;
    for (std::size_t i = 0; i < size; i += 4) {
        const uint32 alpha = rgba[i + 3];
        if (alpha == 255) {
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            rgba[i + c] = static_cast<uint8>((rgba[i + c] * alpha + 127) / 255);
        }
    }
}

// PNG: libpng's simplified reader converts every colour type, depth, palette and transparency to 8-bit RGBA.
bool decodePng(const uint8* bytes, std::size_t length, uint32 maxSide, uint64 maxPixels, ImageCodec::Pixels& pixels,
               std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes, length) == 0) {
        error = std::string("The PNG image cannot be read: ") + image.message;
        png_image_free(&image);
        return false;
    }
    ImageCodec::Pixels decoded;
    decoded.width = image.width;
    decoded.height = image.height;
    // A transparent colour (tRNS) counts as alpha too.
    decoded.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    if (!checkSize("PNG", image.width, image.height, maxSide, maxPixels, error) ||
        !allocate(decoded.rgba, image.width, image.height, false, error)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    if (png_image_finish_read(&image, nullptr, decoded.rgba.get(), 0, nullptr) == 0) {
        error = std::string("The PNG image cannot be decoded: ") + image.message;
        png_image_free(&image);
        return false;
    }
    if (decoded.hasAlpha) {
        premultiply(decoded);
    }
    pixels = std::move(decoded);
    return true;
}

// libjpeg reports errors by calling error_exit, which must not return: its default ends the process.
struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpOnError(j_common_ptr info) {
    JpegFailure* failure = reinterpret_cast<JpegFailure*>(info->err);
    (*info->err->format_message)(info, failure->message);
    std::longjmp(failure->jump, 1);
}

// Warnings would go to standard error; the only one that matters is the end of the data coming too soon, after
// which libjpeg would fill the rest of the picture with grey: the picture fails at once instead.
void noteWarning(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        JpegFailure* failure = reinterpret_cast<JpegFailure*>(info->err);
        std::snprintf(failure->message, sizeof failure->message, "%s", "its data ends too soon");
        std::longjmp(failure->jump, 1);
    }
}

void catchJpegErrors(jpeg_error_mgr& manager) {
    jpeg_std_error(&manager);
    manager.error_exit = jumpOnError;
    manager.emit_message = noteWarning;
}

// Kept apart from decodeJpeg so that nothing this frame changes after setjmp is read after the jump: the buffer
// lives in the caller, and the results are written only on success. With sizeOnly the header alone is read: the sides
// are the results, and nothing is checked or allocated.
bool readJpeg(const uint8* bytes, std::size_t length, uint32 maxSide, uint64 maxPixels,
              std::unique_ptr<uint8[]>& buffer, uint32& width, uint32& height, std::string& error,
              bool sizeOnly = false) {
    jpeg_decompress_struct info;
    JpegFailure failure;
    info.err = &failure.manager;
    catchJpegErrors(failure.manager);
    if (setjmp(failure.jump) != 0) {
        jpeg_destroy_decompress(&info);
        error = std::string("The JPEG image cannot be decoded: ") + failure.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    if (sizeOnly) {
        width = info.image_width;
        height = info.image_height;
        jpeg_destroy_decompress(&info);
        return true;
    }
    if (!checkSize("JPEG", info.image_width, info.image_height, maxSide, maxPixels, error) ||
        !allocate(buffer, info.image_width, info.image_height, false, error)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg-turbo writes the fourth byte as 255.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = buffer.get() + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    width = info.output_width;
    height = info.output_height;
    jpeg_destroy_decompress(&info);
    return true;
}

bool decodeJpeg(const uint8* bytes, std::size_t length, uint32 maxSide, uint64 maxPixels, ImageCodec::Pixels& pixels,
                std::string& error) {
    ImageCodec::Pixels decoded;
    if (!readJpeg(bytes, length, maxSide, maxPixels, decoded.rgba, decoded.width, decoded.height, error)) {
        return false;
    }
    decoded.hasAlpha = false;
    pixels = std::move(decoded);
    return true;
}

// GIF: giflib reads through a callback; this one serves the bytes in memory.
struct GifSource {
    const uint8* bytes;
    std::size_t length;
    std::size_t offset;
};

int readGifBytes(GifFileType* gif, GifByteType* buffer, int wanted) {
    GifSource* source = static_cast<GifSource*>(gif->UserData);
    const std::size_t left = source->length - source->offset;
    const std::size_t count = wanted < 0 ? 0 : std::min(left, static_cast<std::size_t>(wanted));
    std::memcpy(buffer, source->bytes + source->offset, count);
    source->offset += count;
    return static_cast<int>(count);
}

// giflib answers some failures without a code, for which it has no text.
std::string gifErrorText(int code) {
    const char* const text = GifErrorString(code);
    return text != nullptr ? text : "unknown GIF error";
}

// The first frame of a GIF: its place on the screen, its colours, its transparent index and the colour index of
// each of its pixels, row by row.
struct GifFrame {
    GifImageDesc place = {};
    const ColorMapObject* colours = nullptr;
    int transparent = NO_TRANSPARENT_COLOR;
    std::unique_ptr<uint8[]> indices;
};

// Reads an extension to its end. The first graphics control extension before the frame names its transparent
// index, as giflib's own reading of a frame takes it.
bool readExtension(GifFileType* gif, bool& controlSeen, GifFrame& frame) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
        return false;
    }
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && !controlSeen) {
        controlSeen = true;
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
            frame.transparent = control.TransparentColor;
        }
    }
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
            return false;
        }
    }
    return true;
}

// Reads up to the first frame and its pixels, no further: the other frames are never shown. The frame's size is
// checked before its pixels are allocated.
bool readFirstFrame(GifFileType* gif, uint64 maxPixels, GifFrame& frame, std::string& error) {
    bool controlSeen = false;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif, &record) == GIF_ERROR ||
            (record == EXTENSION_RECORD_TYPE && !readExtension(gif, controlSeen, frame)) ||
            (record == IMAGE_DESC_RECORD_TYPE && DGifGetImageDesc(gif) == GIF_ERROR)) {
            error = "The GIF image cannot be decoded: " + gifErrorText(gif->Error);
            return false;
        }
        if (record == TERMINATE_RECORD_TYPE) {
            error = "The GIF image holds no picture";
            return false;
        }
    } while (record != IMAGE_DESC_RECORD_TYPE);
    frame.place = gif->Image;
    frame.colours = gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap;
    const int width = frame.place.Width;
    const int height = frame.place.Height;
    if (width <= 0 || height <= 0) {
        error = "The GIF image's first frame is empty";
        return false;
    }
    if (!checkPixels("GIF image's first frame", static_cast<uint32>(width), static_cast<uint32>(height), maxPixels,
                     error)) {
        return false;
    }
    frame.indices.reset(new (std::nothrow) uint8[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]);
    if (!frame.indices) {
        error = "There is not enough memory for a GIF frame of " +
                sizeText(static_cast<uint32>(width), static_cast<uint32>(height)) + " pixels";
        return false;
    }
    // An interlaced frame holds every eighth row from the first, then every eighth from the fifth, every fourth from
    // the third and every second from the second.
    static const int FIRST_ROW[] = {0, 4, 2, 1};
    static const int ROW_STEP[] = {8, 8, 4, 2};
    const int passes = frame.place.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int step = frame.place.Interlace ? ROW_STEP[pass] : 1;
        for (int y = frame.place.Interlace ? FIRST_ROW[pass] : 0; y < height; y += step) {
            if (DGifGetLine(gif, frame.indices.get() + static_cast<std::size_t>(y) * width, width) == GIF_ERROR) {
                error = "The GIF image cannot be decoded: " + gifErrorText(gif->Error);
                return false;
            }
        }
    }
    return true;
}

// The first frame drawn on the logical screen; what it leaves uncovered, and its transparent index, is clear.
void paintFirstFrame(const GifFileType& gif, const GifFrame& frame, ImageCodec::Pixels& pixels) {
    const GifImageDesc& place = frame.place;
    const bool coversScreen = place.Left == 0 && place.Top == 0 && place.Width >= gif.SWidth &&
                              place.Height >= gif.SHeight;
    pixels.hasAlpha = frame.transparent != NO_TRANSPARENT_COLOR || !coversScreen;
    for (int y = 0; y < place.Height; ++y) {
        const long screenY = static_cast<long>(place.Top) + y;
        if (screenY < 0 || screenY >= static_cast<long>(pixels.height)) {
            continue;
        }
        for (int x = 0; x < place.Width; ++x) {
            const long screenX = static_cast<long>(place.Left) + x;
            if (screenX < 0 || screenX >= static_cast<long>(pixels.width)) {
                continue;
            }
            const int index = frame.indices[static_cast<std::size_t>(y) * place.Width + x];
            uint8* pixel = &pixels.rgba.get()[(static_cast<std::size_t>(screenY) * pixels.width + screenX) * 4];
            // An index beyond the colour table (a damaged file) is drawn as black.
            if (index == frame.transparent) {
                continue;
            }
            const ColorMapObject* colours = frame.colours;
            const bool known = colours != nullptr && index < colours->ColorCount;
            pixel[0] = known ? colours->Colors[index].Red : 0;
            pixel[1] = known ? colours->Colors[index].Green : 0;
            pixel[2] = known ? colours->Colors[index].Blue : 0;
            pixel[3] = 255;
        }
    }
}

bool decodeGif(const uint8* bytes, std::size_t length, uint32 maxSide, uint64 maxPixels, ImageCodec::Pixels& pixels,
               std::string& error) {
    GifSource source = {bytes, length, 0};
    int code = 0;
    GifFileType* gif = DGifOpen(&source, readGifBytes, &code);
    if (gif == nullptr) {
        error = "The GIF image cannot be read: " + gifErrorText(code);
        return false;
    }
    ImageCodec::Pixels decoded;
    decoded.width = gif->SWidth < 0 ? 0 : static_cast<uint32>(gif->SWidth);
    decoded.height = gif->SHeight < 0 ? 0 : static_cast<uint32>(gif->SHeight);
    GifFrame frame;
    const bool decodedWell = checkSize("GIF", decoded.width, decoded.height, maxSide, maxPixels, error) &&
                             readFirstFrame(gif, maxPixels, frame, error) &&
                             allocate(decoded.rgba, decoded.width, decoded.height, true, error);
    if (decodedWell) {
        paintFirstFrame(*gif, frame, decoded);
    }
    DGifCloseFile(gif, &code);
    if (!decodedWell) {
        return false;
    }
    pixels = std::move(decoded);
    return true;
}

// The header of a PNG: its sides, nothing decoded.
bool readPngSize(const uint8* bytes, std::size_t length, uint32& width, uint32& height, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    const bool read = png_image_begin_read_from_memory(&image, bytes, length) != 0;
    if (read) {
        width = image.width;
        height = image.height;
    } else {
        error = std::string("The PNG image cannot be read: ") + image.message;
    }
    png_image_free(&image);
    return read;
}

bool readGifSize(const uint8* bytes, std::size_t length, uint32& width, uint32& height, std::string& error) {
    GifSource source = {bytes, length, 0};
    int code = 0;
    GifFileType* gif = DGifOpen(&source, readGifBytes, &code);
    if (gif == nullptr) {
        error = "The GIF image cannot be read: " + gifErrorText(code);
        return false;
    }
    width = gif->SWidth < 0 ? 0 : static_cast<uint32>(gif->SWidth);
    height = gif->SHeight < 0 ? 0 : static_cast<uint32>(gif->SHeight);
    DGifCloseFile(gif, &code);
    return true;
}

bool writeJpegRows(std::FILE* stream, uint32 width, uint32 height, const uint8* rgbPixels, int quality,
                   std::string& error) {
    jpeg_compress_struct info;
    JpegFailure failure;
    info.err = &failure.manager;
    catchJpegErrors(failure.manager);
    if (setjmp(failure.jump) != 0) {
        jpeg_destroy_compress(&info);
        error = failure.message;
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, stream);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8*>(rgbPixels + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool ImageCodec::decode(const uint8* bytes, std::size_t length, uint32 maxSide, uint64 maxPixels, Pixels& pixels,
                        std::string& error) {
    if (bytes == nullptr || length == 0) {
        error = "There are no image bytes to decode";
        return false;
    }
    switch (kindOf(bytes, length)) {
    case FileKind::PNG:
        return decodePng(bytes, length, maxSide, maxPixels, pixels, error);
    case FileKind::JPEG:
        return decodeJpeg(bytes, length, maxSide, maxPixels, pixels, error);
    case FileKind::GIF:
        return decodeGif(bytes, length, maxSide, maxPixels, pixels, error);
    default:
        error = NOT_AN_IMAGE;
        return false;
    }
}

bool ImageCodec::readSize(const uint8* bytes, std::size_t length, uint32& width, uint32& height,
                          std::string& error) {
    if (bytes == nullptr || length == 0) {
        error = "There are no image bytes to read";
        return false;
    }
    switch (kindOf(bytes, length)) {
    case FileKind::PNG:
        return readPngSize(bytes, length, width, height, error);
    case FileKind::JPEG: {
        std::unique_ptr<uint8[]> none;
        return readJpeg(bytes, length, 0, 0, none, width, height, error, true);
    }
    case FileKind::GIF:
        return readGifSize(bytes, length, width, height, error);
    default:
        error = NOT_AN_IMAGE;
        return false;
    }
}

bool ImageCodec::writeJpeg(const std::string& path, uint32 width, uint32 height, const uint8* rgbPixels,
                           std::size_t length, int quality, std::string& error) {
    const std::string size = sizeText(width, height);
    // JPEG files hold at most 65500 pixels a side.
    if (width == 0 || height == 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) {
        error = "An image of " + size + " pixels cannot be written to " + path;
        return false;
    }
    if (rgbPixels == nullptr || length != static_cast<std::size_t>(width) * height * 3) {
        error = "The pixels given for " + path + " (" + std::to_string(length) + " bytes) are not an RGB image of " +
                size + " pixels";
        return false;
    }
    FileReplacement file(path);
    if (!file.open(error)) {
        return false;
    }
    std::string reason;
    if (!writeJpegRows(file.stream(), width, height, rgbPixels, quality, reason) || std::ferror(file.stream())) {
        error = "The JPEG file " + path + " cannot be written" + (reason.empty() ? "" : ": " + reason);
        return false;
    }
    return file.commit(error);
}

} // namespace platform
