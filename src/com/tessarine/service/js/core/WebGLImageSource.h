#ifndef COM_TESSARINE_SERVICE_JS_CORE_WEBGLIMAGESOURCE_H
#define COM_TESSARINE_SERVICE_JS_CORE_WEBGLIMAGESOURCE_H

#include "com/tessarine/core/Image.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/service/js/WebKitTexture.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class WebGLImageSource
 The pixels of an image or canvas element made ready for a WebGL texture
 upload: a canvas's framebuffer read back (a blank canvas's transparent
 pixels), an image's decoded pixels (or its source decoded again),
 converted to RGB or RGBA bytes, un-premultiplied unless the script asked
 for premultiplied alpha, flipped when it asked for that. Main thread only
 (GL and the element's node).
*/
class WebGLImageSource {
public:
    /*!
     The pixels of node in format (RGB or RGBA; any other format is logged
     and becomes RGBA). A canvas keeps its own texture; a blank canvas
     (isBlankCanvas) gives transparent pixels of its size, which the caller
     has bounded. An image element hands its picture over: it gets a new
     empty frame (elements sharing its old frame keep theirs) and drops its
     kept decoded image. Throws what reading the source throws; pixels that
     do not decode give an empty image.
    */
    static com::tessarine::core::SPImage getImageForTexImage2D(const SPWebKitTexture& node, bool unpackFlipY,
                                                               bool unpackPremultiplyAlpha, uint32& format);

    /*!
     Whether node is a canvas without a target to read: nothing has drawn
     into it yet (no context), or its size is 0; a screen canvas is not.
     It has no source either: it stands for its transparent pixels, as many
     as blankCanvasPixels.
    */
    static bool isBlankCanvas(const WebKitTexture& node);

    /*! The pixels of a blank canvas, width × height (canvas sizes are whole numbers). */
    static uint64 blankCanvasPixels(const WebKitTexture& node, uint32& width, uint32& height);

private:
    WebGLImageSource() = delete;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
