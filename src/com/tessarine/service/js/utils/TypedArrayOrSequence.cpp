/*
 * Turns a script argument into a contiguous run of numbers, either by borrowing a typed array's
 * storage or by filling a native copy of a script Array. FromJSValue tries the borrowed route
 * first, and the owned flag it sets decides whether the destructor frees the data. Moving a list
 * hands that duty on, so one object at a time is responsible for a copy.
 */
#include "com/tessarine/service/js/utils/TypedArrayOrSequence.h"

#include <limits>
#include <new>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/NumberCast.h"
#include "com/tessarine/service/js/engine/TypedArrays.h"
#include "com/tessarine/service/js/utils/TypedArrayUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

namespace {

// The texts reach scripts as they are (after the function's name), so they carry no decoration.
const char invalidList[] = "Invalid Typed Array Or Sequence";
const char invalidValue[] = "INVALID_VALUE";

// Overloaded on the pointer type, so FromJSValue gets the getter for its own T. An Int32Array
// offered to a float32 list gives false here and is then refused, as it is no script Array either.
bool getExactData(JSContextRef ctx, JSObjectRef object, uint32* count, float32** data) {
    return getFloat32ArrayData(ctx, object, count, data);
}

bool getExactData(JSContextRef ctx, JSObjectRef object, uint32* count, int32** data) {
    return getInt32ArrayData(ctx, object, count, data);
}

template <typename T> T fromNumber(double number);

template <> float32 fromNumber<float32>(double number) {
    return static_cast<float32>(number);
}

template <> int32 fromNumber<int32>(double number) {
    return com::tessarine::core::numberCast<int32>(number);
}

} // namespace

template <typename T>
TypedArrayOrSequence<T>::TypedArrayOrSequence(T* data, uint32 count, bool owned)
    : data(data), count(count), owned(owned) {
}

template <typename T>
TypedArrayOrSequence<T>::TypedArrayOrSequence(TypedArrayOrSequence&& other) noexcept
    : data(other.data), count(other.count), owned(other.owned) {
    // The source must give up ownership, or both destructors would delete the same copy.
    other.data = nullptr;
    other.count = 0;
    other.owned = false;
}

template <typename T> TypedArrayOrSequence<T>::~TypedArrayOrSequence() {
    if (owned) {
        delete[] data;
    }
}

template <typename T> TypedArrayOrSequence<T> TypedArrayOrSequence<T>::FromJSValue(JSContextRef ctx, JSValueRef value) {
    if (value == nullptr || !JSValueIsObject(ctx, value)) {
        throw com::tessarine::core::IllegalArgumentException(invalidList);
    }
    const JSObjectRef object = JSValueToObject(ctx, value, nullptr);
    T* inPlace = nullptr;
    uint32 inPlaceCount = 0;
    if (getExactData(ctx, object, &inPlaceCount, &inPlace)) {
        return TypedArrayOrSequence(inPlace, inPlaceCount, false);
    }
    if (!engine::JSValueIsArray(ctx, value)) {
        throw com::tessarine::core::IllegalArgumentException(invalidList);
    }
    const uint32 length = engine::JSObjectGetArrayLength(ctx, object);
    // The product is taken in 64 bits because it could wrap in 32: 1073741823 elements of 4 bytes
    // make 4294967292 and pass, while 1073741824 make 4294967296 and are refused.
    if (static_cast<uint64>(length) * sizeof(T) > std::numeric_limits<uint32>::max()) {
        throw std::bad_alloc();
    }
    // The holder exists before the loop, so the storage is freed if anything below throws.
    TypedArrayOrSequence copy(new T[length], length, true);
    for (uint32 index = 0; index < length; ++index) {
        // A getter or conversion that throws costs only its own element, which counts as NaN; the
        // exception is dropped and the loop goes on.
        JSValueRef exception = nullptr;
        const JSValueRef element = JSObjectGetPropertyAtIndex(ctx, object, index, &exception);
        double number = std::numeric_limits<double>::quiet_NaN();
        if (exception == nullptr && element != nullptr) {
            number = JSValueToNumber(ctx, element, &exception);
            if (exception != nullptr) {
                number = std::numeric_limits<double>::quiet_NaN();
            }
        }
        copy.data[index] = fromNumber<T>(number);
    }
    return copy;
}

template <typename T> int32 TypedArrayOrSequence<T>::getArrayCount(int32 n) const {
    // A negative n becomes a huge divisor, which a non-empty list below that size fails. With 12
    // elements, n = 4 gives 3 and n = 5 throws; n = 0 throws even for an empty list.
    const uint32 size = static_cast<uint32>(n);
    if (size == 0 || count % size != 0) {
        throw com::tessarine::core::IllegalArgumentException(invalidValue);
    }
    return static_cast<int32>(count / size);
}

template class TypedArrayOrSequence<float32>;
template class TypedArrayOrSequence<int32>;

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
