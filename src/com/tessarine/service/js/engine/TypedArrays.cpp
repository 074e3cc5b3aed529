/*
 * Makes typed arrays and ArrayBuffers for native code and hands out the address and length of the
 * bytes behind script buffers and views. A lookup asks the engine for the value's type, then takes
 * the path for a buffer, a typed array or a DataView. The DataView path calls accessors that
 * installTypedArrayGlobals took from the global context and keeps in one map, so without that call
 * a DataView is not recognised, while the other kinds still work. Install a context before its
 * scripts run, and remove it to give up the references its entry holds.
 */
#include "com/tessarine/service/js/engine/TypedArrays.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "com/tessarine/service/js/utils/ScopedJSString.h"
#include "platform/LargeBlock.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace engine {

namespace {

using utils::JSUtilities;
using utils::ScopedJSString;

// The system's kind codes, by index, as the engine's types. Never cast: the engine numbers them otherwise.
const JSTypedArrayType kindTypes[] = {
    kJSTypedArrayTypeInt8Array,   kJSTypedArrayTypeUint8Array,  kJSTypedArrayTypeUint8ClampedArray,
    kJSTypedArrayTypeInt16Array,  kJSTypedArrayTypeUint16Array, kJSTypedArrayTypeInt32Array,
    kJSTypedArrayTypeUint32Array, kJSTypedArrayTypeFloat32Array, kJSTypedArrayTypeFloat64Array,
};
// Taken from the table, so an added kind moves the bound with it. With the nine entries here,
// kinds 0 to 8 are valid.
const int32 kindCount = static_cast<int32>(sizeof kindTypes / sizeof kindTypes[0]);

// What a global context's DataView is made of, taken before any script could replace it.
struct DataViewParts {
    // The four objects of an entry are protected from collection while it is in the map, since the
    // native map is no place where the collector looks for references.
    JSObjectRef constructor;
    JSObjectRef bufferGetter;
    JSObjectRef byteOffsetGetter;
    JSObjectRef byteLengthGetter;
};

// One entry per installed global context, which the entry keeps alive, so that no other context can come to
// the same address while the entry exists.
std::map<JSGlobalContextRef, DataViewParts>& installedContexts() {
    // Built at the first call and shared by all contexts. No lock guards it, so calls must not
    // overlap between threads.
    static std::map<JSGlobalContextRef, DataViewParts> contexts;
    return contexts;
}

// The prototype of Int8Array is the constructor that all typed arrays inherit from, so instanceof
// ArrayBufferView holds for each of them but not for a DataView. The order of the returned array
// must match the order of the fields in installTypedArrayGlobals, which reads it by index.
const char* const installScript =
    "(function (global) {\n"
    "  global.ArrayBufferView = Object.getPrototypeOf(Int8Array);\n"
    "  var prototype = DataView.prototype;\n"
    "  var getter = function (name) { return Object.getOwnPropertyDescriptor(prototype, name).get; };\n"
    "  return [DataView, getter('buffer'), getter('byteOffset'), getter('byteLength')];\n"
    "})(this)";

void freeBytes(void* bytes, void*) {
    std::free(bytes);
}

// The deallocator of a LargeBlock's bytes; the context is the block's size.
void releaseLargeBlock(void* bytes, void* size) {
    // The size travels in the pointer value itself, so no allocation is needed to carry it; it
    // must be the same number that was given to LargeBlock::allocate.
    platform::LargeBlock::release(bytes, reinterpret_cast<uintptr_t>(size));
}

// An ArrayBuffer over bytes that it owns from now on: deallocate(bytes, context) frees them with the buffer, or at
// once when no buffer can be made.
JSObjectRef arrayBufferOver(JSContextRef ctx, void* bytes, uint32 byteLength,
                            JSTypedArrayBytesDeallocator deallocate, void* context) {
    JSValueRef exception = nullptr;
    const JSObjectRef buffer =
        JSObjectMakeArrayBufferWithBytesNoCopy(ctx, bytes, byteLength, deallocate, context, &exception);
    if (exception != nullptr || buffer == nullptr) {
        deallocate(bytes, context);
        JSUtilities::PrintException(ctx, exception, "Make array buffer", "", false, nullptr);
        return nullptr;
    }
    return buffer;
}

// An exception counts as "no typed array", so callers have one negative answer to handle and no
// exception reaches them.
JSTypedArrayType typeOf(JSContextRef ctx, JSValueRef value) {
    JSValueRef exception = nullptr;
    const JSTypedArrayType type = JSValueGetTypedArrayType(ctx, value, &exception);
    return exception != nullptr ? kJSTypedArrayTypeNone : type;
}

bool isTypedArray(JSTypedArrayType type) {
    return type != kJSTypedArrayTypeNone && type != kJSTypedArrayTypeArrayBuffer;
}

// Any context of an installed global finds the entry, as the key is its global context. The
// pointer goes into a map node: it stays good when other contexts come or go, but not once this
// entry is removed.
const DataViewParts* dataViewPartsOf(JSContextRef ctx) {
    const std::map<JSGlobalContextRef, DataViewParts>& contexts = installedContexts();
    const auto found = contexts.find(JSContextGetGlobalContext(ctx));
    return found != contexts.end() ? &found->second : nullptr;
}

// The instance test comes first and turns away most other objects before an accessor is called. It
// compares with the constructor of this global context, so a DataView made in another global
// context answers false.
bool isDataView(JSContextRef ctx, JSValueRef value) {
    const DataViewParts* parts = dataViewPartsOf(ctx);
    if (parts == nullptr || !JSValueIsObject(ctx, value)) {
        return false;
    }
    JSValueRef exception = nullptr;
    if (!JSValueIsInstanceOfConstructor(ctx, value, parts->constructor, &exception) || exception != nullptr) {
        return false;
    }
    // An object can claim DataView's prototype; the original accessor answers only for a real DataView.
    const JSValueRef buffer =
        JSObjectCallAsFunction(ctx, parts->bufferGetter, JSValueToObject(ctx, value, nullptr), 0, nullptr, &exception);
    return buffer != nullptr && exception == nullptr;
}

// Calls one of DataView's own accessors on object; null when it throws (the object is no real DataView).
JSValueRef callGetter(JSContextRef ctx, JSObjectRef getter, JSObjectRef object) {
    JSValueRef exception = nullptr;
    const JSValueRef result = JSObjectCallAsFunction(ctx, getter, object, 0, nullptr, &exception);
    return exception != nullptr ? nullptr : result;
}

// Accepts whole numbers from 0 to 4294967295 and leaves count alone otherwise. The negated
// comparison also refuses NaN, which a plain "number < 0" would let through; 1.5 fails the floor
// test. Because the value is already known to be a number, the conversion cannot run script code.
bool toByteCount(JSContextRef ctx, JSValueRef value, size_t& count) {
    if (value == nullptr || !JSValueIsNumber(ctx, value)) {
        return false;
    }
    const double number = JSValueToNumber(ctx, value, nullptr);
    if (!(number >= 0) || number > 4294967295.0 || std::floor(number) != number) {
        return false;
    }
    count = static_cast<size_t>(number);
    return true;
}

bool getBufferBytes(JSContextRef ctx, JSObjectRef buffer, size_t& byteLength, uint8*& data) {
    JSValueRef exception = nullptr;
    // The engine pins the buffer when it hands out its address.
    data = static_cast<uint8*>(JSObjectGetArrayBufferBytesPtr(ctx, buffer, &exception));
    byteLength = exception == nullptr ? JSObjectGetArrayBufferByteLength(ctx, buffer, &exception) : 0;
    return exception == nullptr;
}

// The offset has to be added by hand: a view of two Int32 elements that starts at byte 8 of its
// buffer gives bufferStart + 8 and a byteLength of 8. A null start stays null, since adding an
// offset to it would make a bad address that looks usable.
bool getViewBytes(JSContextRef ctx, JSObjectRef view, size_t& byteLength, uint8*& data) {
    JSValueRef exception = nullptr;
    // The engine answers the start of the view's buffer, not of the view.
    uint8* const bufferStart = static_cast<uint8*>(JSObjectGetTypedArrayBytesPtr(ctx, view, &exception));
    const size_t byteOffset = exception == nullptr ? JSObjectGetTypedArrayByteOffset(ctx, view, &exception) : 0;
    byteLength = exception == nullptr ? JSObjectGetTypedArrayByteLength(ctx, view, &exception) : 0;
    if (exception != nullptr) {
        return false;
    }
    data = bufferStart != nullptr ? bufferStart + byteOffset : nullptr;
    return true;
}

// Call only after isDataView said true for the same context, as parts is used without a null test.
// The order of the conditions matters: the buffer's length is read before the offset is compared
// with it, and the offset is known to fit before it is subtracted, so the subtraction cannot wrap.
// With a buffer of 16 bytes, offset 12 and length 8, 8 > 4 refuses the view.
bool getDataViewBytes(JSContextRef ctx, JSObjectRef view, size_t& byteLength, uint8*& data) {
    const DataViewParts* parts = dataViewPartsOf(ctx);
    const JSValueRef buffer = callGetter(ctx, parts->bufferGetter, view);
    size_t byteOffset = 0;
    size_t bufferLength = 0;
    uint8* bufferStart = nullptr;
    if (buffer == nullptr || typeOf(ctx, buffer) != kJSTypedArrayTypeArrayBuffer ||
        !toByteCount(ctx, callGetter(ctx, parts->byteOffsetGetter, view), byteOffset) ||
        !toByteCount(ctx, callGetter(ctx, parts->byteLengthGetter, view), byteLength) ||
        !getBufferBytes(ctx, JSValueToObject(ctx, buffer, nullptr), bufferLength, bufferStart) ||
        byteOffset > bufferLength || byteLength > bufferLength - byteOffset) {
        return false;
    }
    data = bufferStart != nullptr ? bufferStart + byteOffset : nullptr;
    return true;
}

// Shared by the typed getters below; one that accepts a single type passes it twice. The count is
// in elements, not bytes: 12 bytes of a Float32Array give 3. The outputs are written only on
// success, and the address may be null, so read the count along with it.
template <typename Element>
bool getElements(JSContextRef ctx, JSObjectRef object, JSTypedArrayType wanted, JSTypedArrayType alsoWanted,
                 uint32* count, Element** data) {
    const JSTypedArrayType type = typeOf(ctx, object);
    if (object == nullptr || (type != wanted && type != alsoWanted)) {
        return false;
    }
    size_t byteLength = 0;
    uint8* bytes = nullptr;
    if (!getViewBytes(ctx, object, byteLength, bytes)) {
        return false;
    }
    *count = static_cast<uint32>(byteLength / sizeof(Element));
    *data = reinterpret_cast<Element*>(bytes);
    return true;
}

} // namespace

