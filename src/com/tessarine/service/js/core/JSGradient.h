#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSGRADIENT_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSGRADIENT_H

#include "com/tessarine/core/graphics/Gradient.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSGradient
 The binding class "CanvasGradient": each object owns a copy of a
 Gradient, to which addColorStop(offset, colour) appends stops in the
 order given (an unparsable colour adds transparent black, a non-number
 offset 0; fewer than two arguments do nothing). Styles take a copy when
 the object is assigned. No constructor is published. Main thread only.
*/
class JSGradient : public JSBindingClass<JSGradient> {
public:
    void init() override;

    /*! A new CanvasGradient object holding a copy of gradient. */
    JSObjectRef makeObject(JSContextRef ctx, const com::tessarine::core::graphics::Gradient& gradient);

    /*! The gradient of a CanvasGradient object; null for any other value. */
    static com::tessarine::core::graphics::Gradient* getGradient(JSContextRef ctx, JSValueRef value);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
