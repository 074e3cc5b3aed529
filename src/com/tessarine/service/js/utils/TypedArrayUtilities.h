#ifndef COM_TESSARINE_SERVICE_JS_UTILS_TYPEDARRAYUTILITIES_H
#define COM_TESSARINE_SERVICE_JS_UTILS_TYPEDARRAYUTILITIES_H

#include <JavaScriptCore/JavaScript.h>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

/*!
 @header TypedArrayUtilities
 Typed arrays of a given element type for native code: new zero-filled
 arrays, and the storage of an existing array of exactly that type (a
 subarray's storage starts at its own first element). Main thread only.
*/

/*! A new Uint8Array of count elements; null (logged) when it cannot be made. */
JSObjectRef makeUint8Array(JSContextRef ctx, uint32 count);
/*! A new Int32Array of count elements; null (logged) when it cannot be made. */
JSObjectRef makeInt32Array(JSContextRef ctx, uint32 count);
/*! A new Float32Array of count elements; null (logged) when it cannot be made. */
JSObjectRef makeFloat32Array(JSContextRef ctx, uint32 count);

/*! For a Uint8Array (or Uint8ClampedArray): true, with its element count and first element. False otherwise. */
bool getUint8ArrayData(JSContextRef ctx, JSObjectRef object, uint32* count, uint8** data);
/*! For an Int32Array: true, with its element count and first element. False otherwise. */
bool getInt32ArrayData(JSContextRef ctx, JSObjectRef object, uint32* count, int32** data);
/*! For a Float32Array: true, with its element count and first element. False otherwise. */
bool getFloat32ArrayData(JSContextRef ctx, JSObjectRef object, uint32* count, float32** data);

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