// On false the map is as it was, though the script may already have set ArrayBufferView on the
// global object.
bool installTypedArrayGlobals(JSGlobalContextRef ctx) {
    JSValueRef exception = nullptr;
    ScopedJSString script(installScript);
    const JSValueRef parts = JSEvaluateScript(ctx, script.get(), nullptr, nullptr, 1, &exception);
    if (exception != nullptr || parts == nullptr || !JSValueIsObject(ctx, parts)) {
        JSUtilities::PrintException(ctx, exception, "Install typed arrays", "", false, nullptr);
        return false;
    }
    const JSObjectRef list = JSValueToObject(ctx, parts, nullptr);
    DataViewParts entry;
    JSObjectRef* const fields[] = {&entry.constructor, &entry.bufferGetter, &entry.byteOffsetGetter,
                                   &entry.byteLengthGetter};
    // All four are checked before any is protected, so a return from this loop leaves no
    // protection to undo.
    for (unsigned i = 0; i < 4; ++i) {
        const JSValueRef field = JSObjectGetPropertyAtIndex(ctx, list, i, nullptr);
        *fields[i] = field != nullptr && JSValueIsObject(ctx, field) ? JSValueToObject(ctx, field, nullptr) : nullptr;
        if (*fields[i] == nullptr) {
            QPLX_LOG_ERROR_MODULE("JS", "The global context has no DataView accessors");
            return false;
        }
    }
    for (JSObjectRef* field : fields) {
        JSValueProtect(ctx, *field);
    }
    // A second install of the same context replaces its entry; dropping the old one first gives
    // back its protections and its context reference, which overwriting it would leak. The new
    // objects are protected by then, and protections are counted, so objects shared by both
    // entries stay protected.
    removeTypedArrayGlobals(ctx);
    JSGlobalContextRetain(ctx);
    installedContexts()[ctx] = entry;
    return true;
}

