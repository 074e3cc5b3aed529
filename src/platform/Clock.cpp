#include "platform/Clock.h"

#include <time.h>

namespace platform {

int64 Clock::monotonicNanoseconds() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace platform
