/*
 * Replaces the global operator new and delete with versions over malloc and free that count
 * allocation requests. The forms of new end in two helpers, which add to the counter that count
 * points at. That pointer can be moved to other storage while the total carries on.
 */
#include "CountedAllocations.h"

#include <cstdlib>
#include <new>

namespace {

// Where the count is kept: here until moveAllocationCountTo, which the count made so far (the C++ library's own
// start among it) follows.
std::atomic<uint64_t> early(0);
// Both this pointer and its target are constant-initialised, so an allocation made by another
// file's static constructor already finds a working counter.
std::atomic<uint64_t>* count = &early;

void* allocate(std::size_t size) {
    count->fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which operator new must not, so a zero size asks for one byte.
    if (void* memory = std::malloc(size != 0 ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::size_t alignment) {
    count->fetch_add(1, std::memory_order_relaxed);
    void* memory = nullptr;
    // posix_memalign rejects alignments below a pointer's size: with 8-byte pointers, a request
    // for 4 is raised to 8.
    if (posix_memalign(&memory, alignment < sizeof(void*) ? sizeof(void*) : alignment, size != 0 ? size : 1) == 0) {
        return memory;
    }
    throw std::bad_alloc();
}

} // namespace

// Deleting does not lower the total, so a caller measures a stretch of code by subtracting two
// readings.
unsigned long countedAllocations() {
    return static_cast<unsigned long>(count->load());
}

void moveAllocationCountTo(void* place) {
    // Placement new allocates nothing, so the move itself is not counted.
    count = new (place) std::atomic<uint64_t>(count->load());
}

void* operator new(std::size_t size) {
    return allocate(size);
}

void* operator new[](std::size_t size) {
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, static_cast<std::size_t>(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* memory) noexcept {
    // Memory from malloc and posix_memalign alike is released with free, so the forms of delete
    // need no distinction.
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
