#ifndef PLATFORM_CLOCK_H
#define PLATFORM_CLOCK_H

#include "com/tessarine/core/Types.h"

namespace platform {

/*!
 @class Clock
 The system's monotonic clock: it never jumps with changes of the wall-clock time.
*/
class Clock {
public:
    /*! Nanoseconds since an arbitrary fixed point (the machine's start). */
    static int64 monotonicNanoseconds();
};

} // namespace platform

#endif