// Does nothing for a context that has no entry, so it may be called twice.
void removeTypedArrayGlobals(JSGlobalContextRef ctx) {
    std::map<JSGlobalContextRef, DataViewParts>& contexts = installedContexts();
    const auto found = contexts.find(ctx);
    if (found == contexts.end()) {
        return;
    }
    const DataViewParts& entry = found->second;
    for (JSObjectRef object : {entry.constructor, entry.bufferGetter, entry.byteOffsetGetter, entry.byteLengthGetter}) {
        JSValueUnprotect(ctx, object);
    }
    contexts.erase(found);
    // Comes last because it may give up the final reference to the context, and the unprotect
    // calls above need it alive.
    JSGlobalContextRelease(ctx);
}

// The kind is an index into kindTypes, and one outside the table gives a Uint8Array rather than a
// failure. The count is in elements: kind 7 with count 4 makes a Float32Array of 16 bytes. Null
// when the engine throws.
JSObjectRef JSObjectMakeTypedArray(JSContextRef ctx, int32 kind, uint32 count) {
    const JSTypedArrayType type = kind >= 0 && kind < kindCount ? kindTypes[kind] : kJSTypedArrayTypeUint8Array;
    JSValueRef exception = nullptr;
    const JSObjectRef array = ::JSObjectMakeTypedArray(ctx, type, count, &exception);
    if (exception != nullptr) {
        JSUtilities::PrintException(ctx, exception, "Make typed array", "", false, nullptr);
        return nullptr;
    }
    return array;
}

