/*
 * Asks the kernel by raw system call, caching nothing.
 */
#include "platform/Thread.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

uint64 Thread::currentKernelId() {
    // gettid cannot fail, so no -1 reaches the cast.
    return static_cast<uint64>(syscall(SYS_gettid));
}

} // namespace platform
