#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSDOCUMENT_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSDOCUMENT_H

#include "com/tessarine/core/Types.h"
#include "com/tessarine/service/js/WebKitNode.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSDocument
 The binding class "Document" of the global "document", a Node class whose
 native half is the DocumentNode under the window. Making the document (the
 class's exportConstructor) appends a DocumentNode to the window node and
 wraps it; the class's initialize callback gives it a head and a body (the
 body wrapped by the body class), in that order.

 Values, all read-only: "documentElement" (the document itself),
 "readyState" ("loading", "interactive", "complete"), "referrer" (always
 the referrer below), "onreadystatechange" and "onload". Properties set on
 the document: "location" (a Location), "body" and "head" (read-only),
 "parentWindow".

 Functions: "createElement" (lower-cased; the script context's elements,
 then a blank Event for "mouseevent"; otherwise null after the warning "Not
 implemented createElement: %s"), "createEvent" ("MouseEvent" and "Event"
 give a blank Event; otherwise undefined after "Not implemented
 createEvent: %s"), "getElementById" (a leading "#" is dropped; null after
 " Not found getElementById: %s"), and "createDocumentFragment",
 "createComment" and "createTextNode", which ignore their arguments and
 answer a new detached node of tag "DocumentFragment", "comment" or an
 empty text node. A missing argument answers null.

 Main thread only.
*/
class JSDocument : public JSBindingClass<JSDocument> {
public:
    /*! The page's referrer as scripts read it. */
    static const char* const referrer;

    /*! Makes the class, with the Node class as its parent. */
    void init() override;

    /*!
     Makes the document under the window node of ctx's global object and sets
     the global "document" to it, and its "parentWindow" to the global object.
     Logged and nothing made when the global object has no window.
    */
    void exportConstructor(JSContextRef ctx) override;

    /*!
     When node is a document: sets its ready state (DocumentNode's states), then dispatches
     "readystatechange" on it. Any other node, or none: nothing.
    */
    static void setReadyState(const SPWebKitNode& node, int32 state);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
