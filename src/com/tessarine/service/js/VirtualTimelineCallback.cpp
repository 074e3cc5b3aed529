/*
 * Builds a timer record, wrapping the script function in a shared JSProtectedObject; whoever
 * copies that pointer keeps the wrapper alive beyond the record itself.
 */
#include "com/tessarine/service/js/VirtualTimelineCallback.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

VirtualTimelineCallback::VirtualTimelineCallback(int32 id, JSContextRef ctx, JSObjectRef function, int32 delayMs,
                                                 bool repeat, int64 due)
    : id(id), function(std::make_shared<JSProtectedObject>(ctx, function)), due(due), period(delayMs),
      repeat(repeat) {}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
