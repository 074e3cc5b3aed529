#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSNODE_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSNODE_H

#include <string>

#include "com/tessarine/service/js/WebKitNode.h"
#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSNode
 The binding class "Node": the object scripts see for every element, and
 the parent class of the element classes. A wrapper's private data is one
 heap-held SPWebKitNode, recorded by the initialize callback and released
 by the finalize callback after the node is told wrapperFinalized.

 Exceptions raised toward scripts are plain strings: the "DOM Exception 8"
 texts of the tree functions, the hierarchy refusal of WebKitNode, and
 "The given value for <type> event is not a function." for a listener or
 handler that is no function. The global "Element" and "HTMLElement" are
 one constructor of the class that only raises "Illegal constructor".

 Main thread only; the initialize and finalize callbacks neither allocate
 in the engine beyond the wrapper's own setup nor run script.
*/
class JSNode : public JSBindingClass<JSNode> {
public:
    void init() override;

    /*! Sets the globals "Element" and "HTMLElement" to one constructor that raises "Illegal constructor". */
    void exportConstructor(JSContextRef ctx) override;

    /*! A wrapper of a new plain node of tag. */
    virtual JSObjectRef makeObjectForTag(JSContextRef ctx, const std::string& tag);

    /*! A wrapper of node, made natively (text nodes and the like). */
    virtual JSObjectRef makeObjectForNode(JSContextRef ctx, const SPWebKitNode& node);

    /*! The node of a wrapper; empty for null, for no object and for an object without a node. */
    static SPWebKitNode getNativeNode(JSContextRef ctx, JSValueRef value);

    /*! The getter of every on<type> property: the handler of the type named by the property, or null. */
    static JSValueRef getEventHandlerProperty(JSContextRef ctx, JSObjectRef object, JSStringRef name,
                                              JSValueRef* exception);

    /*!
     The setter of every on<type> property: a function becomes the handler,
     undefined and null remove it, anything else removes it and raises the
     not-a-function text. Always handled.
    */
    static bool setEventHandlerProperty(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef value,
                                        JSValueRef* exception);

    /*! The on<type> getter's work on node, the property being name. */
    static JSValueRef getEventHandlerOf(JSContextRef ctx, const SPWebKitNode& node, JSStringRef name);

    /*! The on<type> setter's work on node, the property being name. */
    static bool setEventHandlerOf(JSContextRef ctx, const SPWebKitNode& node, JSStringRef name, JSValueRef value,
                                  JSValueRef* exception);

    /*!
     What the class's addEventListener(type, listener) does, on node: with
     two arguments and a listener that is neither undefined nor null, adds
     the function (or the handleEvent function of an object) for the type;
     anything else raises the not-a-function text. Answers undefined.
    */
    static JSValueRef addEventListenerTo(const BindingCall& call, const SPWebKitNode& node);

    /*! What the class's removeEventListener(type, listener) does, on node. Answers undefined. */
    static JSValueRef removeEventListenerFrom(const BindingCall& call, const SPWebKitNode& node);

    /*! The script string "The given value for <type> event is not a function.". */
    static JSValueRef notAFunction(JSContextRef ctx, const std::string& type);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
