/*
 * Turns an element node into an image whose channels match the format of a texture upload.
 * getImageForTexImage2D picks the source: zeroed pixels for a blank canvas, a framebuffer read for
 * another canvas, a copy of the picture the node holds, or else a decode of its source. Channel
 * conversion and the optional flip then change that image in place. Reading a canvas borrows GL's
 * framebuffer binding and pack alignment, and puts both back from what webGLStateDefender has
 * recorded.
 */
#include "com/tessarine/service/js/core/WebGLImageSource.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NumberCast.h"
#include "com/tessarine/service/js/core/WebGLStateDefender.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::Image;
using com::tessarine::core::numberCast;
using com::tessarine::core::SPImage;

namespace {

// The canvas's framebuffer read back, premultiplied RGBA as GL keeps it.
SPImage readCanvas(const SPWebKitTexture& node) {
    // Image takes its sides as int16, so larger canvases are cut to 32767. At that limit the
    // buffer is 32767 * 32767 * 4 = 4294705156 bytes, which still fits in 32 unsigned bits.
    const uint32 width = std::min<uint32>(numberCast<uint32>(node->getSize().width), 32767);
    const uint32 height = std::min<uint32>(numberCast<uint32>(node->getSize().height), 32767);
    uint8* pixels = new uint8[static_cast<size_t>(width) * height * 4];
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(node->getFramebufferName()));
    // RGBA rows are multiples of 4 bytes, so alignment 4 adds no padding and the rows fill the
    // buffer exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The script's own pack alignment and framebuffer must be back in place before its next GL
    // call, as it never asked for this read.
    glPixelStorei(GL_PACK_ALIGNMENT, webGLStateDefender.packAlignment);
    glBindFramebuffer(GL_FRAMEBUFFER, webGLStateDefender.getFramebuffer());
    const SPImage image = std::make_shared<Image>();
    image->setData(pixels, static_cast<int16>(width), static_cast<int16>(height), true, true);
    return image;
}

// Transparent RGBA pixels of a canvas nothing drew into yet.
SPImage transparent(uint32 width, uint32 height) {
    const SPImage image = std::make_shared<Image>();
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    // A canvas with a zero side gives an image without pixels; the caller still gets an object,
    // not null.
    if (bytes == 0) {
        return image;
    }
    // The trailing parentheses zero the array; without them the pixels would be whatever the
    // memory held.
    image->setData(new uint8[bytes](), static_cast<int16>(width), static_cast<int16>(height), true, true);
    return image;
}

// A copy the upload may change: the element's image may be shared (the image cache, other elements).
SPImage copyOf(const Image& source) {
    const SPImage image = std::make_shared<Image>();
    // Negative sides count as 0, so they cannot wrap to a huge size. Rows are taken as tightly
    // packed: 5 × 2 pixels without alpha are 5 * 2 * 3 = 30 bytes.
    const size_t bytes = static_cast<size_t>(std::max<int16>(0, source.getWidth())) *
                         static_cast<size_t>(std::max<int16>(0, source.getHeight())) * (source.getHasAlpha() ? 4 : 3);
    if (source.getPixels() == nullptr || bytes == 0) {
        return image;
    }
    uint8* pixels = new uint8[bytes];
    std::memcpy(pixels, source.getPixels(), bytes);
    image->setData(pixels, source.getWidth(), source.getHeight(), source.getHasAlpha(), source.isPremultiplied());
    return image;
}

} // namespace

SPImage WebGLImageSource::getImageForTexImage2D(const SPWebKitTexture& node, bool unpackFlipY,
                                                bool unpackPremultiplyAlpha, uint32& format) {
    // Tested before the framebuffer name, since a blank canvas has name 0 and would otherwise be
    // treated as an image element.
    const bool blank = isBlankCanvas(*node);
    const bool canvas = blank || node->getFramebufferName() != 0;
    SPImage image;
    // Canvas pixels keep this value, so the JPEG exception below does not apply to them.
    int32 sourceFormat = Image::FORMAT_RAW;
    if (blank) {
        uint32 width = 0;
        uint32 height = 0;
        blankCanvasPixels(*node, width, height);
        image = transparent(std::min<uint32>(width, 32767), std::min<uint32>(height, 32767));
    } else if (canvas) {
        image = readCanvas(node);
    } else if (node->getImage()) {
        sourceFormat = node->getImage()->getFormat();
        image = copyOf(*node->getImage());
    } else {
        image = node->decodeSrc();
        if (!image) {
            // A failed decode becomes an empty image, so the conversions below have an object to
            // work on.
            image = std::make_shared<Image>();
        }
        sourceFormat = image->getFormat();
    }
    if (format != GL_RGB && format != GL_RGBA) {
        QPLX_LOG_ERROR_MODULE("JS",
                              "Warning, using a %d color format in texImage2D or texSubImage2D. Changed to GL_RGBA",
                              static_cast<int>(format));
        // format is a reference: the caller sees the change and must pass this value on to GL, so
        // that it agrees with the four channels made below.
        format = GL_RGBA;
    }
    if (format == GL_RGB) {
        image->removeAlphaChannel();
    } else if (!image->getHasAlpha()) {
        // An alpha channel added here has no premultiplied colours to undo, so this case comes
        // before the un-premultiply one.
        image->addAlphaChannel();
    } else if (!unpackPremultiplyAlpha && sourceFormat != Image::FORMAT_JPEG) {
        image->unpremultiplyAlpha();
    }
    if (unpackFlipY) {
        image->flipVertically();
    }
    // A canvas keeps showing its picture on the page and to drawImage.
    if (!canvas) {
        // Done last, once the pixels are in image: if reading the source throws, the node keeps
        // its texture and picture.
        node->releaseOwnTexture();
    }
    return image;
}

bool WebGLImageSource::isBlankCanvas(const WebKitTexture& node) {
    // A screen canvas draws on the screen, whose framebuffer may be 0 too.
    return node.getFramebufferName() == 0 && node.getTagName() == "canvas" && !node.isScreenCanvas();
}

uint64 WebGLImageSource::blankCanvasPixels(const WebKitTexture& node, uint32& width, uint32& height) {
    // These sides are not cut to 32767; getImageForTexImage2D does that itself. The product is
    // widened first: 70000 × 70000 is 4900000000, more than 32 bits hold.
    width = numberCast<uint32>(node.getSize().width);
    height = numberCast<uint32>(node.getSize().height);
    return static_cast<uint64>(width) * height;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
