#ifndef COM_TESSARINE_SERVICE_JS_CONTEXTDESTROYLISTENER_H
#define COM_TESSARINE_SERVICE_JS_CONTEXTDESTROYLISTENER_H

namespace com {
namespace tessarine {
namespace service {
namespace js {

class WebKitContext;

/*!
 @class ContextDestroyListener
 A native object holding engine values, told before the global context is
 released so that it lets go of them while the engine still lives. It
 registers itself with WebKitContext::addContextDestroyListener and removes
 itself before it goes. Main thread only.
*/
class ContextDestroyListener {
public:
    virtual ~ContextDestroyListener();

    /*! The global context of context is about to be released. */
    virtual void contextDestroyed(WebKitContext* context) = 0;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
