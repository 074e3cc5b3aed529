/*
 * Pairs a raw pointer into a script array's storage with the protected reference that keeps that
 * storage in place. New makes the array and fetches both; the getters then ask isUsable at every
 * call, because the pointer does not change when the global context ends but must no longer be
 * followed.
 */
#include "com/tessarine/service/js/JSTypedArrayWrapper.h"

#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/engine/TypedArrays.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

namespace {

const int32 float32Kind = 7;

} // namespace

template <> std::shared_ptr<JSTypedArrayWrapper<float>> JSTypedArrayWrapper<float>::New(uint32 count) {
    const JSGlobalContextRef ctx = WebKitContext::getInstance()->getGlobalContext();
    const JSObjectRef array = ctx != nullptr ? engine::JSObjectMakeTypedArray(ctx, float32Kind, count) : nullptr;
    float* data = nullptr;
    uint32 length = 0;
    // Failure still returns a wrapper, not a null pointer, so callers have to test getData or
    // getLength.
    if (array == nullptr || !engine::JSObjectGetFloat32ArrayData(ctx, array, &length, &data)) {
        return std::shared_ptr<JSTypedArrayWrapper<float>>(new JSTypedArrayWrapper<float>(nullptr, 0, nullptr));
    }
    // Reading the storage pinned the array's buffer: a script's transfer() copies instead of taking it.
    return std::shared_ptr<JSTypedArrayWrapper<float>>(
        new JSTypedArrayWrapper<float>(data, length, std::make_shared<JSProtectedObject>(ctx, array)));
}

template <typename T>
JSTypedArrayWrapper<T>::JSTypedArrayWrapper(T* data, uint32 length, const SPJSProtectedObject& protectedArray)
    : data(data), length(length), protectedArray(protectedArray) {}

template <typename T> JSTypedArrayWrapper<T>::~JSTypedArrayWrapper() = default;

template <typename T> T* JSTypedArrayWrapper<T>::getData() const {
    return isUsable() ? data : nullptr;
}

template <typename T> uint32 JSTypedArrayWrapper<T>::getLength() const {
    return isUsable() ? length : 0;
}

// The reference is empty when New failed, so it is tested before it is asked.
template <typename T> bool JSTypedArrayWrapper<T>::isUsable() const {
    return protectedArray && protectedArray->isAlive();
}

template <typename T> const SPJSProtectedObject& JSTypedArrayWrapper<T>::getProtectedArray() const {
    return protectedArray;
}

// The member templates are defined here, out of other files' sight, and the header's extern
// declaration relies on this instantiation. Another element type needs its own, along with a
// specialisation of New.
template class JSTypedArrayWrapper<float>;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
