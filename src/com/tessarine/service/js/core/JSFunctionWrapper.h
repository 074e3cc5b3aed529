#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSFUNCTIONWRAPPER_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSFUNCTIONWRAPPER_H

#include "com/tessarine/core/Function.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSFunctionWrapper
 The binding class "JSFunctionWrapper": script objects that call a native
 core Function. A call converts its arguments to core values, runs the
 function's synchronous form and answers its converted result (null for an
 empty one); anything the native side throws becomes a script exception
 holding its text ("Unknown" for what is no standard exception). An object
 keeps its function alive until the engine collects it. No global
 constructor. Main thread only.
*/
class JSFunctionWrapper : public JSBindingClass<JSFunctionWrapper> {
public:
    /*! A callable script object holding a copy of function. */
    static JSObjectRef makeObjectWithFunction(JSContextRef ctx, const com::tessarine::core::SPFunction& function);

    void init() override;

private:
    static JSValueRef callAsFunction(JSContextRef ctx, JSObjectRef function, JSObjectRef thisObject,
                                     size_t argumentCount, const JSValueRef arguments[], JSValueRef* exception);
    static void finalize(JSObjectRef object);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
