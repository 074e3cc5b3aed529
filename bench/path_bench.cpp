// Paths as games draw them, rebuilt every frame: prints the heap allocations
// and the milliseconds of a steady frame of each kind of work. Allocations
// are counted twice: the system's own (operator new), and every heap block
// of the process (malloc, which GLU uses inside the library; not counted in
// a sanitizer build, whose allocator must not be bypassed).
//
//   path_bench [frames]

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>

#include "CountedAllocations.h"
#include "com/tessarine/core/path/Path.h"

using com::tessarine::core::Color4;
using com::tessarine::core::path::Path;
using com::tessarine::core::path::TessellationData;

namespace {

std::atomic<unsigned long> heapBlocks(0);

} // namespace

#if defined(__SANITIZE_ADDRESS__)
const bool countsHeapBlocks = false;
#else
const bool countsHeapBlocks = true;

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);

void* malloc(std::size_t size) {
    heapBlocks.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    heapBlocks.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size) {
    heapBlocks.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(memory, size);
}

void free(void* memory) {
    __libc_free(memory);
}
}
#endif

namespace {

const Color4<unsigned char> colour(200, 100, 50, 255);
const float turn = static_cast<float>(2 * M_PI);

// 500 rectangles and 500 circles, each drawn as a game draws it: a path
// begun, filled (without GLU) and stroked with round caps.
void rebuildRectanglesAndArcs(Path& path) {
    for (int i = 0; i < 500; ++i) {
        const float x = static_cast<float>(i % 25) * 40.0f;
        const float y = static_cast<float>(i / 25) * 40.0f;
        path.beginPath();
        path.rect(x, y, 30, 20);
        path.getFillTessellation(&colour);
        path.getStrokeTessellation(2, TessellationData::CAP_ROUND, TessellationData::JOIN_MITER, &colour);
        path.beginPath();
        path.arc(x + 15, y + 10, 8, 0, turn, true);
        path.getFillTessellation(&colour);
        path.getStrokeTessellation(2, TessellationData::CAP_ROUND, TessellationData::JOIN_MITER, &colour);
    }
}

// A 500-point star {500/3}, crossing itself 1,000 times: filled through GLU.
void fillStar(Path& path) {
    path.beginPath();
    for (int i = 0; i <= 500; ++i) {
        const float angle = turn * static_cast<float>(i * 3 % 500) / 500.0f;
        const float x = 300.0f + 250.0f * std::cos(angle);
        const float y = 300.0f + 250.0f * std::sin(angle);
        if (i == 0) {
            path.moveTo(x, y);
        } else {
            path.lineTo(x, y);
        }
    }
    path.getFillTessellation(&colour);
}

void measure(const char* name, int frames, const std::function<void()>& frame) {
    // The first frames grow the pools; the figures are those of the frames after.
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    const unsigned long before = countedAllocations();
    const unsigned long blocksBefore = heapBlocks.load();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        frame();
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    const unsigned long made = countedAllocations() - before;
    const unsigned long blocks = heapBlocks.load() - blocksBefore;
    if (countsHeapBlocks) {
        std::printf("%-62s %8.1f new/frame %8.1f malloc/frame %9.4f ms/frame\n", name,
                    static_cast<double>(made) / frames, static_cast<double>(blocks) / frames, elapsed.count() / frames);
    } else {
        std::printf("%-62s %8.1f new/frame %9.4f ms/frame\n", name, static_cast<double>(made) / frames,
                    elapsed.count() / frames);
    }
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    std::printf("path_bench: %d frames each\n", frames);

    Path shapes;
    measure("500 rectangles and arcs rebuilt, filled, stroked (round caps)", frames,
            [&shapes]() { rebuildRectanglesAndArcs(shapes); });

    Path unchanged;
    for (int i = 0; i < 500; ++i) {
        unchanged.rect(static_cast<float>(i % 25) * 40.0f, static_cast<float>(i / 25) * 40.0f, 30, 20);
    }
    unchanged.getFillTessellation(&colour);
    measure("an unchanged path of 500 rectangles refilled", frames,
            [&unchanged]() { unchanged.getFillTessellation(&colour); });

    Path star;
    measure("500-point self-crossing star filled through GLU", frames, [&star]() { fillStar(star); });
    return 0;
}
