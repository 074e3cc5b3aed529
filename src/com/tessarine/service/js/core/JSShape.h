#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSSHAPE_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSSHAPE_H

#include "com/tessarine/core/path/Shape.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSShape
 The binding class "Shape": paths drawn together (ShapeData). addPath(path)
 shares the Path's geometry and copies its "fillStyle", "strokeStyle" and
 "lineWidth" texts as they are then; with no argument it does nothing, and
 with anything but a Path it throws the string "Argument passed to Shape
 addPath() is not a Path instance.".

 Its objects are Node objects. Main thread only.
*/
class JSShape : public JSBindingClass<JSShape> {
public:
    void init() override;

    /*! A new Shape object on a new ShapeData. */
    JSObjectRef makeObject(JSContextRef ctx) override;

    /*! Sets the global "Shape" to a constructor making new Shape objects, whatever the arguments. */
    void exportConstructor(JSContextRef ctx) override;

    /*! The paths of a Shape object; null for anything else, and after its node ended. */
    static com::tessarine::core::path::SPShape getShape(JSContextRef ctx, JSValueRef value);

protected:
    JSShape();
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
