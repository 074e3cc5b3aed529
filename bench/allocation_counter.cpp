// Counts a program's heap allocations from outside it: loaded first into a
// program (LD_PRELOAD), its CountedAllocations.cpp replaces operator new, and
// the count is kept in the file that PEVRIXJS_ALLOCATIONS_FILE names. The
// count lives in a shared mapping of that file, so it is there however the
// program ends; a reader takes it as an unsigned 64-bit number in the
// machine's byte order.

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "CountedAllocations.h"

namespace {

__attribute__((constructor)) void mapCount() {
    const char* const path = std::getenv("PEVRIXJS_ALLOCATIONS_FILE");
    if (path == nullptr) {
        return;
    }
    const int file = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (file < 0) {
        return;
    }
    if (ftruncate(file, sizeof(uint64_t)) != 0) {
        close(file);
        return;
    }
    void* const mapped = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    close(file);
    if (mapped == MAP_FAILED) {
        return;
    }
    moveAllocationCountTo(mapped);
}

} // namespace
