// The platform's half of Image: decoding, saving and text rendering, on the
// Linux image codecs and font system.

#include "com/tessarine/core/Image.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "ios/com/tessarine/core/util/IOSFontManager.h"
#include "platform/FontFace.h"
#include "platform/ImageCodec.h"
#include "platform/PngWriter.h"

namespace com {
namespace tessarine {
namespace core {

namespace {

const int JPEG_QUALITY = 100;

// Keeps out zero and negative sides too: a negative one would become a huge number once cast to
// std::size_t.
bool validSide(int32 side) {
    return side > 0 && side <= Image::MAX_SIDE;
}

} // namespace

// Raw input is copied as it stands, four bytes a pixel; any other format goes through the codec.
// The pixels and the size are replaced only once the new ones are ready, so a failure leaves those
// of the image as they were.
bool Image::initWithBytes(const uint8* bytes, int64 length, int32 format, int32 width, int32 height,
                          int32 bitsPerComponent, int64 maxPixels) {
    this->format = format;
    if (bytes == nullptr || length <= 0) {
        QPLX_LOG_ERROR("An image cannot be made from no bytes.");
        return false;
    }
    if (format == FORMAT_RAW) {
        if (!validSide(width) || !validSide(height)) {
            QPLX_LOG_ERROR("An image of %dx%d raw pixels cannot be made: each side must be 1 to %d pixels.", width,
                           height, MAX_SIDE);
            return false;
        }
        // Each side is widened before the multiplication, which is then not done in int32. An
        // image of 100x50 pixels needs 100 * 50 * 4 = 20000 bytes.
        const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        // Bytes beyond size are allowed and ignored; with fewer, the memcpy below would read past
        // the end of the input.
        if (static_cast<uint64>(length) < size) {
            QPLX_LOG_ERROR("An image of %dx%d raw pixels needs %llu bytes, but %lld were given.", width, height,
                           static_cast<uint64>(size), length);
            return false;
        }
        // The nothrow form answers null instead of throwing, so a lack of memory ends like the
        // other failures, with a logged error and false.
        uint8* copy = new (std::nothrow) uint8[size];
        if (copy == nullptr) {
            QPLX_LOG_ERROR("There is not enough memory for an image of %dx%d pixels.", width, height);
            return false;
        }
        std::memcpy(copy, bytes, size);
        replacePixels(copy);
        this->width = static_cast<int16>(width);
        this->height = static_cast<int16>(height);
        this->bitsPerComponent = bitsPerComponent;
        hasAlpha = true;
        return true;
    }
    platform::ImageCodec::Pixels decoded;
    std::string error;
    // The caller's limit can only tighten MAX_PIXELS. A negative one is raised to 0 before the
    // cast, which would otherwise turn -1 into the largest uint64 and lift the limit.
    const uint64 pixelLimit = static_cast<uint64>(std::max<int64>(0, std::min(maxPixels, MAX_PIXELS)));
    if (!platform::ImageCodec::decode(bytes, static_cast<std::size_t>(length), MAX_SIDE, pixelLimit, decoded, error)) {
        QPLX_LOG_ERROR("The image cannot be decoded: %s", error);
        return false;
    }
    // release gives the array up without freeing it, since the image keeps it from here on.
    replacePixels(decoded.rgba.release());
    this->width = static_cast<int16>(decoded.width);
    this->height = static_cast<int16>(decoded.height);
    // Whatever the source had, the pixels are 8 bits a component now.
    this->bitsPerComponent = 8;
    hasAlpha = true;
    premultiplied = true;
    return true;
}

// Asks the codec for the size alone, without touching an image. Null or empty data gives false
// before the codec is called, and the codec's error text is dropped, so a failure is not logged
// here.
bool Image::readSize(const SPData& data, uint32& width, uint32& height) {
    std::string error;
    return data && data->getLength() > 0 &&
           platform::ImageCodec::readSize(data->getBytes(), static_cast<std::size_t>(data->getLength()), width, height,
                                          error);
}

// Renders into a buffer of its own and takes it over at the end. A width and height that are both
// 0 mean that the text is measured; when just one of them is 0, the check of the sides refuses it.
bool Image::initWithText(const std::string& text, int32 width, int32 height, int32 alignment, const SPFont& font,
                         float32 lineWidth, const Color4<float>& colour) {
    if (text.empty()) {
        return false;
    }
    if (!font) {
        QPLX_LOG_ERROR("A text cannot be rendered without a font.");
        return false;
    }
    const framework::SPApplication application = framework::Application::getInstance();
    // No application, no font manager and a manager of another class all end as null here, so the
    // one check below covers the three.
    const auto fontManager = std::dynamic_pointer_cast<ios::com::tessarine::core::util::IOSFontManager>(
        application ? application->getFontManager() : nullptr);
    if (!fontManager) {
        QPLX_LOG_ERROR("A text cannot be rendered without the platform's font manager.");
        return false;
    }
    const ios::com::tessarine::core::util::IOSFontManager::SPCachedFont platformFont =
        fontManager->getPlatformFont(font);
    if (!platformFont) {
        return false;
    }
    const platform::FontFace& face = platformFont->getFace();
    if (width == 0 && height == 0) {
        uint32 measuredWidth = 0;
        uint32 measuredHeight = 0;
        if (!face.measure(text, measuredWidth, measuredHeight)) {
            QPLX_LOG_ERROR("The text to render is not valid UTF-8.");
            return false;
        }
        const float32 size = font->getSize();
        // The cap is one above the largest side allowed: a text that is too wide still fails the
        // check below, and a huge uint32 cannot turn negative in the cast.
        width = static_cast<int32>(std::min<uint32>(measuredWidth, MAX_SIDE + 1));
        // The height is at least the font's size: a text measured at 18 with a font of size 24
        // gets 24. A size that is negative, too large or NaN counts as 0 (NaN fails both
        // comparisons), which leaves the measured height.
        height = static_cast<int32>(std::max<float32>(std::min<float32>(measuredHeight, MAX_SIDE + 1.0f),
                                                      size >= 0 && size <= MAX_SIDE + 1.0f ? size : 0.0f));
    }
    if (!validSide(width) || !validSide(height)) {
        QPLX_LOG_ERROR("A text cannot be rendered into %dx%d pixels: each side must be 1 to %d pixels.", width, height,
                       MAX_SIDE);
        return false;
    }
    // Only the low four bits choose the placement: 0x32 gives 2, right, and 0x13 gives 3, centred.
    // Codes other than 2 and 3 go left.
    const int32 code = alignment & 0x0f;
    const platform::FontFace::Alignment placement =
        code == 2 ? platform::FontFace::RIGHT : code == 3 ? platform::FontFace::CENTRE : platform::FontFace::LEFT;
    const platform::FontFace::Colour paint = {colour.r, colour.g, colour.b, colour.a};
    std::unique_ptr<uint8[]> rgba;
    std::string error;
    if (!face.render(text, static_cast<uint32>(width), static_cast<uint32>(height), placement, lineWidth, paint, rgba,
                     error)) {
        QPLX_LOG_ERROR("The text cannot be rendered: %s", error);
        return false;
    }
    // Reached only when the rendering has succeeded, so a failure above leaves the previous image
    // whole.
    replacePixels(rgba.release());
    this->width = static_cast<int16>(width);
    this->height = static_cast<int16>(height);
    bitsPerComponent = 8;
    hasAlpha = true;
    premultiplied = true;
    format = FORMAT_PNG;
    return true;
}

// The path chooses the format: PNG when it holds ".png" anywhere, JPEG otherwise. Alpha is written
// only to a PNG, and only when the image has it and dropAlpha is false.
bool Image::saveToFile(const std::string& path, bool dropAlpha) const {
    if (pixels == nullptr || width <= 0 || height <= 0) {
        QPLX_LOG_ERROR("An image without pixels cannot be saved to %s.", path);
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const bool png = path.find(".png") != std::string::npos;
    std::string error;
    bool saved = false;
    try {
        if (png && hasAlpha && !dropAlpha) {
            // Straight alpha is what PNG files hold.
            std::vector<uint8> rgba(pixels, pixels + count * 4);
            // Works on the copy, so the image's own pixels keep their values.
            unpremultiply(rgba.data(), count);
            saved = platform::PngWriter::write(path, width, height, rgba.data(), rgba.size(),
                                               platform::PngWriter::RGBA, error);
        } else {
            // Three bytes a pixel: the image's own, or the first three of each of its four.
            std::vector<uint8> rgb;
            const uint8* source = pixels;
            // rgb is filled only when there is a fourth byte to leave out; it is declared outside
            // this block because source may point into it until the write is done.
            if (hasAlpha) {
                rgb.resize(count * 3);
                for (std::size_t i = 0; i < count; ++i) {
                    // Pixel 2 is read from byte 8 and goes to byte 6. The colours go out as
                    // stored, not divided by alpha.
                    std::memcpy(&rgb[i * 3], pixels + i * 4, 3);
                }
                source = rgb.data();
            }
            saved = png ? platform::PngWriter::write(path, width, height, source, count * 3, platform::PngWriter::RGB,
                                                     error)
                        : platform::ImageCodec::writeJpeg(path, width, height, source, count * 3, JPEG_QUALITY, error);
        }
    } catch (const std::bad_alloc&) {
        // The copies above can be as large as the image itself. When one cannot be allocated,
        // saved is still false, and the failure is logged below like a failed write.
        error = "there is not enough memory to save an image of " + std::to_string(width) + "x" +
                std::to_string(height) + " pixels";
    }
    if (!saved) {
        QPLX_LOG_ERROR("The image cannot be saved: %s", error);
    }
    return saved;
}

} // namespace core
} // namespace tessarine
} // namespace com
