#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSWEBSOCKET_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSWEBSOCKET_H

#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSWebSocket
 The binding class "WebSocket", a Node class whose objects hold a
 WebSocketClient. The global constructor "WebSocket(url[, protocols])"
 starts connecting (the protocols are ignored); without arguments it throws
 the string "WebSocket Syntax error, invalid constructor". Values:
 readyState, bufferedAmount (always 0), onopen, onclose, onmessage,
 onerror; functions: send(data) (a string, an ArrayBuffer or a view of one)
 and close() (its arguments are ignored).

 Main thread only.
*/
class JSWebSocket : public JSBindingClass<JSWebSocket> {
public:
    /*! Makes the class, with the Node class as its parent. */
    void init() override;

    /*! Sets the global "WebSocket" to the class's constructor. */
    void exportConstructor(JSContextRef ctx) override;

protected:
    JSWebSocket();
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
