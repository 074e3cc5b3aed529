#ifndef PLATFORM_THREAD_H
#define PLATFORM_THREAD_H

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class Thread
 What the operating system says about the calling thread.
*/
class Thread {
public:
    /*! The kernel's numeric id of the calling thread (what ps and gdb show). */
    static uint64 currentKernelId();
};

} // namespace platform

#endif
