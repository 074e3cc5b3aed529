#include "platform/LargeBlock.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace platform {

namespace {

// The size of a huge page on x86-64 and arm64; blocks from this size on are mapped on their own.
const size_t HUGE_PAGE = 2 * 1024 * 1024;

size_t mappedLength(size_t size) {
    return (size + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
}

} // namespace

void* LargeBlock::allocate(size_t size) {
    if (size < HUGE_PAGE) {
        return std::malloc(size > 0 ? size : 1);
    }
    const size_t length = mappedLength(size);
    if (length < size || length + HUGE_PAGE < length) {
        return nullptr;
    }
    // One huge page more than needed, so that a start on a huge-page boundary lies within; the rest goes back.
    void* const mapped = mmap(nullptr, length + HUGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    if (start + HUGE_PAGE > aligned) {
        munmap(reinterpret_cast<void*>(aligned + length), start + HUGE_PAGE - aligned);
    }
    void* const block = reinterpret_cast<void*>(aligned);
    // Both are advice: a kernel without huge pages, or too old to populate, still gives a working block.
    madvise(block, length, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    if (madvise(block, length, MADV_POPULATE_WRITE) != 0 && errno == ENOMEM) {
        // Better no block now than a process ended by the kernel while it fills one.
        munmap(block, length);
        return nullptr;
    }
#endif
    return block;
}

void LargeBlock::release(void* block, size_t size) {
    if (block == nullptr) {
        return;
    }
    if (size < HUGE_PAGE) {
        std::free(block);
        return;
    }
    munmap(block, mappedLength(size));
}

} // namespace platform
