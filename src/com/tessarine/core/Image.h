#ifndef COM_TESSARINE_CORE_IMAGE_H
#define COM_TESSARINE_CORE_IMAGE_H

#include <memory>
#include <string>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Font.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/util/MemoryBudget.h"

namespace com {
namespace tessarine {
namespace core {

class Image;
typedef std::shared_ptr<Image> SPImage;

/*!
 @class Image
 A decoded bitmap: the unit textures are made from, and what screen captures
 give. Its pixels are 8 bits a component, rows from the top with no padding,
 4 bytes a pixel (R, G, B, A) when it has alpha and 3 (R, G, B) when not.

 Decoding, text rendering and saving are the platform's; the pixel
 operations on a decoded image are the same everywhere. Every image the
 platform decodes or renders has 4 bytes a pixel, alpha and premultiplied
 colours (a source without alpha gets alpha 255).

 Failures are answers: the init operations answer false, log an ERROR line
 and leave the image as it was (except the recorded format). Main thread
 only.
*/
class Image : public Object {
    QPLX_CLASS_OBJECT
public:
    /*! What an image was made from. */
    enum Format : int32 {
        FORMAT_JPEG = 0,
        FORMAT_PNG = 1,
        /*! Raw RGBA pixels handed over as they are. */
        FORMAT_RAW = 2,
        FORMAT_GIF = 3,
        FORMAT_OTHER = 4
    };

    /*! The longest side an image may have: the sides are signed 16-bit numbers. */
    static constexpr int32 MAX_SIDE = 32767;

    /*!
     The most pixels a decoded image may have: 8192 × 8192, 256 MB of pixels.
     A file of a few bytes can declare a picture of a billion pixels, so its
     size is checked before anything is allocated for it; a caller that
     knows a lower limit (the screen's largest texture) gives it.
    */
    static constexpr int64 MAX_PIXELS = 8192LL * 8192;

    /*! An empty image: no pixels, 0 by 0, no alpha, not premultiplied, 0 bits. */
    Image();
    ~Image() override;

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    /*! initWithBytes with data's bytes and length, sides 0 and 8 bits a component; false for no data. */
    bool initWithData(const SPData& data, int32 format, int64 maxPixels = MAX_PIXELS);

    /*!
     Records format, then makes the image from length bytes:
     - FORMAT_RAW: width × height RGBA pixels (at least width × height × 4
       bytes; extra bytes are ignored), copied, with alpha; the premultiplied
       flag is left as it was.
     - any other format: a PNG, JPEG or GIF file, whatever format says (a GIF
       gives its first frame), decoded to premultiplied RGBA with alpha; the
       sides are the file's.
     Answers false, with an ERROR line, for no bytes, a side of 0 or less or
     above MAX_SIDE, a decoded picture of more than maxPixels pixels (refused
     before it is decoded), too few raw bytes, data that cannot be decoded,
     or too little memory.
    */
    bool initWithBytes(const uint8* bytes, int64 length, int32 format, int32 width, int32 height,
                       int32 bitsPerComponent, int64 maxPixels = MAX_PIXELS);

    /*!
     Renders text into new premultiplied RGBA pixels with the platform font
     of font, in colour: in a bitmap of width × height, or, when both are 0,
     of the text's measured width and the larger of its line height and the
     font's size. Lines wrap at spaces within the width and are aligned by
     the low four bits of alignment: 2 right, 3 centre, anything else left
     (the codes 49, 50, 51 are left, right, centre). With a lineWidth above 0
     the glyphs' outlines are stroked instead of filled. The image records
     FORMAT_PNG. Answers false for an empty text, and with an ERROR line for
     no font, text that is not valid UTF-8, one side 0 and the other not, or
     a side out of range.
    */
    bool initWithText(const std::string& text, int32 width, int32 height, int32 alignment, const SPFont& font,
                      float32 lineWidth, const Color4<float>& colour);

    /*!
     Writes the image to path: as PNG when path contains ".png" anywhere
     (case-sensitive), else as JPEG at the highest quality. A PNG keeps the
     alpha channel only when the image has one and dropAlpha is false; its
     pixels are taken as premultiplied (as captures and decoded images carry
     them) and written with straight alpha. Without alpha, the first three
     bytes of each pixel are written. The file is replaced whole or not at
     all. Answers false, with an ERROR line, for an image without pixels or
     a file that cannot be written.
    */
    bool saveToFile(const std::string& path, bool dropAlpha) const;

    /*! FORMAT_JPEG, FORMAT_PNG, FORMAT_GIF or FORMAT_OTHER, from data's leading bytes. */
    static int32 getImageFormat(const SPData& data);

    /*!
     Takes over pixels (allocated with new[], width × height × 4 bytes with
     alpha, × 3 without) in place of the old ones; the image becomes raw, 8
     bits a component.
    */
    void setData(uint8* pixels, int16 width, int16 height, bool hasAlpha, bool premultiplied);

    /*!
     For a premultiplied image with alpha: divides each colour of every pixel
     whose alpha is below 255 by alpha / 255 (truncated, at most 255; with
     alpha 0 a colour of 0 stays 0), and marks the image not premultiplied.
     Does nothing otherwise.
    */
    void unpremultiplyAlpha();

    /*! For an image with alpha: repacks the pixels as 3 bytes, dropping alpha. */
    void removeAlphaChannel();

    /*! For an image without alpha: repacks the pixels as 4 bytes with alpha 255. */
    void addAlphaChannel();

    /*! Turns the rows upside down. */
    void flipVertically();

    /*!
     Holds charge, the memory budget taken for these pixels, in place of
     what it held, for as long as the image lives: the bytes are given back
     when its last holder lets go.
    */
    void holdCharge(util::MemoryBudget::Charge&& charge);
    /*! The bytes of the budget the image holds; 0 when it holds none. */
    uint64 getChargedBytes() const;

    /*!
     The sides of the PNG, JPEG or GIF picture in data (a GIF's logical
     screen), read from its header without decoding it; false when the data
     is none of them or its header cannot be read.
    */
    static bool readSize(const SPData& data, uint32& width, uint32& height);

    int16 getWidth() const;
    int16 getHeight() const;
    int32 getBitsPerComponent() const;
    int32 getFormat() const;
    /*! The pixels; null for an image without any. */
    uint8* getPixels() const;
    bool getHasAlpha() const;
    bool isPremultiplied() const;

private:
    // Takes over a buffer of new pixels; the other fields are the caller's to set.
    void replacePixels(uint8* newPixels);
    // 3 or 4.
    std::size_t bytesPerPixel() const;
    // The unpremultiplying of unpremultiplyAlpha, on count RGBA pixels.
    static void unpremultiply(uint8* rgba, std::size_t count);

    int16 width;
    int16 height;
    int32 bitsPerComponent;
    int32 format;
    uint8* pixels;
    bool hasAlpha;
    bool premultiplied;
    util::MemoryBudget::Charge charge;
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
