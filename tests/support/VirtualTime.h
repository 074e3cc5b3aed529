#ifndef TESTS_SUPPORT_VIRTUALTIME_H
#define TESTS_SUPPORT_VIRTUALTIME_H

#include "platform/Clock.h"

namespace testsupport {

/*!
 The clock made virtual, as a headless run makes it, for as long as this
 lives: it then moves only by platform::Clock::advance. Made before what
 reads the clock and ended after it.
*/
struct VirtualTime {
    VirtualTime() { platform::Clock::useVirtualTime(); }
    ~VirtualTime() { platform::Clock::useSystemTime(); }
    VirtualTime(const VirtualTime&) = delete;
    VirtualTime& operator=(const VirtualTime&) = delete;
};

} // namespace testsupport

#endif
