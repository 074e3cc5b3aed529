#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSEXTERNALARRAY_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSEXTERNALARRAY_H

#include "com/tessarine/core/graphics/ImageData.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSExternalArray
 The binding class "PevrixJSExternalArray": an indexed byte view over the
 pixels of an ImageData block, which it keeps alive. "length" reads the
 byte count; a name read as a decimal integer the C way (leading blanks
 and a sign allowed, stopping at the first non-digit; only "0" itself may
 give 0) within 0 to length - 1 reads and writes that byte. A write stores
 the value's low 8 bits (300 stores 44, -1 stores 255). Every other name
 is the engine's ordinary property. Main thread only.
*/
class JSExternalArray : public JSBindingClass<JSExternalArray> {
public:
    void init() override;

    /*! A new view of length bytes from data, holding owner. */
    JSObjectRef makeObject(JSContextRef ctx, uint8* data, int32 length,
                           const com::tessarine::core::graphics::SPImageData& owner);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
