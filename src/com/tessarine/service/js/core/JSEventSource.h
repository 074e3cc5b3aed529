#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSEVENTSOURCE_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSEVENTSOURCE_H

#include "com/tessarine/service/js/core/ConstantsPrototype.h"
#include "com/tessarine/service/js/core/JSAbstractObject.h"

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
class JSEventSource : public JSAbstractObject {
public:
    /*! The singleton, made on first call. */
    static JSEventSource* JSClass();

    /*! Makes the class, with the Node class as its parent. */
    void init() override;
    void destroySharedInstance() override;

    /*! Sets the global "EventSource" and makes the prototype of the three state constants. */
    void exportConstructor(JSContextRef ctx) override;

    /*! Releases the constants' prototype, then the class handle. */
    void releaseClass() override;

    /*! Gives a new source object the prototype of the state constants. */
    void applyConstants(JSContextRef ctx, JSObjectRef object) const;

private:
    friend class JSAbstractObject;

    JSEventSource();

    ConstantsPrototype states;

    static JSEventSource* sharedInstance;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
