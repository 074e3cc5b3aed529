#ifndef BENCH_COUNTEDALLOCATIONS_H
#define BENCH_COUNTEDALLOCATIONS_H

/*!
 The system's heap allocations so far: a benchmark linked with
 CountedAllocations.cpp replaces operator new with one that counts.
*/
unsigned long countedAllocations();

#endif
