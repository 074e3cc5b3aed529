#include "com/tessarine/service/js/core/WebGLMemoryCharges.h"

#include <limits>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

bool WebGLMemoryCharges::charge(com::tessarine::core::util::MemoryBudget& budget, Kind kind, uint32 name,
                                uint32 target, int32 level, uint64 bytes) {
    const Key key(kind, name, target, level);
    if (bytes == 0) {
        charges.erase(key);
        return true;
    }
    com::tessarine::core::util::MemoryBudget::Charge& held = charges[key];
    if (budget.take(bytes, held)) {
        return true;
    }
    if (held.getBytes() == 0) {
        charges.erase(key);
    }
    return false;
}

void WebGLMemoryCharges::forget(Kind kind, uint32 name) {
    const auto first = charges.lower_bound(Key(kind, name, 0, std::numeric_limits<int32>::min()));
    const auto last = charges.upper_bound(
        Key(kind, name, std::numeric_limits<uint32>::max(), std::numeric_limits<int32>::max()));
    charges.erase(first, last);
}

void WebGLMemoryCharges::clear() {
    charges.clear();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
