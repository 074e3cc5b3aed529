#include "com/tessarine/service/js/core/ImageDataTypedArrayAllocator.h"

#include "com/tessarine/service/js/engine/TypedArrays.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

// The typed-array layer's kind number of Uint8ClampedArray.
const int32 UINT8_CLAMPED_ARRAY = 2;

} // namespace

ImageDataTypedArrayAllocator::ImageDataTypedArrayAllocator(JSContextRef ctx) : typedArray(nullptr), ctx(ctx) {}

uint8* ImageDataTypedArrayAllocator::allocate(uint32 byteCount) {
    if (byteCount > MAX_BYTES) {
        return nullptr;
    }
    const JSObjectRef array = engine::JSObjectMakeTypedArray(ctx, UINT8_CLAMPED_ARRAY, byteCount);
    uint32 count = 0;
    uint8* data = nullptr;
    if (array == nullptr || !engine::JSObjectGetUint8ClampedArrayData(ctx, array, &count, &data) || count != byteCount) {
        return nullptr;
    }
    typedArray = array;
    // An empty array may answer no storage at all; its pixels are never touched.
    static uint8 none = 0;
    return data != nullptr ? data : &none;
}

JSObjectRef ImageDataTypedArrayAllocator::getTypedArray() const {
    return typedArray;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
