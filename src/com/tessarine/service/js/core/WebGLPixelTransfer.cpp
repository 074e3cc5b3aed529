/*
 * Finds the memory behind a script's buffer argument and works out how many bytes a rectangle of
 * pixels takes up in it. The two results are meant to be compared by the caller; nothing here
 * compares them or calls GL.
 */
#include "com/tessarine/service/js/core/WebGLPixelTransfer.h"

#include <GLES2/gl2.h>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/service/js/engine/TypedArrays.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::IllegalArgumentException;

void WebGLPixelTransfer::getArrayBufferData(JSContextRef ctx, JSValueRef value, void** data, uint32* byteLength) {
    // The texts reach scripts after the function's name, so they carry no decoration.
    if (value == nullptr || !JSValueIsObject(ctx, value)) {
        throw IllegalArgumentException("Invalid ArrayBuffer, not and object.");
    }
    const JSObjectRef object = JSValueToObject(ctx, value, nullptr);
    // byteLength and data are filled by this call, so they hold a result when no exception is
    // thrown.
    if (object == nullptr || !engine::JSObjectGetArrayBufferBytes(ctx, object, byteLength, data)) {
        throw IllegalArgumentException("Invalid ArrayBuffer");
    }
}

// Packed types fit one format each: GL_UNSIGNED_SHORT_5_6_5 gives 2 with GL_RGB and 0 with
// GL_RGBA.
uint32 WebGLPixelTransfer::bytesPerPixel(uint32 format, uint32 type) {
    switch (type) {
    case GL_UNSIGNED_BYTE:
        switch (format) {
        case GL_ALPHA:
        case GL_LUMINANCE:
            return 1;
        case GL_LUMINANCE_ALPHA:
            return 2;
        case GL_RGB:
            return 3;
        case GL_RGBA:
            return 4;
        default:
            return 0;
        }
    case GL_UNSIGNED_SHORT_5_6_5:
        return format == GL_RGB ? 2 : 0;
    case GL_UNSIGNED_SHORT_4_4_4_4:
    case GL_UNSIGNED_SHORT_5_5_5_1:
        return format == GL_RGBA ? 2 : 0;
    default:
        return 0;
    }
}

uint32 WebGLPixelTransfer::imageByteCount(int32 width, int32 height, uint32 format, uint32 type, int32 alignment,
                                          uint64* bytes) {
    if (width < 0 || height < 0) {
        return GL_INVALID_VALUE;
    }
    // Checked before the empty case, so an unknown pair is an error even for a 0 by 0 rectangle.
    // On either error bytes is not written.
    const uint32 pixelBytes = bytesPerPixel(format, type);
    if (pixelBytes == 0) {
        return GL_INVALID_ENUM;
    }
    if (width == 0 || height == 0) {
        *bytes = 0;
        return GL_NO_ERROR;
    }
    // An alignment of zero or less counts as 1, which also keeps the division below from dividing
    // by zero.
    const uint64 step = alignment > 0 ? static_cast<uint64>(alignment) : 1;
    const uint64 rowBytes = static_cast<uint64>(width) * pixelBytes;
    // Rounds the row up to a multiple of step. For 3 by 2 pixels of GL_RGB bytes at alignment 4, a
    // row of 9 is padded to 12 and the total is 12 + 9 = 21. In 64 bits the largest int32 sides
    // still fit with GL's alignments of 1 to 8.
    const uint64 paddedRow = (rowBytes + step - 1) / step * step;
    *bytes = paddedRow * static_cast<uint64>(height - 1) + rowBytes;
    return GL_NO_ERROR;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
