#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSIMAGEDATA_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSIMAGEDATA_H

#include "com/tessarine/core/graphics/ImageData.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSImageData
 The binding class "ImageData": a block of RGBA pixels shown as the
 read-only numbers "width", "height" and "length" (the byte count) and the
 read-only, undeletable "data": the Uint8ClampedArray whose storage the
 block's pixels are, or, when there is none, a PevrixJSExternalArray over
 the block's bytes. Since "data" can be neither replaced nor deleted, the
 array that owns a block's bytes lives as long as the ImageData object.
 No published constructor. Main thread only.
*/
class JSImageData : public JSBindingClass<JSImageData> {
public:
    void init() override;

    /*!
     A new ImageData object over imageData; dataObject is the typed array
     owning its bytes, or null. Reports the byte count to the native
     allocation budget.
    */
    JSObjectRef makeObject(JSContextRef ctx, const com::tessarine::core::graphics::SPImageData& imageData,
                           JSObjectRef dataObject);

    /*! The pixel block of an ImageData object; empty for any other value. */
    static com::tessarine::core::graphics::SPImageData getNativeImageData(JSContextRef ctx, JSValueRef value);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
