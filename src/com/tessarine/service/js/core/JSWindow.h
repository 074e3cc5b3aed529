#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSWINDOW_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSWINDOW_H

#include "com/tessarine/service/js/WebKitNode.h"
#include "com/tessarine/service/js/core/JSAbstractObject.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSWindow
 The binding class "Window" of the global object. Its initialize callback
 runs once, while the engine makes the global context with this class, and
 makes the native Window node: the global object's private data is a
 heap-held SPWebKitNode of it. The class has no finalizer; the script
 context deletes the private data when it ends the global context.

 Values: "window" (read-only, not deletable), "self" and "top", each the
 global object itself, and the on<type> handler properties of the window
 ("onload", the touch and mouse types, "onqplxappfinish", "onerror",
 "ondeviceorientation", "ondevicemotion"). Functions: "addEventListener"
 and "removeEventListener", as the Node class has them, on the window node.
 No "Window" constructor is exported.

 Unlike the other binding classes, the class keeps the engine's automatic
 prototype: the global object's prototype chain then ends in
 Object.prototype, as scripts expect of the global object.

 Main thread only.
*/
class JSWindow : public JSAbstractObject {
public:
    /*! The singleton, made on first call. */
    static JSWindow* JSClass();

    void init() override;
    void destroySharedInstance() override;

    /*! The window node of a global object made with this class; empty for any other object. */
    static SPWebKitNode getWindowNode(JSContextRef ctx, JSObjectRef object);

private:
    friend class JSAbstractObject;

    JSWindow();

    static JSWindow* sharedInstance;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
