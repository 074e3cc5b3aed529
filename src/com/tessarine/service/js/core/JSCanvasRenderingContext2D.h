#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSCANVASRENDERINGCONTEXT2D_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSCANVASRENDERINGCONTEXT2D_H

#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/service/js/core/CanvasContextRecord.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSCanvasRenderingContext2D
 The binding class "CanvasRenderingContext2D" that getContext("2d") hands
 out: a thin shell over a graphics context, kept in a CanvasContextRecord
 that is the object's private data. Its ten state properties read and
 write the graphics context's state (fillStyle and strokeStyle read back
 what was assigned, from "__fillStyle__" and "__strokeStyle__"); its 41
 read-only functions are CanvasDrawingFunctions. While the record holds no
 graphics context (a canvas of no pixels, dispose, the script context's
 end) every member does nothing and answers undefined, but for the
 functions that answer an object of their own (see CanvasDrawingFunctions).

 The global context's registration of this class also puts the fast
 drawing functions on Math (CanvasMathFunctions); no constructor is
 published. Main thread only.
*/
class JSCanvasRenderingContext2D : public JSBindingClass<JSCanvasRenderingContext2D> {
public:
    void init() override;

    /*! Empties the measureText cache, then releases the class. */
    void releaseClass() override;

    /*! Publishes no constructor; puts the fast drawing functions on the context's Math object. */
    void exportConstructor(JSContextRef ctx) override;

    using JSAbstractObject::makeObject;
    /*! A new context object drawing into graphicsContext, its record registered with the WebKitContext. */
    JSObjectRef makeObject(JSContextRef ctx, const com::tessarine::core::graphics::SPGraphicsContext& graphicsContext);

    /*! The record of a 2D context object; null for any other value. */
    static CanvasContextRecord* getRecord(JSContextRef ctx, JSValueRef value);

    /*! The graphics context of a 2D context object; empty for any other value and after dispose. */
    static com::tessarine::core::graphics::SPGraphicsContext getGraphicsContext(JSContextRef ctx, JSValueRef value);

    /*! Replaces the graphics context of a 2D context object; nothing for any other value. */
    static void setGraphicsContext(JSContextRef ctx, JSValueRef value,
                                   const com::tessarine::core::graphics::SPGraphicsContext& graphicsContext);

    /*!
     Forgets the fillStyle and strokeStyle last given to a 2D context
     object: they read undefined again, as on a new context. For a context
     whose graphics context was made anew (a resized canvas), which draws
     with a new context's styles. Nothing for any other value.
    */
    static void forgetStyles(JSContextRef ctx, JSValueRef value);

    /*!
     The class's initialise callback: runs the binding script that assigns
     the Math functions to the object's methods of the same names. The
     methods are read-only class functions, so none of the assignments
     lands; a failure of the script is logged as "Canvas init: %s".
    */
    static void object_init(JSContextRef ctx, JSObjectRef object);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
