/*
 * Implements the Event objects given to script listeners, each backed by an EventData record that
 * finalize deletes. The record stores bare script references, which the garbage collector does not
 * see, so holdReferences copies them into the slots of a hidden holder object that hangs on the
 * event. Getters that hand out such references go through heldData, which first confirms that the
 * holder is still in place; getters of plain values read the record directly. Whoever writes a
 * target or a touch list must call holdReferences afterwards, or those getters answer null or an
 * empty array.
 */
#include "com/tessarine/service/js/core/JSEvent.h"

#include <exception>
#include <vector>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "com/tessarine/service/js/utils/ScopedJSString.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using utils::JSUtilities;

namespace {

// The event's property naming the holder of its references: hidden from enumeration, never deleted.
const char* const referencesProperty = "__eventReferences";

const JSPropertyAttributes valueAttributes = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete;
// What a holder's slots are: fixed once written, so no script can drop a reference the record relies on.
const JSPropertyAttributes slotAttributes =
    kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete | kJSPropertyAttributeDontEnum;

// Scripts get an array built for this read, so changing it does not alter the record's list.
JSObjectRef touchArray(JSContextRef ctx, const std::vector<JSValueRef>& touches) {
    return JSUtilities::createJSArrayFromVector(ctx, touches);
}

} // namespace

JSEvent::JSEvent() : JSBindingClass(false), referencesClass(nullptr) {
}

// Has to run before any event is made: getEventData answers null while there is no class, and
// makeDefaultEvent and makeTouchObject rely on getting a record.
void JSEvent::init() {
    static const JSStaticValue values[] = {
        {"type", bindingGetter<getType>, nullptr, valueAttributes},
        {"identifier", bindingGetter<getIdentifier>, nullptr, valueAttributes},
        {"timeStamp", bindingGetter<getTimeStamp>, nullptr, valueAttributes},
        {"target", bindingGetter<getTarget>, nullptr, valueAttributes},
        {"currentTarget", bindingGetter<getCurrentTarget>, nullptr, valueAttributes},
        {"pageX", bindingGetter<getX>, nullptr, valueAttributes},
        {"clientX", bindingGetter<getX>, nullptr, valueAttributes},
        {"screenX", bindingGetter<getX>, nullptr, valueAttributes},
        {"pageY", bindingGetter<getY>, nullptr, valueAttributes},
        {"clientY", bindingGetter<getY>, nullptr, valueAttributes},
        {"screenY", bindingGetter<getY>, nullptr, valueAttributes},
        {"cancelable", bindingGetter<getCancelable>, nullptr, valueAttributes},
        {"bubbles", bindingGetter<getBubbles>, nullptr, valueAttributes},
        {"altKey", bindingGetter<getFalse>, nullptr, valueAttributes},
        {"shiftKey", bindingGetter<getFalse>, nullptr, valueAttributes},
        {"metaKey", bindingGetter<getFalse>, nullptr, valueAttributes},
        {"ctrKey", bindingGetter<getFalse>, nullptr, valueAttributes},
        {"targetTouches", bindingGetter<getTargetTouches>, nullptr, valueAttributes},
        {"changedTouches", bindingGetter<getChangedTouches>, nullptr, valueAttributes},
        {"touches", bindingGetter<getTouches>, nullptr, valueAttributes},
        {nullptr, nullptr, nullptr, 0},
    };
    static const JSStaticFunction functions[] = {
        {"preventDefault", bindingFunction<doNothing>, kJSPropertyAttributeReadOnly},
        {"cancelBubble", bindingFunction<doNothing>, kJSPropertyAttributeReadOnly},
        {"stopPropagation", bindingFunction<stopPropagation>, kJSPropertyAttributeReadOnly},
        {"initEvent", bindingFunction<initEvent>, kJSPropertyAttributeReadOnly},
        {"initMouseEvent", bindingFunction<initMouseEvent>, kJSPropertyAttributeReadOnly},
        {nullptr, nullptr, 0},
    };
    // Only finalize is passed: the record is attached when the object is made, so no initialize
    // callback is needed.
    defineClass("Event", values, functions, nullptr, finalize);

    // The holder class has no finalizer on purpose of ownership: a holder's private data only
    // borrows the event's record, and deleting it here as well as in JSEvent::finalize would free
    // it twice.
    JSClassDefinition holder = kJSClassDefinitionEmpty;
    holder.className = "EventReferences";
    referencesClass = JSClassCreate(&holder);
}

