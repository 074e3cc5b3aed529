#ifndef COM_TESSARINE_SERVICE_JS_VIRTUALTIMELINECALLBACK_H
#define COM_TESSARINE_SERVICE_JS_VIRTUALTIMELINECALLBACK_H

#include <JavaScriptCore/JavaScript.h>

#include <memory>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/service/js/JSProtectedObject.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

class VirtualTimelineCallback;
typedef std::shared_ptr<VirtualTimelineCallback> SPVirtualTimelineCallback;

/*!
 @class VirtualTimelineCallback
 One timer of the virtual timeline: a setTimeout (repeat false) or a
 setInterval (repeat true). The script function stays protected from
 garbage collection for as long as the timer exists. Main thread only.
*/
class VirtualTimelineCallback {
public:
    /*! Protects function in ctx; period is delayMs, and the timer fires once the timeline's time reaches due. */
    VirtualTimelineCallback(int32 id, JSContextRef ctx, JSObjectRef function, int32 delayMs, bool repeat, int64 due);

    VirtualTimelineCallback(const VirtualTimelineCallback&) = delete;
    VirtualTimelineCallback& operator=(const VirtualTimelineCallback&) = delete;

    /*! The timer's id. */
    const int32 id;
    /*! The script function, protected while the timer exists. */
    const SPJSProtectedObject function;
    /*! The timeline's virtual time (in milliseconds) from which on it is due. */
    int64 due;
    /*! The delay given at registration; an interval starts again from it after each call. */
    const int32 period;
    /*! True for an interval, false for a one-shot timeout. */
    const bool repeat;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
