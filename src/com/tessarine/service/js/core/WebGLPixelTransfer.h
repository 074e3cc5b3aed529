#ifndef COM_TESSARINE_SERVICE_JS_CORE_WEBGLPIXELTRANSFER_H
#define COM_TESSARINE_SERVICE_JS_CORE_WEBGLPIXELTRANSFER_H

#include <JavaScriptCore/JavaScript.h>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class WebGLPixelTransfer
 The bytes WebGL moves between scripts and GL: the storage behind a byte
 buffer argument, and how many bytes GL reads or writes for a rectangle of
 pixels, so that a buffer too short for it is refused before GL runs past
 its end. Main thread only (it reads script values).
*/
class WebGLPixelTransfer {
public:
    /*!
     The storage of an ArrayBuffer or of any view of one (a view's own byte
     range), without a copy. Throws IllegalArgumentException "Invalid
     ArrayBuffer, not and object." for a value that is not an object and
     "Invalid ArrayBuffer" for any other object.
    */
    static void getArrayBufferData(JSContextRef ctx, JSValueRef value, void** data, uint32* byteLength);

    /*! The bytes of one pixel of format and type; 0 for a pair of unknown size. */
    static uint32 bytesPerPixel(uint32 format, uint32 type);

    /*!
     The bytes GL walks for width × height pixels of format and type, rows
     padded to alignment and the last row unpadded, in bytes. Answers the GL
     error of a bad request instead: INVALID_VALUE for a negative size,
     INVALID_ENUM for a pair of unknown size; GL_NO_ERROR (0) otherwise.
    */
    static uint32 imageByteCount(int32 width, int32 height, uint32 format, uint32 type, int32 alignment, uint64* bytes);

private:
    WebGLPixelTransfer() = delete;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
