#ifndef COM_TESSARINE_CORE_GRAPHICS_IMAGEDATATRANSFER_H
#define COM_TESSARINE_CORE_GRAPHICS_IMAGEDATATRANSFER_H

#include <vector>

#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/core/TransformationMatrix.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/core/graphics/ImageData.h"
#include "com/tessarine/core/graphics/ImageDataRegion.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class ImageDataTransfer
 Pixel read-back and write of the OpenGL ES contexts, the same on both APIs.
 ImageData rows run top to bottom. A render target's rows are stored top down
 already; the screen is drawn turned over (the scene renderer's transform
 puts row 0 at the top), so its rows are read, and must be written, from the
 top of the framebuffer down. Main thread only, with the target bound.
*/
class ImageDataTransfer {
public:
    /*!
     @method read
     The pixels of (x, y, width, height) of a bound target of targetWidth ×
     targetHeight, top row first; the part outside the target is transparent
     black. With scaled and a supersampling factor other than 1 (and above 0)
     the rectangle is multiplied by the factor and the result says so. A
     rectangle of more than 4 GB, or an allocator without storage, gives an
     empty result and an ERROR line.
    */
    static SPImageData read(uint32 x, uint32 y, uint32 width, uint32 height, bool scaled, float32 superSampling,
                            GraphicsContext::ImageDataAllocator* allocator, uint32 targetWidth, uint32 targetHeight,
                            bool screen);

    /*!
     @method prepareWrite
     Where imageData lands when written at (x, y) of a target of targetWidth ×
     targetHeight (x and y multiplied by scale, a render target's
     supersampling factor, when the data was read at that resolution), and
     its rows there, packed (see packInside); false when no pixel lies inside.
    */
    static bool prepareWrite(uint32 x, uint32 y, const ImageData& imageData, float32 scale, uint32 targetWidth,
                             uint32 targetHeight, ImageDataRegion& region, const uint8*& packed,
                             std::vector<uint8>& storage);

    /*! Writes packed rows into the texture bound to GL_TEXTURE_2D, at the region's place. */
    static void writeBoundTexture(const ImageDataRegion& region, const uint8* packed);

    /*! The matrix that draws rows top down on a screen whose projection puts row 0 at the bottom. */
    static TransformationMatrix screenFlip(uint32 height);

    /*! value × factor, truncated, at most the largest 32-bit value. */
    static uint32 scale(uint32 value, float32 factor);

    /*!
     The rows of the part of imageData inside region, packed (pointing into
     imageData itself when its rows are packed already, into storage
     otherwise).
    */
    static const uint8* packInside(const ImageData& imageData, const ImageDataRegion& region,
                                   std::vector<uint8>& storage);

    /*!
     A temporary RGBA texture holding the packed pixels of region (its size,
     at the texture's corner), bound to GL_TEXTURE_2D, as a frame: how the
     screen is written, since only textures take pixels.
    */
    static SPTextureFrame uploadTemporary(const ImageDataRegion& region, const uint8* packed);
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
