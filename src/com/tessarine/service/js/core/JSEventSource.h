#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSEVENTSOURCE_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSEVENTSOURCE_H

#include "com/tessarine/service/js/core/JSBindingClass.h"
#include "com/tessarine/service/js/core/JSClassWithConstants.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSEventSource
 The binding class "EventSource", a Node class whose objects hold an
 EventSourceObject. The global constructor "EventSource(url[, options])"
 resolves the address through the script context and reads the option
 withCredentials; without arguments it throws the string "TypeError: Not
 enough arguments". Its objects read the constants CONNECTING 0, OPEN 1
 and CLOSED 2 through their prototype. Values: url (the resolved address),
 withCredentials, readyState, onopen, onmessage, onerror; function: close.

 Main thread only.
*/
class JSEventSource : public JSBindingClass<JSEventSource, JSClassWithConstants> {
public:
    /*! Makes the class, with the Node class as its parent. */
    void init() override;

protected:
    JSEventSource();
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
