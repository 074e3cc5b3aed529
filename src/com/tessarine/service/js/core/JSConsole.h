#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSCONSOLE_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSCONSOLE_H

#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSConsole
 The binding class "Console" of the global "console": log and info write at
 INFO, debug at DEBUG, warn at WARNING, error at ERROR, all with the module
 "JS". A line is the arguments' texts joined by single blanks, zero bytes
 written as 0x01; "%" is written as it is. A console call never throws.
 Main thread only.
*/
class JSConsole : public JSBindingClass<JSConsole> {
public:
    void init() override;

    /*! Sets the global "console" (no attributes) to a new Console object. */
    void exportConstructor(JSContextRef ctx) override;

    static JSValueRef Log(const BindingCall& call);
    static JSValueRef Debug(const BindingCall& call);
    static JSValueRef Warn(const BindingCall& call);
    static JSValueRef Error(const BindingCall& call);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
