#ifndef PLATFORM_CLOCK_H
#define PLATFORM_CLOCK_H

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class Clock
 The system's monotonic clock: it never jumps with changes of the wall-clock
 time, and never goes backwards.

 A headless run switches it to virtual time, which stands still until
 advance moves it: every timer of the system and every delayed call of the
 main loop then follows the frames that advance it, however fast they are
 drawn, so the run is deterministic. While no frames run, the main loop may
 move it on to its next delayed call (MainLoop::setAdvancesVirtualTimeWhenIdle).
 Any thread may read the clock; the mode is switched once, at start-up,
 before other threads read it, or by a test.
*/
class Clock {
public:
    /*! Nanoseconds since an arbitrary fixed point: the system's clock, or the virtual time in virtual mode. */
    static int64 monotonicNanoseconds();

    /*!
     The system's monotonic clock whatever the mode, for the time-outs that
     guard against waiting forever (a virtual clock that nobody advances would
     never let them expire).
    */
    static int64 systemMonotonicNanoseconds();

    /*! Switches to virtual time, which starts at the clock's current reading and then moves only by advance. */
    static void useVirtualTime();

    /*!
     Switches back to the system's clock. The clock goes on from the virtual
     time reached when that is later than the system's, so no reader ever
     sees it go backwards.
    */
    static void useSystemTime();

    /*! True while the clock is virtual. */
    static bool isVirtual();

    /*!
     Moves virtual time forward by nanoseconds; negative amounts, and any call
     while the clock is the system's, are ignored. The main loop computes its
     sleep from the clock, so advance from the main loop's thread (as the
     frame driver does): a loop asleep in another thread is not woken by it.
    */
    static void advance(int64 nanoseconds);
};

} // namespace platform

#endif
