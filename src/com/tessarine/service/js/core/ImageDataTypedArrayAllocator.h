#ifndef COM_TESSARINE_SERVICE_JS_CORE_IMAGEDATATYPEDARRAYALLOCATOR_H
#define COM_TESSARINE_SERVICE_JS_CORE_IMAGEDATATYPEDARRAYALLOCATOR_H

#include <JavaScriptCore/JavaScript.h>

#include "com/tessarine/core/graphics/GraphicsContext.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class ImageDataTypedArrayAllocator
 Pixel storage for read-back that scripts own: each allocate makes a new
 zero-filled Uint8ClampedArray through the typed-array layer (never through
 a script a game could have replaced) and answers its storage. The last
 array made is kept for the caller to wrap. Lives on the stack of one
 call, where the engine sees the array it holds. Main thread only.
*/
class ImageDataTypedArrayAllocator : public com::tessarine::core::graphics::GraphicsContext::ImageDataAllocator {
public:
    explicit ImageDataTypedArrayAllocator(JSContextRef ctx);

    /*! The storage of a new array of byteCount bytes; null (logged) when none can be made. */
    uint8* allocate(uint32 byteCount) override;

    /*! The last array made; null before the first. */
    JSObjectRef getTypedArray() const;

    /*! The largest byte count an array may have: what fits a signed 32-bit length. */
    static const uint32 MAX_BYTES = 0x7fffffffu;

private:
    JSObjectRef typedArray;
    JSContextRef ctx;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
