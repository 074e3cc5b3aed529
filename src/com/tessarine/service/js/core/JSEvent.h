#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSEVENT_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSEVENT_H

#include <string>

#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/EventData.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSEvent
 The binding class "Event": every event handed to script listeners. Its
 native half is an EventData record, the object's private data. There is
 no global constructor; native code makes events with makeObject,
 makeDefaultEvent and makeTouchObject.

 Read-only values: type, identifier, timeStamp, target, currentTarget (the
 target when none is set), pageX, clientX and screenX (all the point's x),
 pageY, clientY and screenY, cancelable, bubbles, altKey, shiftKey, metaKey
 and ctrKey (always false; there is no ctrlKey), and targetTouches,
 changedTouches and touches (a new Array on every read). Functions:
 preventDefault and cancelBubble (do nothing), stopPropagation, initEvent,
 initMouseEvent. No function raises a script exception.

 The record's target, current target and touches stay reachable from the
 event object itself (holdReferences), not through protection, so that an
 event held by a node does not keep its targets alive beyond the event.
 Main thread only.
*/
class JSEvent : public JSBindingClass<JSEvent> {
public:
    void init() override;
    void releaseClass() override;

    /*! A blank Event: a new record, no target, empty type. */
    JSObjectRef makeObject(JSContextRef ctx) override;

    /*! An Event of type whose target and current target are target: the default event of a dispatch. */
    JSObjectRef makeDefaultEvent(JSContextRef ctx, JSObjectRef target, const std::string& type);

    /*! An Event of type at (x, y) for the touch identifier on target (current target left unset). */
    JSObjectRef makeTouchObject(JSContextRef ctx, JSObjectRef target, float32 x, float32 y, uint32 identifier,
                                const std::string& type);

    /*! The record of an Event object; null for anything else. */
    EventData* getEventData(JSContextRef ctx, JSObjectRef object);

    /*! Sets the record's time stamp to now; the routing calls it before it reuses an event. */
    static void updateTimeStamp(EventData* data);

    /*!
     Keeps the record's target, current target and touches reachable from
     event: call it after writing any of them. Does nothing for an object
     that is not an Event.
    */
    void holdReferences(JSContextRef ctx, JSObjectRef event);

protected:
    JSEvent();

private:
    // True while the references the record names are the ones holdReferences last kept on event.
    bool referencesHeld(JSContextRef ctx, JSObjectRef event, const EventData* data);
    // The record of object when its references are still held; null otherwise.
    static const EventData* heldData(JSContextRef ctx, JSObjectRef object);

    static JSValueRef getType(const BindingCall& call);
    static JSValueRef getIdentifier(const BindingCall& call);
    static JSValueRef getTimeStamp(const BindingCall& call);
    static JSValueRef getTarget(const BindingCall& call);
    static JSValueRef getCurrentTarget(const BindingCall& call);
    static JSValueRef getX(const BindingCall& call);
    static JSValueRef getY(const BindingCall& call);
    static JSValueRef getCancelable(const BindingCall& call);
    static JSValueRef getBubbles(const BindingCall& call);
    static JSValueRef getFalse(const BindingCall& call);
    static JSValueRef getTargetTouches(const BindingCall& call);
    static JSValueRef getChangedTouches(const BindingCall& call);
    static JSValueRef getTouches(const BindingCall& call);

    static JSValueRef doNothing(const BindingCall& call);
    static JSValueRef stopPropagation(const BindingCall& call);
    static JSValueRef initEvent(const BindingCall& call);
    static JSValueRef initMouseEvent(const BindingCall& call);

    static void finalize(JSObjectRef object);

    // The class of the objects that hold an event's references; their private data names the record they serve.
    JSClassRef referencesClass;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
