#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSPERFORMANCE_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSPERFORMANCE_H

#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSPerformance
 The binding class "Performance" of the window's "performance". Each object
 owns a fresh timer of the application's kind (Application::createTimer),
 held as a heap-held SPTimer in its private data and released by the
 finalizer. Its one function, "now" (replaceable by scripts), answers the
 milliseconds since the object was made, never decreasing, in double
 precision: a long session keeps sub-microsecond steps. An object made
 without an application timer answers 0. No constructor is exported. Main
 thread only.
*/
class JSPerformance : public JSBindingClass<JSPerformance> {
public:
    void init() override;

    /*! A Performance object with its own new timer. */
    JSObjectRef makeObject(JSContextRef ctx) override;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
