#ifndef TESTS_SUPPORT_STACKCLEARING_H
#define TESTS_SUPPORT_STACKCLEARING_H

#include <cstring>

namespace testsupport {

// The collector takes any word on the stack that looks like an object's address for a reference to it. Calls that
// ended leave such words below the live frames, where the collection's own frames then lie without overwriting them
// all: this zeroes that stretch first.
__attribute__((noinline)) inline void clearStackBelowCaller() {
    char stretch[64 * 1024];
    explicit_bzero(stretch, sizeof stretch);
    asm volatile("" : : "r"(stretch) : "memory");
}

} // namespace testsupport

#endif