// The bytes start as zeros, as a script expects of a new ArrayBuffer. They come from calloc and so
// must be paired with freeBytes, not with the LargeBlock deallocator.
JSObjectRef JSObjectMakeArrayBuffer(JSContextRef ctx, uint32 byteLength) {
    // At least one byte, so that an empty buffer too has storage of its own to free.
    void* const bytes = std::calloc(byteLength > 0 ? byteLength : 1, 1);
    if (bytes == nullptr) {
        QPLX_LOG_ERROR_MODULE("JS", "Cannot allocate an ArrayBuffer of %u bytes", byteLength);
        return nullptr;
    }
    return arrayBufferOver(ctx, bytes, byteLength, freeBytes, nullptr);
}

// The caller keeps its bytes and may free them after the call. They may be null when byteLength is
// 0, as the copy is then skipped.
JSObjectRef JSObjectMakeArrayBufferCopy(JSContextRef ctx, const void* bytes, uint32 byteLength) {
    void* const copy = platform::LargeBlock::allocate(byteLength);
    if (copy == nullptr) {
        QPLX_LOG_ERROR_MODULE("JS", "Cannot allocate an ArrayBuffer of %u bytes", byteLength);
        return nullptr;
    }
    if (byteLength > 0) {
        std::memcpy(copy, bytes, byteLength);
    }
    return arrayBufferOver(ctx, copy, byteLength, releaseLargeBlock,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(byteLength)));
}

// A DataView is tried last, because the engine's type query reports none for it. The length and
// address are written only on success. The address belongs to the script's buffer, so the caller
// must keep the object reachable while it uses the bytes.
bool JSObjectGetArrayBufferBytes(JSContextRef ctx, JSObjectRef object, uint32* byteLength, void** data) {
    if (object == nullptr) {
        return false;
    }
    const JSTypedArrayType type = typeOf(ctx, object);
    size_t length = 0;
    uint8* bytes = nullptr;
    bool found = false;
    if (type == kJSTypedArrayTypeArrayBuffer) {
        found = getBufferBytes(ctx, object, length, bytes);
    } else if (isTypedArray(type)) {
        found = getViewBytes(ctx, object, length, bytes);
    } else if (isDataView(ctx, object)) {
        found = getDataViewBytes(ctx, object, length, bytes);
    }
    if (!found || length > 0xFFFFFFFFu) {
        return false;
    }
    *byteLength = static_cast<uint32>(length);
    *data = bytes;
    return true;
}

bool JSValueIsArrayBufferOrView(JSContextRef ctx, JSValueRef value) {
    return value != nullptr && (typeOf(ctx, value) != kJSTypedArrayTypeNone || isDataView(ctx, value));
}

bool JSValueIsArray(JSContextRef ctx, JSValueRef value) {
    // The leading :: names the engine's function; without it the call could also mean this
    // function, which takes the same arguments.
    return value != nullptr && ::JSValueIsArray(ctx, value);
}

uint32 JSObjectGetArrayLength(JSContextRef ctx, JSObjectRef object) {
    // Qualified for the same reason in reverse. A null object is no array and gives 0.
    if (!engine::JSValueIsArray(ctx, object)) {
        return 0;
    }
    // An Array's length is always a whole number below 2^32.
    return static_cast<uint32>(JSUtilities::toNumberOrDefault(ctx, JSUtilities::getPropertyAsValue(ctx, object, "length"), 0));
}

// Takes the clamped kind too, since both hold one unsigned byte per element and differ only in how
// scripts store into them.
bool JSObjectGetUint8ArrayData(JSContextRef ctx, JSObjectRef object, uint32* count, uint8** data) {
    return getElements(ctx, object, kJSTypedArrayTypeUint8Array, kJSTypedArrayTypeUint8ClampedArray, count, data);
}

// Stricter than the getter above: a plain Uint8Array is refused here.
bool JSObjectGetUint8ClampedArrayData(JSContextRef ctx, JSObjectRef object, uint32* count, uint8** data) {
    return getElements(ctx, object, kJSTypedArrayTypeUint8ClampedArray, kJSTypedArrayTypeUint8ClampedArray, count,
                       data);
}

bool JSObjectGetInt32ArrayData(JSContextRef ctx, JSObjectRef object, uint32* count, int32** data) {
    return getElements(ctx, object, kJSTypedArrayTypeInt32Array, kJSTypedArrayTypeInt32Array, count, data);
}

bool JSObjectGetFloat32ArrayData(JSContextRef ctx, JSObjectRef object, uint32* count, float32** data) {
    return getElements(ctx, object, kJSTypedArrayTypeFloat32Array, kJSTypedArrayTypeFloat32Array, count, data);
}

} // namespace engine
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