void JSEvent::releaseClass() {
    // Balances the JSClassCreate in init. The test and the reset let this step run before init, or
    // twice, without releasing anything wrongly; the Event class itself is left to the base class.
    if (referencesClass != nullptr) {
        JSClassRelease(referencesClass);
        referencesClass = nullptr;
    }
    JSAbstractObject::releaseClass();
}

JSObjectRef JSEvent::makeObject(JSContextRef ctx) {
    // The new object takes over the record, and finalize deletes it when the object is collected.
    return makeObjectWithPrivate(ctx, new EventData());
}

JSObjectRef JSEvent::makeDefaultEvent(JSContextRef ctx, JSObjectRef target, const std::string& type) {
    const JSObjectRef event = makeObject(ctx);
    EventData* data = getEventData(ctx, event);
    data->target = target;
    data->currentTarget = target;
    data->type = type;
    // Must follow the writes above, because it copies what the record holds at this moment. Target
    // and current target are the same object here and fill slots "0" and "1".
    holdReferences(ctx, event);
    return event;
}

JSObjectRef JSEvent::makeTouchObject(JSContextRef ctx, JSObjectRef target, float32 x, float32 y, uint32 identifier,
                                     const std::string& type) {
    const JSObjectRef event = makeObject(ctx);
    EventData* data = getEventData(ctx, event);
    data->pageX = x;
    data->pageY = y;
    // The current target stays null, so getCurrentTarget answers this target instead and the
    // holder gets a single slot, "0".
    data->target = target;
    data->identifier = identifier;
    data->type = type;
    holdReferences(ctx, event);
    return event;
}

EventData* JSEvent::getEventData(JSContextRef ctx, JSObjectRef object) {
    // The class is checked before the cast because private data of another class's object would be
    // of another type. The null tests come first, since the class check needs both an object and a
    // class.
    if (object == nullptr || classRef == nullptr || !JSValueIsObjectOfClass(ctx, object, classRef)) {
        return nullptr;
    }
    return static_cast<EventData*>(JSObjectGetPrivate(object));
}

void JSEvent::updateTimeStamp(EventData* data) {
    if (data != nullptr) {
        data->timeStamp = EventData::now();
    }
}

void JSEvent::holdReferences(JSContextRef ctx, JSObjectRef event) {
    EventData* data = getEventData(ctx, event);
    if (data == nullptr) {
        return;
    }
    // A new holder each time: its slots are fixed once written, and the record remembers which holder is current.
    const JSObjectRef holder = JSObjectMake(ctx, referencesClass, data);
    // The collector scans neither this vector nor the record, so the caller must keep the values
    // reachable until this method returns.
    std::vector<JSValueRef> held;
    if (data->target != nullptr) {
        held.push_back(data->target);
    }
    if (data->currentTarget != nullptr) {
        held.push_back(data->currentTarget);
    }
    // Duplicates are kept, as each slot only has to keep its value alive. A target, a current
    // target and one touch present in both changedTouches and touches give four entries, in slots
    // "0" to "3".
    for (const std::vector<JSValueRef>* list : {&data->targetTouches, &data->changedTouches, &data->touches}) {
        held.insert(held.end(), list->begin(), list->end());
    }
    for (size_t i = 0; i < held.size(); ++i) {
        const utils::ScopedJSString slot(std::to_string(i).c_str());
        JSObjectSetProperty(ctx, holder, slot.get(), held[i], slotAttributes, nullptr);
    }
    const utils::ScopedJSString name(referencesProperty);
    JSValueRef exception = nullptr;
    // Not read-only, unlike the slots, since a later call has to put a new holder under the same
    // name. A script can write it too, which is why referencesHeld compares it with the record.
    JSObjectSetProperty(ctx, event, name.get(), holder, kJSPropertyAttributeDontEnum | kJSPropertyAttributeDontDelete,
                        &exception);
    // Without a holder on the event nothing keeps the references alive. Clearing the field makes
    // referencesHeld answer false for a record that names any, so the getters do not hand them
    // out.
    if (exception != nullptr) {
        JSUtilities::PrintException(ctx, exception, "Hold event references", "", false, nullptr);
        data->references = nullptr;
        return;
    }
    // Set only once the event really carries the holder, so a non-null value means that the hold
    // succeeded.
    data->references = holder;
}

