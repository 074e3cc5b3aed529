#ifndef COM_TESSARINE_SERVICE_JS_JSTYPEDARRAYWRAPPER_H
#define COM_TESSARINE_SERVICE_JS_JSTYPEDARRAYWRAPPER_H

#include <memory>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/service/js/JSProtectedObject.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class JSTypedArrayWrapper
 A script typed array that native code owns and writes directly: the wrapper
 holds the array's storage, its length in elements and a protected reference
 to the array, so the array lives at least as long as the wrapper and a
 script holding it sees every value written at once. Handing the wrapper to
 a script (JSUtilities::objectToJSValue) hands over the very array.
 Instances: float (Float32Array). Main thread only.
*/
template <typename T> class JSTypedArrayWrapper : public com::tessarine::core::Object {
public:
    /*!
     A wrapper of a new zero-filled array of count elements in the global
     script context (WebKitContext). Without a global context, or when the
     array cannot be made, the wrapper holds no array: no data, length 0.
    */
    static std::shared_ptr<JSTypedArrayWrapper> New(uint32 count);

    ~JSTypedArrayWrapper() override;

    /*! The first element; null when the wrapper holds no array or the array's global context has ended. */
    T* getData() const;

    /*! The number of elements; 0 whenever getData is null. */
    uint32 getLength() const;

    /*! The protected array; empty when the wrapper holds none. */
    const SPJSProtectedObject& getProtectedArray() const;

private:
    JSTypedArrayWrapper(T* data, uint32 length, const SPJSProtectedObject& protectedArray);

    // The storage goes with the array's global context.
    bool isUsable() const;

    T* data;
    uint32 length;
    SPJSProtectedObject protectedArray;
};

template <> std::shared_ptr<JSTypedArrayWrapper<float>> JSTypedArrayWrapper<float>::New(uint32 count);
extern template class JSTypedArrayWrapper<float>;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
