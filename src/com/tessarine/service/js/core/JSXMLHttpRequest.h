#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSXMLHTTPREQUEST_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSXMLHTTPREQUEST_H

#include "com/tessarine/service/js/core/JSBindingClass.h"
#include "com/tessarine/service/js/core/JSClassWithConstants.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSXMLHttpRequest
 The binding class "XMLHttpRequest", a Node class whose objects hold an
 XMLHttpRequestData. The global constructor "XMLHttpRequest" makes them;
 its objects read the constants UNSENT 0 to DONE 4 through
 their prototype, the constructor reads none.

 Values: withCredentials (always true), readyState, status, statusText,
 response, responseText, responseXML (the text), responseType (any text
 is kept), timeout (the number truncated to an integer; anything that is
 no number gives 0) and the eight on<type> handlers. Functions: open,
 send, abort, getAllResponseHeaders, getResponseHeader, setRequestHeader.

 send takes a string (its UTF-8 bytes) or an ArrayBuffer or any view of
 one (its bytes); anything else sends no body. Errors reach scripts as
 thrown strings: "TypeError: Not enough arguments", "Illegal argument: The
 argument is not a string", "Not implemented XHR response type <type>".

 Main thread only.
*/
class JSXMLHttpRequest : public JSBindingClass<JSXMLHttpRequest, JSClassWithConstants> {
public:
    /*! Makes the class, with the Node class as its parent. */
    void init() override;

protected:
    JSXMLHttpRequest();
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
