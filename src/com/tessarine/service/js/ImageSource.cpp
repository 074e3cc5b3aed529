/*
 * Takes an image from its textual source to a decoded picture within a size limit. decodeDataURI
 * yields the payload's bytes and a file type, and decode maps that type to an Image format through
 * imageFormatOf before it reads the bytes. pixelLimit computes a bound that fits decode's
 * maxPixels, and budgetRefusal words the message for a picture the budget turns down. Nothing is
 * kept between calls.
 */
#include "com/tessarine/service/js/ImageSource.h"

#include <algorithm>

#include <boost/algorithm/string/trim.hpp>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/util/StringUtils.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

using com::tessarine::core::Image;
using com::tessarine::core::IllegalArgumentException;
using com::tessarine::core::io::FileSystem;

com::tessarine::core::SPData ImageSource::decodeDataURI(const std::string& src, int32& fileType) {
    // Every cut is checked: a URI that lacks a part must not be read past its end.
    const std::size_t slash = src.find('/');
    const std::size_t semicolon = src.find(';');
    const std::size_t comma = src.find(',');
    // A comma before the first semicolon means that the semicolon belongs to the payload, so no
    // encoding was named.
    if (semicolon == std::string::npos || (comma != std::string::npos && comma < semicolon)) {
        QPLX_THROW(IllegalArgumentException, "The given image src format is not base64");
    }
    if (comma == std::string::npos) {
        QPLX_THROW(IllegalArgumentException, "The given image src has no data");
    }
    // The text runs from the first semicolon, so "image/png;a=b;base64,..." gives "a=b;base64" and
    // is refused.
    const std::string encoding = boost::algorithm::trim_copy(src.substr(semicolon + 1, comma - semicolon - 1));
    if (encoding != "base64") {
        QPLX_THROW(IllegalArgumentException, "The given image src format is not base64");
    }
    // Base64 payloads may contain "/" themselves: in "data:;base64,AA/A" the slash found lies
    // after the semicolon and names no format.
    const std::string format = slash != std::string::npos && slash < semicolon
                                   ? boost::algorithm::trim_copy(src.substr(slash + 1, semicolon - slash - 1))
                                   : std::string();
    if (format == "jpg" || format == "jpeg") {
        fileType = FileSystem::FILE_FORMAT_JPEG;
    } else if (format == "png") {
        fileType = FileSystem::FILE_FORMAT_PNG;
    } else if (format == "gif") {
        fileType = FileSystem::FILE_FORMAT_GIF;
    } else {
        // An unlisted format is no failure: the payload is still decoded, and imageFormatOf later
        // answers FORMAT_OTHER for it.
        fileType = FileSystem::FILE_FORMAT_UNKNOWN;
    }
    return com::tessarine::core::util::StringUtils::base64Decode(src.substr(comma + 1));
}

int32 ImageSource::imageFormatOf(int32 fileType) {
    switch (fileType) {
    case FileSystem::FILE_FORMAT_JPEG:
        return Image::FORMAT_JPEG;
    case FileSystem::FILE_FORMAT_PNG:
        return Image::FORMAT_PNG;
    case FileSystem::FILE_FORMAT_GIF:
        return Image::FORMAT_GIF;
    default:
        return Image::FORMAT_OTHER;
    }
}

const uint64 ImageSource::PICTURE_SHARE_OF_BUDGET;

int64 ImageSource::pixelLimit(const com::tessarine::core::util::MemoryBudget& budget, uint32 maxTextureSize) {
    const uint64 limit = budget.getLimit();
    uint64 pixels = static_cast<uint64>(Image::MAX_PIXELS);
    if (maxTextureSize != 0) {
        // Widened before multiplying, since 65536 × 65536 would wrap to 0 in 32 bits.
        pixels = std::min<uint64>(pixels, static_cast<uint64>(maxTextureSize) * maxTextureSize);
    }
    // A limit of 256 MiB gives 32 MiB for one picture, so 8388608 pixels at 4 bytes; with a
    // maxTextureSize of 2048 the 4194304 from above stays the smaller. A limit below 32 bytes
    // gives 0.
    pixels = std::min<uint64>(pixels, limit / PICTURE_SHARE_OF_BUDGET / 4);
    return static_cast<int64>(pixels);
}

std::string ImageSource::budgetRefusal(const com::tessarine::core::util::MemoryBudget& budget, int64 width,
                                       int64 height, uint64 bytes) {
    return budget.describeRefusal("an image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels",
                                  bytes);
}

com::tessarine::core::SPImage ImageSource::decode(const com::tessarine::core::SPData& data, int32 fileType,
                                                  int64 maxPixels) {
    const com::tessarine::core::SPImage image = std::make_shared<Image>();
    if (!data || !image->initWithData(data, imageFormatOf(fileType), maxPixels)) {
        return com::tessarine::core::SPImage();
    }
    return image;
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
