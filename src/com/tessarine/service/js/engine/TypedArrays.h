#ifndef COM_TESSARINE_SERVICE_JS_ENGINE_TYPEDARRAYS_H
#define COM_TESSARINE_SERVICE_JS_ENGINE_TYPEDARRAYS_H

#include <JavaScriptCore/JavaScript.h>

#include "com/tessarine/core/Types.h"

/*!
 @header TypedArrays
 The typed arrays as native code sees them: making typed arrays and array
 buffers by kind code, and reaching their bytes without property access.
 The engine exports some of these names itself, with other signatures; the
 ones here live in their own namespace and take the system's kind codes:

     0 Int8Array, 1 Uint8Array, 2 Uint8ClampedArray, 3 Int16Array,
     4 Uint16Array, 5 Int32Array, 6 Uint32Array, 7 Float32Array,
     8 Float64Array; any other code makes a Uint8Array.

 Every global context gets its typed-array globals with
 installTypedArrayGlobals right after it is made, before any script runs.

 Pointers into a buffer's bytes stay valid while the script object lives:
 handing one out pins the buffer, so a script's transfer() copies its bytes
 instead of taking them away. Native code that keeps a pointer keeps the
 object alive (JSProtectedObject).

 Main thread only.
*/

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace engine {

/*!
 Completes the typed-array globals of a new global context: the engine's
 constructors stay as they are, and "ArrayBufferView" (no attributes) is
 the constructor they all derive from. Remembers the context's DataView
 constructor and accessors, which scripts cannot change afterwards, and
 keeps the context alive until removeTypedArrayGlobals. Answers false, and
 logs, when the context lacks them.
*/
bool installTypedArrayGlobals(JSGlobalContextRef ctx);

/*! Forgets what installTypedArrayGlobals remembered; call before releasing the context. */
void removeTypedArrayGlobals(JSGlobalContextRef ctx);

/*! A new zero-filled typed array of kind and count elements; null (logged) when it cannot be made. */
JSObjectRef JSObjectMakeTypedArray(JSContextRef ctx, int32 kind, uint32 count);

/*! A new zero-filled ArrayBuffer of byteLength bytes; null when the storage cannot be allocated. */
JSObjectRef JSObjectMakeArrayBuffer(JSContextRef ctx, uint32 byteLength);

/*!
 A new ArrayBuffer holding a copy of byteLength bytes; null (logged) when the
 storage cannot be allocated. A large copy costs one pass over the bytes and
 no page fault for each page of it.
*/
JSObjectRef JSObjectMakeArrayBufferCopy(JSContextRef ctx, const void* bytes, uint32 byteLength);

/*!
 For an ArrayBuffer its whole storage, for a view (typed array or DataView)
 its own byte range: answers true and writes the byte length and the
 address of the first byte. Answers false and writes nothing for anything else.
*/
bool JSObjectGetArrayBufferBytes(JSContextRef ctx, JSObjectRef object, uint32* byteLength, void** data);

/*! True for an ArrayBuffer, a typed array or a DataView. */
bool JSValueIsArrayBufferOrView(JSContextRef ctx, JSValueRef value);

/*! True for a script Array (never for a typed array). */
bool JSValueIsArray(JSContextRef ctx, JSValueRef value);

/*! The length of a script Array; 0 for anything else. */
uint32 JSObjectGetArrayLength(JSContextRef ctx, JSObjectRef object);

/*!
 For a typed array of exactly that kind (a Uint8ClampedArray counts as a
 Uint8Array): answers true and writes the element count and the address of
 the first element. Answers false and writes nothing otherwise.
*/
bool JSObjectGetUint8ArrayData(JSContextRef ctx, JSObjectRef object, uint32* count, uint8** data);
bool JSObjectGetUint8ClampedArrayData(JSContextRef ctx, JSObjectRef object, uint32* count, uint8** data);
bool JSObjectGetInt32ArrayData(JSContextRef ctx, JSObjectRef object, uint32* count, int32** data);
bool JSObjectGetFloat32ArrayData(JSContextRef ctx, JSObjectRef object, uint32* count, float32** data);

} // namespace engine
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