// A false answer means the record's references may already have been collected and must not be
// returned to scripts.
bool JSEvent::referencesHeld(JSContextRef ctx, JSObjectRef event, const EventData* data) {
    if (data->references == nullptr) {
        // Nothing was ever held: the record refers to nothing that could be collected.
        return data->target == nullptr && data->currentTarget == nullptr && data->targetTouches.empty() &&
               data->changedTouches.empty() && data->touches.empty();
    }
    const utils::ScopedJSString name(referencesProperty);
    JSValueRef exception = nullptr;
    // The address alone would not be enough: once a holder is collected, its address can be given
    // to a new object, so the class and the record it names are checked as well.
    const JSValueRef holder = JSObjectGetProperty(ctx, event, name.get(), &exception);
    // Compared as addresses first; only a holder of this record made by holdReferences passes the rest.
    return exception == nullptr && holder == data->references && JSValueIsObjectOfClass(ctx, holder, referencesClass) &&
           JSObjectGetPrivate(const_cast<JSObjectRef>(holder)) == data;
}

const EventData* JSEvent::heldData(JSContextRef ctx, JSObjectRef object) {
    JSEvent* events = JSClass();
    const EventData* data = events->getEventData(ctx, object);
    // Both a non-Event and an event whose holder no longer matches give null, but only the second
    // is logged.
    if (data == nullptr || !events->referencesHeld(ctx, object, data)) {
        if (data != nullptr) {
            QPLX_LOG_DEBUG_MODULE("JS", "An event's references were replaced by a script: it answers none");
        }
        return nullptr;
    }
    return data;
}

JSValueRef JSEvent::getType(const BindingCall& call) {
    const EventData* data = JSClass()->getEventData(call.ctx, call.self);
    return call.makeString(data != nullptr ? data->type : std::string());
}

JSValueRef JSEvent::getIdentifier(const BindingCall& call) {
    const EventData* data = JSClass()->getEventData(call.ctx, call.self);
    return call.makeNumber(data != nullptr ? data->identifier : 0);
}

JSValueRef JSEvent::getTimeStamp(const BindingCall& call) {
    const EventData* data = JSClass()->getEventData(call.ctx, call.self);
    return call.makeNumber(data != nullptr ? static_cast<double>(data->timeStamp) : 0.0);
}

JSValueRef JSEvent::getTarget(const BindingCall& call) {
    const EventData* data = heldData(call.ctx, call.self);
    if (data == nullptr || data->target == nullptr) {
        return call.makeNull();
    }
    return data->target;
}

JSValueRef JSEvent::getCurrentTarget(const BindingCall& call) {
    const EventData* data = heldData(call.ctx, call.self);
    if (data == nullptr) {
        return call.makeNull();
    }
    // Events from makeTouchObject take the fallback, as they never get a current target there.
    const JSObjectRef current = data->currentTarget != nullptr ? data->currentTarget : data->target;
    return current != nullptr ? static_cast<JSValueRef>(current) : call.makeNull();
}

JSValueRef JSEvent::getX(const BindingCall& call) {
    const EventData* data = JSClass()->getEventData(call.ctx, call.self);
    return call.makeNumber(data != nullptr ? static_cast<double>(data->pageX) : 0.0);
}

JSValueRef JSEvent::getY(const BindingCall& call) {
    const EventData* data = JSClass()->getEventData(call.ctx, call.self);
    return call.makeNumber(data != nullptr ? static_cast<double>(data->pageY) : 0.0);
}

