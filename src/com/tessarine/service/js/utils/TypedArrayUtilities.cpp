/*
 * Forwards the making and reading of typed arrays to the engine layer, adding the kind code for
 * the one and a null check for the other. The null that a failed make call returns can therefore
 * go straight to a getter, which answers false.
 */
#include "com/tessarine/service/js/utils/TypedArrayUtilities.h"

#include "com/tessarine/service/js/engine/TypedArrays.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

namespace {

// The engine's typed-array kind codes.
const int32 uint8Kind = 1;
const int32 int32Kind = 5;
const int32 float32Kind = 7;

} // namespace

JSObjectRef makeUint8Array(JSContextRef ctx, uint32 count) {
    return engine::JSObjectMakeTypedArray(ctx, uint8Kind, count);
}

JSObjectRef makeInt32Array(JSContextRef ctx, uint32 count) {
    return engine::JSObjectMakeTypedArray(ctx, int32Kind, count);
}

JSObjectRef makeFloat32Array(JSContextRef ctx, uint32 count) {
    return engine::JSObjectMakeTypedArray(ctx, float32Kind, count);
}

// For a null object the engine is not called and count and data stay as they were, so read them
// only after a true result.
bool getUint8ArrayData(JSContextRef ctx, JSObjectRef object, uint32* count, uint8** data) {
    return object != nullptr && engine::JSObjectGetUint8ArrayData(ctx, object, count, data);
}

bool getInt32ArrayData(JSContextRef ctx, JSObjectRef object, uint32* count, int32** data) {
    return object != nullptr && engine::JSObjectGetInt32ArrayData(ctx, object, count, data);
}

bool getFloat32ArrayData(JSContextRef ctx, JSObjectRef object, uint32* count, float32** data) {
    return object != nullptr && engine::JSObjectGetFloat32ArrayData(ctx, object, count, data);
}

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
