#ifndef VANTRO_THREADING_TIMEOUT_H
#define VANTRO_THREADING_TIMEOUT_H

#include <chrono>

#include "com/tessarine/core/Types.h"

namespace vantro {
namespace threading {

/*!
 A wait of seconds as whole microseconds (the product taken in float32 and
 truncated). Negative and NaN waits are no wait; very long ones are cut to
 about 31 years, so that a deadline on the steady clock can never overflow.
*/
inline std::chrono::microseconds timeout(float32 seconds) {
    const float32 microseconds = seconds * 1000000.0f;
    const float32 longest = 1.0e15f;
    if (!(microseconds > 0.0f)) {
        return std::chrono::microseconds(0);
    }
    if (microseconds >= longest) {
        return std::chrono::microseconds(static_cast<int64>(longest));
    }
    return std::chrono::microseconds(static_cast<int64>(microseconds));
}

} // namespace threading
} // namespace vantro

#endif
