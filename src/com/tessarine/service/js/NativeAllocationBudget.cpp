#include "com/tessarine/service/js/NativeAllocationBudget.h"

#include <JavaScriptCore/JavaScript.h>

#include "com/tessarine/service/js/WebKitContext.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

NativeAllocationBudget::NativeAllocationBudget(const std::function<void()>& collect)
    : collect(collect), remaining(BUDGET_BYTES) {}

void NativeAllocationBudget::report(int32 bytes) {
    if (bytes <= 0) {
        return;
    }
    // Widened, so that a count near the type's limit cannot wrap the budget around.
    const int64 left = static_cast<int64>(remaining) - bytes;
    if (left >= 0) {
        remaining = static_cast<int32>(left);
        return;
    }
    remaining = BUDGET_BYTES;
    if (collect) {
        collect();
    }
}

int32 NativeAllocationBudget::getRemaining() const {
    return remaining;
}

void reportNativeAllocation(int32 bytes) {
    static NativeAllocationBudget budget([] {
        // Only a hint to the engine: it collects when it sees fit.
        const JSGlobalContextRef context = WebKitContext::getInstance()->getGlobalContext();
        if (context != nullptr) {
            JSGarbageCollect(context);
        }
    });
    budget.report(bytes);
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
