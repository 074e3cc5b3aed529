/*
 * Encodes small PNG, JPEG and GIF files in memory from raw pixels. The PNG and GIF writers pass
 * their output through callbacks that append to a vector, while libjpeg fills a buffer of its own
 * that is copied afterwards. The flat variants repeat one colour over the whole area and hand the
 * pixels to png or jpeg. A failure that libpng or giflib reports while writing becomes a
 * std::runtime_error, after the writer has been released.
 */
#include "support/ImageFixtures.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace testsupport {
namespace imagefixtures {

namespace {

void appendPngBytes(png_structp writer, png_bytep data, png_size_t length) {
    std::vector<uint8>* file = static_cast<std::vector<uint8>*>(png_get_io_ptr(writer));
    file->insert(file->end(), data, data + length);
}

// The vector needs no flushing, but a null flush function would make libpng use its default, which
// takes the io pointer for a FILE*.
void flushNothing(png_structp) {
}

int appendGifBytes(GifFileType* gif, const GifByteType* data, int length) {
    std::vector<uint8>* file = static_cast<std::vector<uint8>*>(gif->UserData);
    file->insert(file->end(), data, data + length);
    // giflib takes any count other than length as a failed write.
    return length;
}

} // namespace

std::vector<uint8> png(uint32 width, uint32 height, int colourType, int bitDepth, const std::vector<uint8>& rows,
                       const std::vector<PaletteColour>& palette, const std::vector<uint8>& transparency) {
    std::vector<uint8> file;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(writer);
    // With no error handler given above, libpng reports an error by jumping back here, where
    // setjmp then returns non-zero.
    if (setjmp(png_jmpbuf(writer)) != 0) {
        png_destroy_write_struct(&writer, &info);
        throw std::runtime_error("the PNG fixture cannot be made");
    }
    png_set_write_fn(writer, &file, appendPngBytes, flushNothing);
    png_set_IHDR(writer, info, width, height, bitDepth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    for (const PaletteColour& colour : palette) {
        colours.push_back({colour.red, colour.green, colour.blue});
    }
    if (!colours.empty()) {
        png_set_PLTE(writer, info, colours.data(), static_cast<int>(colours.size()));
    }
    if (!transparency.empty()) {
        png_set_tRNS(writer, info, transparency.data(), static_cast<int>(transparency.size()), nullptr);
    }
    png_write_info(writer, info);
    // The row length comes from the data, so it fits any bit depth: three rows of five 2-bit
    // pixels are 6 bytes, 2 a row. Each row must therefore be padded to whole bytes.
    const std::size_t stride = rows.size() / height;
    for (uint32 y = 0; y < height; ++y) {
        png_write_row(writer, rows.data() + y * stride);
    }
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
    return file;
}

std::vector<uint8> jpeg(uint32 width, uint32 height, const std::vector<uint8>& rgb) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    // Starting from a null buffer, libjpeg allocates and enlarges the memory itself; buffer and
    // length are final only after jpeg_finish_compress, and the caller frees the buffer.
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; they also choose a
    // quality, so ours is set after them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        // jpeg_write_scanlines advances next_scanline, which moves the loop on. At width 4, row 2
        // starts at byte 24.
        JSAMPROW row = const_cast<uint8*>(rgb.data() + info.next_scanline * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8> file(buffer, buffer + length);
    std::free(buffer);
    return file;
}

std::vector<uint8> gif(uint32 width, uint32 height, const std::vector<uint8>& indices,
                       const std::vector<PaletteColour>& colours, int transparentIndex, bool interlaced) {
    std::vector<uint8> file;
    int error = 0;
    GifFileType* writer = EGifOpen(&file, appendGifBytes, &error);
    // A colour table holds a power of two entries.
    int size = 2;
    // Five colours give 2, 4, then 8 entries; the three left over stay black. A single colour
    // still gets a table of two.
    while (size < static_cast<int>(colours.size())) {
        size *= 2;
    }
    std::vector<GifColorType> table(size, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < colours.size(); ++i) {
        table[i] = {colours[i].red, colours[i].green, colours[i].blue};
    }
    ColorMapObject* map = GifMakeMapObject(size, table.data());
    // The version goes out with the screen descriptor, so it must be chosen before that is
    // written.
    EGifSetGifVersion(writer, true);
    bool made = EGifPutScreenDesc(writer, static_cast<int>(width), static_cast<int>(height), 8, 0, map) == GIF_OK;
    // A graphics control block applies to the image that follows it, so it is written before the
    // image descriptor.
    if (transparentIndex >= 0) {
        GraphicsControlBlock control = {DISPOSAL_UNSPECIFIED, false, 0, transparentIndex};
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        made = made && EGifPutExtension(writer, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK;
    }
    made = made && EGifPutImageDesc(writer, 0, 0, static_cast<int>(width), static_cast<int>(height), interlaced,
                                    nullptr) == GIF_OK;
    // Interlaced: every eighth row from the first, every eighth from the fifth, every fourth from the third, then
    // every second from the second.
    const uint32 firstRows[] = {0, 4, 2, 1};
    const uint32 rowSteps[] = {8, 8, 4, 2};
    // For a height of 8 the passes write rows 0; 4; 2, 6; and 1, 3, 5, 7. Without interlacing, one
    // pass takes the rows in order. After a failed write, made stops the remaining rows.
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass) {
        for (uint32 y = interlaced ? firstRows[pass] : 0; made && y < height; y += interlaced ? rowSteps[pass] : 1) {
            made = EGifPutLine(writer, const_cast<GifPixelType*>(indices.data() + y * width),
                               static_cast<int>(width)) == GIF_OK;
        }
    }
    // Closing writes the trailer that ends the file. It comes before the check so that the writer
    // and the colour map are released on failure too.
    EGifCloseFile(writer, &error);
    GifFreeMapObject(map);
    if (!made) {
        throw std::runtime_error("the GIF fixture cannot be made");
    }
    return file;
}

std::vector<uint8> firstHalf(const std::vector<uint8>& file) {
    // An odd size rounds down: 7 bytes leave 3.
    return std::vector<uint8>(file.begin(), file.begin() + file.size() / 2);
}

std::vector<uint8> flatPng(uint32 width, uint32 height, const std::vector<uint8>& rgba) {
    std::vector<uint8> rows;
    for (uint32 i = 0; i < width * height; ++i) {
        // One RGBA pixel is 4 bytes, so a 2 × 2 image makes 16 bytes, which png divides into rows
        // of 8.
        rows.insert(rows.end(), rgba.begin(), rgba.end());
    }
    return png(width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

std::vector<uint8> flatJpeg(uint32 width, uint32 height, const std::vector<uint8>& rgb) {
    std::vector<uint8> pixels;
    for (uint32 i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), rgb.begin(), rgb.end());
    }
    return jpeg(width, height, pixels);
}

} // namespace imagefixtures
} // namespace testsupport
