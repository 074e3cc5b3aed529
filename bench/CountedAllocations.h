#ifndef BENCH_COUNTEDALLOCATIONS_H
#define BENCH_COUNTEDALLOCATIONS_H

#include <atomic>
#include <cstdint>

/*!
 The system's heap allocations so far: a program linked with
 CountedAllocations.cpp replaces every form of operator new with one that
 counts.
*/
unsigned long countedAllocations();

/*!
 Keeps the count at place from now on, starting from the count so far: a
 shared mapping of a file, say, where it outlives the program. place must be
 suitably aligned and stay valid; called before other threads allocate.
*/
void moveAllocationCountTo(void* place);

#endif
