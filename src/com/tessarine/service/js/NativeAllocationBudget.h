#ifndef COM_TESSARINE_SERVICE_JS_NATIVEALLOCATIONBUDGET_H
#define COM_TESSARINE_SERVICE_JS_NATIVEALLOCATIONBUDGET_H

#include <functional>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class NativeAllocationBudget
 Counts the native memory that script objects cause (images, canvases, image
 data) and asks for a garbage collection once a budget is spent, so that
 unreachable wrappers are finalised and their large buffers freed. The
 engine cannot see those buffers behind small script objects.

 Main thread only; unsynchronised.
*/
class NativeAllocationBudget {
public:
    /*! The budget, 2 MiB. */
    static const int32 BUDGET_BYTES = 2097152;

    /*! A full budget; collect runs whenever it is spent. */
    explicit NativeAllocationBudget(const std::function<void()>& collect);

    /*!
     Takes bytes from the budget; 0 or a negative count is ignored. When the
     budget falls below 0 it is filled again (the overshoot is forgotten) and
     a collection is requested.
    */
    void report(int32 bytes);

    /*! What is left of the budget. */
    int32 getRemaining() const;

private:
    std::function<void()> collect;
    int32 remaining;
};

/*!
 Reports bytes just allocated natively on behalf of a script object to the
 process-wide budget, whose collections run on the WebKitContext's global
 context (none while there is no context). Main thread only.
*/
void reportNativeAllocation(int32 bytes);

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
