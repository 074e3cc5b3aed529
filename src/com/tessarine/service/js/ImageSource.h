#ifndef COM_TESSARINE_SERVICE_JS_IMAGESOURCE_H
#define COM_TESSARINE_SERVICE_JS_IMAGESOURCE_H

#include <string>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Image.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/util/MemoryBudget.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class ImageSource
 Turns an image element's source into pictures: the bytes of a data URI,
 and decoding with the format that a file type names. Shared by the first
 load of an image and by a texture's later rebuild from its src.
*/
class ImageSource {
public:
    /*!
     The bytes of a data URI "data:image/<format>;base64,<payload>": the
     payload's Base64, with fileType set from the format ("jpg" and "jpeg"
     100, "png" 101, "gif" 102, else 99999; case-sensitive). Throws
     IllegalArgumentException "The given image src format is not base64"
     when the text between ";" and "," (white space trimmed) is not
     "base64", or ";" is missing, and "The given image src has no data"
     when no "," follows it.
    */
    static com::tessarine::core::SPData decodeDataURI(const std::string& src, int32& fileType);

    /*! The Image format of a file type: 100 JPEG, 101 PNG, 102 GIF, anything else FORMAT_OTHER. */
    static int32 imageFormatOf(int32 fileType);

    /*!
     data decoded as the format of fileType, its bytes freed; null when it
     does not decode or its picture has more than maxPixels pixels (checked
     before it is decoded).
    */
    static com::tessarine::core::SPImage decode(const com::tessarine::core::SPData& data, int32 fileType,
                                                int64 maxPixels = com::tessarine::core::Image::MAX_PIXELS);

    /*! The share of a memory budget's limit that one picture may take: an eighth. */
    static const uint64 PICTURE_SHARE_OF_BUDGET = 8;

    /*!
     The most pixels (4 bytes each) a game's picture may have: no more than
     the largest texture holds (maxTextureSize, 0 when unknown), than
     Image::MAX_PIXELS, nor than an eighth of budget's limit. A picture's
     decoding holds up the frames for as long as it takes, in proportion to
     its pixels, so one picture may not take the whole budget: 512 MiB
     allows 4096 × 4096 pixels. Whether the budget has room left for it is
     the charge's to decide.
    */
    static int64 pixelLimit(const com::tessarine::core::util::MemoryBudget& budget, uint32 maxTextureSize);

    /*!
     The text of a picture of width × height pixels that needs bytes the
     game's memory budget has no room for (MemoryBudget::describeRefusal).
    */
    static std::string budgetRefusal(const com::tessarine::core::util::MemoryBudget& budget, int64 width,
                                     int64 height, uint64 bytes);
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
