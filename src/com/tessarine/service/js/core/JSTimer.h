#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSTIMER_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSTIMER_H

#include "com/tessarine/core/Types.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSTimer
 The binding class "Timer" of the handles that setTimeout and setInterval
 answer: an object without properties whose private data is the heap-held
 id of its timer on the virtual timeline, deleted by the finalizer. The id
 stays after the timer ran or was cleared; clearing with it again finds
 nothing. No constructor is exported. Main thread only.
*/
class JSTimer : public JSBindingClass<JSTimer> {
public:
    void init() override;

    /*! A new Timer handle carrying id. */
    static JSObjectRef makeTimerObject(JSContextRef ctx, int32 id);

    /*! The id a Timer handle carries; 0, which is never a timer's id, for any other object. */
    static int32 getTimerId(JSContextRef ctx, JSObjectRef object);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
