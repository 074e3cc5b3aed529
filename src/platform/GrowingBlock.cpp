#include "platform/GrowingBlock.h"

#include <sys/mman.h>

namespace platform {

const size_t GrowingBlock::STEP;

GrowingBlock::GrowingBlock() : start(nullptr), reserved(0), held(0) {
}

GrowingBlock::~GrowingBlock() {
    if (start != nullptr) {
        munmap(start, reserved);
    }
}

size_t GrowingBlock::heldFor(size_t size) {
    return size / STEP * STEP + (size % STEP != 0 ? STEP : 0);
}

bool GrowingBlock::reserve(size_t largest) {
    const size_t length = heldFor(largest > 0 ? largest : 1);
    if (length < largest) {
        return false;
    }
    // Addresses only: memory that cannot be touched is neither allocated nor counted against the system's commit
    // limit until a step is opened by grow.
    void* const mapped = mmap(nullptr, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return false;
    }
    if (start != nullptr) {
        munmap(start, reserved);
    }
    start = static_cast<uint8*>(mapped);
    reserved = length;
    held = 0;
    return true;
}

bool GrowingBlock::enlarge(size_t largest) {
    if (start == nullptr) {
        return reserve(largest);
    }
    const size_t length = heldFor(largest);
    if (length < largest) {
        return false;
    }
    if (length <= reserved) {
        return true;
    }
    // The addresses after the block are seldom free (new mappings go below the older ones): the block moves.
    void* const mapped = mmap(nullptr, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return false;
    }
    // The kernel moves the pages themselves over the head of the new reservation: no byte is copied and no more
    // memory is held, however large the block.
    if (held > 0 && mremap(start, held, held, MREMAP_MAYMOVE | MREMAP_FIXED, mapped) == MAP_FAILED) {
        munmap(mapped, length);
        return false;
    }
    if (held < reserved) {
        munmap(start + held, reserved - held);
    }
    start = static_cast<uint8*>(mapped);
    reserved = length;
    return true;
}

bool GrowingBlock::grow(size_t size) {
    if (size <= held) {
        return true;
    }
    const size_t wanted = heldFor(size);
    if (start == nullptr || wanted > reserved || wanted < size) {
        return false;
    }
    // The system refuses (ENOMEM) where it keeps a strict account of memory and has none left for the step.
    if (mprotect(start + held, wanted - held, PROT_READ | PROT_WRITE) != 0) {
        return false;
    }
    held = wanted;
    return true;
}

void GrowingBlock::shrink(size_t size) {
    const size_t kept = heldFor(size);
    if (start == nullptr || kept >= held) {
        return;
    }
    // The pages go back to the system at once; closed again, they count against nothing.
    madvise(start + kept, held - kept, MADV_DONTNEED);
    mprotect(start + kept, held - kept, PROT_NONE);
    held = kept;
}

} // namespace platform
