#ifndef COM_TESSARINE_SERVICE_JS_CORE_EVENTDATA_H
#define COM_TESSARINE_SERVICE_JS_CORE_EVENTDATA_H

#include <JavaScriptCore/JavaScript.h>

#include <string>
#include <vector>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class EventData
 The native record of a script Event object, owned by that object (its
 private data) and deleted when the engine collects it.

 target, currentTarget and the touch lists are plain engine references: the
 record does not keep them alive. Whoever writes them calls
 JSEvent::holdReferences next, which keeps them reachable from the event
 object itself. Main thread only.
*/
class EventData {
public:
    /*! A new record: bubbles and cancelable, no target, empty type, time stamp now. */
    EventData();

    /*! Milliseconds since the Unix epoch now: whole seconds times 1000 plus the microseconds divided by 1000. */
    static uint64 now();

    bool propagationStopped;
    bool bubbles;
    bool cancelable;
    float32 pageX;
    float32 pageY;
    JSObjectRef target;
    JSObjectRef currentTarget; // when null, scripts read target
    std::string type;
    uint32 identifier;
    std::vector<JSValueRef> targetTouches;
    std::vector<JSValueRef> changedTouches;
    std::vector<JSValueRef> touches;
    uint64 timeStamp;
    // The holder of the references above that JSEvent::holdReferences made last; never dereferenced.
    JSObjectRef references;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
