#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSWINDOW_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSWINDOW_H

#include <memory>

#include "com/tessarine/core/framework/NetworkStateListener.h"
#include "com/tessarine/service/js/WebKitNode.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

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
 context deletes the private data when it ends the global context. The
 initialize callback also sets "screen" and "performance" and the
 animation-frame functions "requestAnimationFrame",
 "webkitRequestAnimationFrame", "cancelRequestAnimationFrame" and
 "webkitCancelRequestAnimationFrame" (read-only).

 Values: "window" (read-only, not deletable), "self" and "top", each the
 global object itself; "innerWidth" and "innerHeight" (the application's
 pixels over the viewport scale), "devicePixelRatio" (the screen scale;
 assignments are ignored) and "orientation" (0, 180, -90 or 90 by the
 interface orientation), all read-only; the on<type> handler properties of
 the window ("onload", the touch and mouse types, "onqplxappfinish",
 "onerror", "ondeviceorientation", "ondevicemotion"). Functions, read-only
 (strict code that assigns one gets a TypeError, other code is ignored):
 "alert", "setTimeout", "setInterval", "clearTimeout", "clearInterval",
 "getComputedStyle", "scrollTo", "postMessage", "btoa", "atob"; and,
 replaceable, "addEventListener" and "removeEventListener", as the Node class has them,
 on the window node, followed for "deviceorientation" and "devicemotion"
 by the window's sensor rules (Window). No "Window" constructor is exported.

 Timers run on the context's virtual timeline: setTimeout and setInterval
 take an object callback and a delay (whole milliseconds, wrapped into the
 signed 32-bit range as browsers wrap it; NaN and negative delays are 0; a
 delay not taken as given is logged) and answer a
 Timer handle; further arguments are not passed on and code strings are not
 run. An animation-frame request keeps its function in the global object's
 "__requestAnimationFrame", whatever object the call was made on, where
 the timeline finds it at the next frame.

 The class listens to the system information's network state while it
 exists (between init and releaseClass) and sends "online" or "offline",
 without an event object, to the document, the window and the body.

 Unlike the other binding classes, the class keeps the engine's automatic
 prototype: the global object's prototype chain then ends in
 Object.prototype, as scripts expect of the global object.

 Main thread only; no function raises a script exception for bad
 arguments (see each function's comment in the source).
*/
class JSWindow : public JSBindingClass<JSWindow>, public com::tessarine::core::framework::NetworkStateListener {
public:
    /*! Registers the network listener with the application's system information, then makes the class. */
    void init() override;

    /*! Unregisters the network listener, then releases the class. */
    void releaseClass() override;

    /*! Sends "online" (reachable) or "offline" to the document's, the window's and the body's listeners. */
    void notifyNetworkStateChanged(bool reachable) override;

    /*! The window node of a global object made with this class; empty for any other object. */
    static SPWebKitNode getWindowNode(JSContextRef ctx, JSObjectRef object);

private:
    /*! What the system information holds: it forwards to the singleton, which it does not own. */
    class NetworkListenerHelper final : public com::tessarine::core::framework::NetworkStateListener {
    public:
        explicit NetworkListenerHelper(JSWindow* window);
        void notifyNetworkStateChanged(bool reachable) override;

    private:
        JSWindow* const window;
    };

    std::shared_ptr<com::tessarine::core::framework::NetworkStateListener> networkListener;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
