#ifndef COM_TESSARINE_SERVICE_JS_UTILS_TYPEDARRAYORSEQUENCE_H
#define COM_TESSARINE_SERVICE_JS_UTILS_TYPEDARRAYORSEQUENCE_H

#include <JavaScriptCore/JavaScript.h>

#include <memory>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

/*!
 @class TypedArrayOrSequence
 A list argument of numbers read as one contiguous native array: a typed
 array of exactly the element type (Float32Array for float, Int32Array for
 int32) is used in place, without a copy; a script Array is copied,
 element by element through the engine's number conversion (holes and
 undefined give NaN, null 0, numeric strings their number; for int32 the
 number is truncated toward zero, NaN gives 0 and values beyond the range
 take its nearest bound).

 Held by value for one script call: data in place is valid only while the
 script's array lives, which the call guarantees. Reading a typed array
 allocates nothing. Main thread only.
*/
template <typename T> class TypedArrayOrSequence {
public:
    /*!
     The list of value. Throws IllegalArgumentException "Invalid Typed Array
     Or Sequence" when value is not an object, or neither the typed array of
     the element type nor a script Array; std::bad_alloc when the copy
     cannot be allocated.
    */
    static TypedArrayOrSequence FromJSValue(JSContextRef ctx, JSValueRef value);

    TypedArrayOrSequence(TypedArrayOrSequence&& other) noexcept;
    TypedArrayOrSequence& operator=(TypedArrayOrSequence&&) = delete;
    TypedArrayOrSequence(const TypedArrayOrSequence&) = delete;
    TypedArrayOrSequence& operator=(const TypedArrayOrSequence&) = delete;
    ~TypedArrayOrSequence();

    /*! The number of items of n values each; throws IllegalArgumentException "INVALID_VALUE" when n does not divide the
     * count. */
    int32 getArrayCount(int32 n) const;

    /*! The first element; may be null when the list is empty. */
    const T* getData() const { return data; }
    /*! The number of elements. */
    uint32 getCount() const { return count; }
    /*! Whether the elements are a native copy of a script Array. */
    bool ownsData() const { return owned; }

private:
    TypedArrayOrSequence(T* data, uint32 count, bool owned);

    T* data;
    uint32 count;
    bool owned;
};

extern template class TypedArrayOrSequence<float32>;
extern template class TypedArrayOrSequence<int32>;

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