JSValueRef JSEvent::getCancelable(const BindingCall& call) {
    const EventData* data = JSClass()->getEventData(call.ctx, call.self);
    return call.makeBoolean(data != nullptr && data->cancelable);
}

JSValueRef JSEvent::getBubbles(const BindingCall& call) {
    const EventData* data = JSClass()->getEventData(call.ctx, call.self);
    return call.makeBoolean(data != nullptr && data->bubbles);
}

JSValueRef JSEvent::getFalse(const BindingCall& call) {
    return call.makeBoolean(false);
}

JSValueRef JSEvent::getTargetTouches(const BindingCall& call) {
    const EventData* data = heldData(call.ctx, call.self);
    // An event whose references are no longer held reads as having no touches, so the script still
    // receives an array.
    return touchArray(call.ctx, data != nullptr ? data->targetTouches : std::vector<JSValueRef>());
}

JSValueRef JSEvent::getChangedTouches(const BindingCall& call) {
    const EventData* data = heldData(call.ctx, call.self);
    return touchArray(call.ctx, data != nullptr ? data->changedTouches : std::vector<JSValueRef>());
}

JSValueRef JSEvent::getTouches(const BindingCall& call) {
    const EventData* data = heldData(call.ctx, call.self);
    return touchArray(call.ctx, data != nullptr ? data->touches : std::vector<JSValueRef>());
}

JSValueRef JSEvent::doNothing(const BindingCall& call) {
    return call.undefined();
}

JSValueRef JSEvent::stopPropagation(const BindingCall& call) {
    EventData* data = JSClass()->getEventData(call.ctx, call.self);
    if (data != nullptr) {
        // Only marks the record; initEvent and updateTimeStamp leave the mark as it is.
        data->propagationStopped = true;
    }
    return call.undefined();
}

JSValueRef JSEvent::initEvent(const BindingCall& call) {
    EventData* data = JSClass()->getEventData(call.ctx, call.self);
    if (data == nullptr || call.count == 0) {
        return call.undefined();
    }
    data->type = call.string(0);
    // Omitted arguments keep the earlier values: initEvent("click", true) sets type and bubbles
    // and leaves cancelable alone. No reference changes here, so holdReferences is not needed.
    if (call.count > 1) {
        data->bubbles = call.boolean(1);
    }
    if (call.count > 2) {
        data->cancelable = call.boolean(2);
    }
    return call.undefined();
}

JSValueRef JSEvent::initMouseEvent(const BindingCall& call) {
    static const size_t leastArguments = 12;
    JSEvent* events = JSClass();
    EventData* data = events->getEventData(call.ctx, call.self);
    // With fewer than twelve arguments nothing is changed. Arguments 0 to 6 are read below; the
    // others only have to be present.
    if (data == nullptr || call.count < leastArguments) {
        return call.undefined();
    }
    data->type = call.string(0);
    data->bubbles = call.boolean(1);
    data->cancelable = call.boolean(2);
    // The conversion throws when argument 3 is not an object, and a C++ exception must not travel
    // up into JavaScriptCore, which made this call.
    try {
        data->target = JSUtilities::ArgToObjectCheckType(call.ctx, call.count, call.args, 3);
    } catch (const std::exception&) {
        // A view that is no object ends the call quietly; what is set above stays.
        return call.undefined();
    }
    // Renews the holder for the new target. On a blank event that was never held, leaving this out
    // would make target read as null.
    events->holdReferences(call.ctx, call.self);
    // The record has no field for detail, so it becomes an ordinary property of the event object.
    JSUtilities::setPropertyAsValue(call.ctx, call.self, "detail", call.args[4], false);
    data->pageX = static_cast<float32>(call.number(5));
    data->pageY = static_cast<float32>(call.number(6));
    return call.undefined();
}

// Runs during garbage collection, so it frees only the record and does not touch the script values
// it names, which may be gone already. A null record is fine to delete.
void JSEvent::finalize(JSObjectRef object) {
    delete static_cast<EventData*>(JSObjectGetPrivate(object));
    JSObjectSetPrivate(object, nullptr);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
