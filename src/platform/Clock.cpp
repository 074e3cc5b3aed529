#include "platform/Clock.h"

#include <time.h>

#include <atomic>
#include <mutex>

namespace platform {

namespace {

std::atomic<bool> virtualMode(false);
std::atomic<int64> virtualNanoseconds(0);
// Added to the system's clock in system mode: how far a virtual run had got ahead of it.
std::atomic<int64> systemOffsetNanoseconds(0);
// Serialises mode switches, so a switch never interleaves with another.
std::mutex modeMutex;

} // namespace

int64 Clock::monotonicNanoseconds() {
    if (virtualMode.load()) {
        return virtualNanoseconds.load();
    }
    return systemMonotonicNanoseconds() + systemOffsetNanoseconds.load();
}

int64 Clock::systemMonotonicNanoseconds() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void Clock::useVirtualTime() {
    std::lock_guard<std::mutex> lock(modeMutex);
    if (virtualMode.load()) {
        return;
    }
    virtualNanoseconds.store(monotonicNanoseconds());
    virtualMode.store(true);
}

void Clock::useSystemTime() {
    std::lock_guard<std::mutex> lock(modeMutex);
    if (!virtualMode.load()) {
        return;
    }
    const int64 ahead = virtualNanoseconds.load() - systemMonotonicNanoseconds();
    if (ahead > systemOffsetNanoseconds.load()) {
        systemOffsetNanoseconds.store(ahead);
    }
    virtualMode.store(false);
}

bool Clock::isVirtual() {
    return virtualMode.load();
}

void Clock::advance(int64 nanoseconds) {
    if (nanoseconds > 0 && virtualMode.load()) {
        virtualNanoseconds.fetch_add(nanoseconds);
    }
}

} // namespace platform
